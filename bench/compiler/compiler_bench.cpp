// A build of 16 units x 128 keys with codes and an LED in every layer, its listing going into an
// output box of an offscreen window, beside a plain write of the same bytes to a new file in the
// same folder, flushed to disk. Reports both times and their ratio.
#include "compiler/compiler.h"
#include "compilertestsupport.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace tav::compiler;
using namespace tav::compiler::test;
using Clock = std::chrono::steady_clock;

// Creates the application on the first call and returns the same one afterwards. The platform
// variable has to be set before the constructor runs, since Qt picks its platform plugin there; a
// value already in the environment is kept.
QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication keeps references to argc and argv, so they must live as long as it does, hence
    // static.
    static int argc = 1;
    static char name[] = "compiler_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A listing that goes into a real text widget, so the build pays for Qt's text layout as well. The
// box is given a size but is not shown.
class OutputBox : public CompilerListing {
public:
    OutputBox() { box.resize(800, 400); }
    void SelectListingTab() override {}
    void SetListingText(const QString& text) override {
        box.setPlainText(text);
        box.moveCursor(QTextCursor::End);
    }
    QPlainTextEdit box;
};

// Fills the project with 16 units on two channels, the first eight on PANELMONITOR and the rest on
// CVLINK. That gives 2048 keys with codes in four layers, or 8192 press and release pairs.
void FullProject(CompilerRun& run) {
    run.SetProject(QStringLiteral("Bench"), QStringLiteral("VD30 Box PC"), 2);
    FakeChannel& monitors = run.project.AddChannel(QStringLiteral("PANELMONITOR"));
    FakeChannel& links = run.project.AddChannel(QStringLiteral("CVLINK"));
    for (int u = 0; u < 16; ++u) {
        // The second argument has all 16 bits set but bit u, so it differs for each unit: 0xFFFE
        // for unit 0, 0xFFF7 for unit 3.
        FakeUnit& unit = (u < 8 ? monitors : links).AddUnit("unit.tvd", 0xFFFF & ~(1 << u));
        for (int b = 0; b < 128; ++b) {
            auto key = NewKey(tav::element::RectLed);
            key.lngButtonHardwareNumber = b;
            key.lngLedHardwareNumber = b;
            // Layers count from 1, while units, keys and hardware numbers count from 0.
            for (int layer = 1; layer <= 4; ++layer) {
                // Ctrl+Shift and a letter: 3 make codes, 3 breaks.
                *key.PressScanCode(layer) = Codes({0x14, 0x12, static_cast<std::uint8_t>(b)});
                *key.ReleaseScanCode(layer) =
                    Codes({0xF0, static_cast<std::uint8_t>(b), 0xF0, 0x12, 0xF0, 0x14});
                *key.LEDTypeLayer(layer) = tav::element::Layer1Led;
            }
            unit.keys.push_back(key);
        }
    }
}

// Writes the bytes with one call and waits for the disk through fsync. A short write counts as a
// failure, and fsync is then skipped.
bool PlainWrite(const QString& path, const QByteArray& bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool ok =
        ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size() &&
        ::fsync(fd) == 0;
    // close comes first in the expression, so the descriptor is released even when the write or
    // the flush failed.
    return ::close(fd) == 0 && ok;
}

// The build and the plain write, the listing going to `output`.
void BuildBesidePlainWrite(benchmark::State& state, CompilerListing& output) {
    CompilerRun run;
    FullProject(run);
    double buildSeconds = 0;
    double writeSeconds = 0;
    for (auto _ : state) {
        // A new compiler for each iteration, made before the clock is read, so its construction is
        // not part of the build time.
        clsCompiler compiler({run.project, output, run.mainWindow, run.dialogs,
                              OrvLytBinding::Shared(), run.state,
                              [](std::int32_t id) { return NumberText(id); }});
        tav::editor::Flag waitForUser = tav::editor::kFalse;
        const auto start = Clock::now();
        const std::int32_t result = compiler.CompileOutputFile(waitForUser);
        const auto built = Clock::now();
        if (result != 0) {
            state.SkipWithError("the build failed");
            break;
        }
        // Reading the build's output back lies between `built` and `read`, so it counts towards
        // neither time. The plain write then gets exactly the bytes that the build produced.
        const QByteArray bytes = run.OutputBytes();
        const auto read = Clock::now();
        if (!PlainWrite(run.OutputPath() + QStringLiteral(".plain"), bytes)) {
            state.SkipWithError("the plain write failed");
            break;
        }
        const auto written = Clock::now();
        const double b = std::chrono::duration<double>(built - start).count();
        buildSeconds += b;
        writeSeconds += std::chrono::duration<double>(written - read).count();
        // Hands the build time alone to the benchmark, which runs on manual time. The plain write
        // shows up in the counters only.
        state.SetIterationTime(b);
    }
    const double n = static_cast<double>(state.iterations());
    // Guards both divisions. The ratio needs no n, because both sums cover the same iterations:
    // 0.6 s of builds against 0.2 s of writes gives 3.
    if (n > 0 && writeSeconds > 0) {
        state.counters["build_ms"] = buildSeconds / n * 1000;
        state.counters["plain_write_ms"] = writeSeconds / n * 1000;
        state.counters["ratio"] = buildSeconds / writeSeconds;
    }
}
void BM_BuildBesidePlainWrite(benchmark::State& state) {
    // The application must exist before the OutputBox, since Qt does not allow a widget without
    // one.
    App();
    OutputBox output;
    BuildBesidePlainWrite(state, output);
}
BENCHMARK(BM_BuildBesidePlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same without a window: what the compiler itself costs.
void BM_BuildHeadlessBesidePlainWrite(benchmark::State& state) {
    App();
    FakeListing output;
    BuildBesidePlainWrite(state, output);
}
BENCHMARK(BM_BuildHeadlessBesidePlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
