// What a user waits for when the file manager opens the properties of 100 selected key
// configuration files of 16 panels each: the dialog built and every page filled. Beside it the
// same files read once with plain file reads, so the library's open and check show as a ratio.
#include "shellext/propertiesdialog.h"
#include "shellext/propertypage.h"

#include "lyt/orvlyt.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using tav::shellext::Language;
using tav::shellext::LytPropertiesDialog;

void ensureApplication() {
    static int argc = 1;
    static char name[] = "shellext_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the whole run
    }
}

// 100 files of 16 panels, made once.
const QStringList& files() {
    static QTemporaryDir dir;
    static QStringList list = [] {
        QStringList paths;
        for (int i = 0; i < 100; ++i) {
            paths << dir.filePath(QStringLiteral("plant%1.lyt").arg(i));
            const LytFileHandle h =
                LytCreateFileW(reinterpret_cast<const char16_t*>(paths.back().utf16()));
            if (h == LYT_INVALID_HANDLE || LytWritePanelCount(h, 16) != 1 ||
                LytWriteUserInfoA(h, "Line 7", 6) != 1 || LytCloseFile(h) != 1) {
                std::abort();
            }
        }
        return paths;
    }();
    return list;
}

void BM_FillPropertiesDialog(benchmark::State& state) {
    ensureApplication();
    const QStringList& paths = files();
    for (auto _ : state) {
        LytPropertiesDialog dialog(paths, Language::English);
        for (tav::shellext::LytPropertyPage* page : dialog.pages()) {
            if (!page->isFilled()) {
                page->fill();
            }
        }
        benchmark::DoNotOptimize(dialog.pages().back()->isFilled());
    }
}
BENCHMARK(BM_FillPropertiesDialog)->Unit(benchmark::kMillisecond);

void BM_ReadFilesOnce(benchmark::State& state) {
    const QStringList& paths = files();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& path : paths) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::abort();
            }
            bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadFilesOnce)->Unit(benchmark::kMillisecond);

} // namespace
