#include "shellext/infotip.h"

#include "shellext/lytfile.h"

#include "platform/cp1252.h"

#include <QFile>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::shellext {
namespace {

QString fromAnsi(const QByteArray& bytes) {
    const std::u16string wide = tav::cp1252::decode(std::string_view(bytes.data(), bytes.size()));
    return QString::fromStdU16String(wide);
}

// The size of a regular file opened for reading with others allowed to read but not to write:
// a shared lock, which fails while a suite program holds the file for writing.
std::optional<qint64> sizeUnderSharedLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<qint64> size;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        size = static_cast<qint64>(st.st_size);
    }
    ::close(fd);
    return size;
}

} // namespace

QString infoTip(const QString& path, Language language) {
    const TextTable& t = infoTexts();
    QString tip = t.text(105, language);
    {
        LytFile file(path);
        if (file.isOpen()) {
            if (const auto v = file.version()) {
                tip += t.text(102, language) + fromAnsi(*v);
            }
            if (const auto d = file.buildDate()) {
                tip += t.text(103, language) + fromAnsi(*d);
            }
            if (const auto u = file.userInfo()) {
                tip += t.text(104, language) + fromAnsi(*u);
            }
            // Viewing never saves: a file of an older revision stays as it is on disk.
            file.close(false);
        }
    }
    if (const auto size = sizeUnderSharedLock(path)) {
        tip += t.text(101, language).replace(QLatin1String("%lu"), QString::number(*size));
    }
    return tip;
}

} // namespace tav::shellext
