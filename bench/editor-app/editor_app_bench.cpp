// Start-up time of the editor against a bare main window: the settings check and the main
// window's load, shown to its first paint, and an empty QMainWindow shown to its first paint.
// The third benchmark runs both in turn and reports both times and their ratio.
#include <editorapp/editorparts.h>
#include <editorshell/frmmain.h>
#include <editorshell/usersettings.h>
#include <editorstate/projectstate.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// A QApplication and a private home for the settings the editor writes, made once.
void ensureEnvironment() {
    static std::unique_ptr<QTemporaryDir> home;
    // Never destroyed: the program ends with the window system still up.
    static QApplication* app = nullptr;
    if (app) {
        return;
    }
    home = std::make_unique<QTemporaryDir>();
    const QByteArray base = QFile::encodeName(home->path());
    ::setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").constData(), 1);
    QDir().mkpath(QString::fromUtf8(base + "/runtime"));
    QFile::setPermissions(QString::fromUtf8(base + "/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!std::getenv("TAVORA_ROOT")) {
        ::setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    }
    static int argc = 1;
    static char name[] = "editor_app_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

// Counts the paint events that reach a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }
};

void waitForPaint(QWidget& window, PaintWatch& watch) {
    QElapsedTimer guard;
    guard.start();
    while (!watch.painted && guard.elapsed() < 5000) {
        QApplication::processEvents();
    }
    (void)window;
}

// Milliseconds from nothing to the bare window's first paint.
double bareWindowToPaint() {
    QElapsedTimer timer;
    timer.start();
    QMainWindow window;
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.resize(1024, 768);
    window.show();
    waitForPaint(window, watch);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds from the settings check to the editor window's first paint; `withParts` false
// hosts empty channel documents, so that the shell's own share shows.
double editorToPaint(bool withParts = true) {
    tav::editor::editorState().reset();
    QElapsedTimer timer;
    timer.start();
    if (tav::editor::InitUserSettings() != 0) {
        return -1;
    }
    tav::editor::frmMain window(withParts ? tav::editor::EditorParts()
                                          : tav::editor::MainWindowParts{});
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.Load();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 768);
    window.show();
    waitForPaint(window, watch);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    window.hide();
    return ms;
}

void BM_BareMainWindowToFirstPaint(benchmark::State& state) {
    ensureEnvironment();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareWindowToPaint());
    }
}
BENCHMARK(BM_BareMainWindowToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_EditorStartToFirstPaint(benchmark::State& state) {
    ensureEnvironment();
    for (auto _ : state) {
        if (editorToPaint() < 0) {
            state.SkipWithError("the user settings could not be made ready");
            break;
        }
    }
}
BENCHMARK(BM_EditorStartToFirstPaint)->Unit(benchmark::kMillisecond);

// Both in one run, with their ratio (the goal is at most 2), and the editor with empty channel
// documents beside them.
void BM_EditorAgainstBareWindow(benchmark::State& state) {
    ensureEnvironment();
    double editor = 0;
    double shell = 0;
    double bare = 0;
    int runs = 0;
    for (auto _ : state) {
        editor += editorToPaint();
        shell += editorToPaint(false);
        bare += bareWindowToPaint();
        ++runs;
    }
    if (runs > 0 && bare > 0) {
        state.counters["editor_ms"] = editor / runs;
        state.counters["shell_only_ms"] = shell / runs;
        state.counters["bare_ms"] = bare / runs;
        state.counters["ratio"] = editor / bare;
    }
}
BENCHMARK(BM_EditorAgainstBareWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
