// The output window's DebugOutput: 1 000 and 4 000 lines appended one by one (each scrolled to and
// painted as the editor does; the rate per line stays the same), and 10 000 lines given to the
// box at once. The third benchmark appends 10 000 lines, sets the same text at once and reports
// both times and their ratio.
#include <editorwindows/frmoutputwindow.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Lines = 10000;

void ensureApplication() {
    static QApplication* app = nullptr; // never destroyed: the window system stays up
    if (app) {
        return;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!std::getenv("TAVORA_ROOT")) {
        ::setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    }
    static int argc = 1;
    static char name[] = "windows_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

QString line(int i) {
    return QStringLiteral("Layer 1  KEY%1  press 1C  release F0 1C")
        .arg(i % 1000, 3, 10, QLatin1Char('0'));
}

double appendLines(int lines = Lines) {
    tav::editor::frmOutputWindow window;
    window.SelectTab(1);
    window.show();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lines; ++i) {
        window.DebugOutput(line(i));
    }
    return static_cast<double>(timer.nsecsElapsed());
}

double setAtOnce() {
    tav::editor::frmOutputWindow window;
    window.SelectTab(1);
    window.show();
    QStringList lines;
    for (int i = 0; i < Lines; ++i) {
        lines << line(i);
    }
    QElapsedTimer timer;
    timer.start();
    window.SetListingText(QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")));
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed());
}

// Lines appended one by one; the time per line stays the same however long the text grows.
void BM_DebugOutput(benchmark::State& state) {
    ensureApplication();
    for (auto _ : state) {
        benchmark::DoNotOptimize(appendLines(static_cast<int>(state.range(0))));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DebugOutput)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SameTextAtOnce(benchmark::State& state) {
    ensureApplication();
    for (auto _ : state) {
        benchmark::DoNotOptimize(setAtOnce());
    }
}
BENCHMARK(BM_SameTextAtOnce)->Unit(benchmark::kMillisecond);

void BM_AppendAgainstAtOnce(benchmark::State& state) {
    ensureApplication();
    double append = 0;
    double once = 0;
    for (auto _ : state) {
        append = appendLines();
        once = setAtOnce();
    }
    state.counters["append_ms"] = append / 1e6;
    state.counters["at_once_ms"] = once / 1e6;
    state.counters["ratio"] = once > 0 ? append / once : 0;
}
BENCHMARK(BM_AppendAgainstAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
