// Arbitrary bytes as a key configuration file: the info tip in both languages, the properties
// page's fill, and an apply with a changed lock time (message boxes answered by a script). What
// the library accepts is shown and written back through the page's own checks.
#include "shellext/infotip.h"
#include "shellext/propertypage.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_shellext_view";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv); // lives for the whole run
    }();
    return *app;
}

// Shows and applies one file's bytes.
void view(const QString& path, const QByteArray& bytes) {
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        f.write(bytes);
    }
    (void)tav::shellext::infoTip(path, tav::shellext::Language::English);
    (void)tav::shellext::infoTip(path, tav::shellext::Language::German);
    tav::dialogs::ScriptedDialogs script;
    tav::shellext::LytPropertyPage page(path, QStringLiteral("fuzz"),
                                        tav::shellext::Language::English);
    page.fill();
    if (!page.edtLockTime->isReadOnly()) {
        page.edtLockTime->setText(QStringLiteral("4321"));
        (void)page.apply();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.lyt"));
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    view(path, bytes);
    // Most mutations break the checksum; the same bytes with a matching one reach the readers.
    if (!bytes.isEmpty()) {
        unsigned sum = 0;
        for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
            sum += static_cast<std::uint8_t>(bytes[i]);
        }
        bytes[bytes.size() - 1] = static_cast<char>((256 - (sum & 0xFF)) & 0xFF);
        view(path, bytes);
    }
    return 0;
}
