// Loading the sample unit with the most keys (the 12.1 inch panel with its extension option) into
// a fresh panel view, plain and with the default key configuration, against reading the same
// files' key lines with the INI reader alone; the last benchmark prints the ratio of a plain load
// to the reading alone as a counter.
#include "panelview/ctltavpanelviewer.h"

#include "common/inireader.h"
#include "element/helpscale.h"
#include "model/clsregistry.h"

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include "benchapplication.h"
#include "benchsettings.h"

#include <cstdlib>
#include <filesystem>

namespace {

const QString kMain = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/CV4-121-32K.tvd");
const QString kOption = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/EO-4K-KS.tvd");

double loadOnce(std::int32_t defaults = 0) {
    QElapsedTimer timer;
    timer.start();
    tav::panelview::ctlTAVPanelViewer view;
    view.setTargetSystem(QStringLiteral("VD30 Box PC"));
    const std::int32_t result = view.OpenTVDFile(kMain, 100, defaults, kOption);
    benchmark::DoNotOptimize(result);
    if (result != 0 || view.nButtonsOnPanel() != 41) {
        std::abort();
    }
    return static_cast<double>(timer.nsecsElapsed());
}

// The key lines alone: every [PANELKEYS] and [KEYDEFAULTCONFIG] line the load reads.
double readKeysOnce() {
    QElapsedTimer timer;
    timer.start();
    const tav::common::clsIniReader reader;
    int found = 0;
    for (const QString& file : {kMain, kOption}) {
        const int first = file == kMain ? 1 : 37;
        for (int n = first;; ++n) {
            const QString key = QStringLiteral("key%1").arg(n, 3, 10, QLatin1Char('0'));
            QString value;
            if (reader.ReadKey(file, QStringLiteral("PANELKEYS"), key, value, 1) != 0) {
                break;
            }
            reader.ReadKey(file, QStringLiteral("KEYDEFAULTCONFIG"), key, value, 1);
            ++found;
        }
    }
    if (found != 41) {
        std::abort();
    }
    return static_cast<double>(timer.nsecsElapsed());
}

void BM_OpenTVDFile(benchmark::State& state) {
    tav::bench::application("panelview_bench");
    tav::bench::prepareSettings("panelview-bench");
    for (auto _ : state) {
        loadOnce();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenTVDFile)->Unit(benchmark::kMillisecond);

// The same load with the default key configuration of every key.
void BM_OpenTVDFileWithDefaults(benchmark::State& state) {
    tav::bench::application("panelview_bench");
    tav::bench::prepareSettings("panelview-bench");
    for (auto _ : state) {
        loadOnce(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenTVDFileWithDefaults)->Unit(benchmark::kMillisecond);

void BM_ReadKeysWithIniReader(benchmark::State& state) {
    tav::bench::application("panelview_bench");
    tav::bench::prepareSettings("panelview-bench");
    double loads = 0;
    double reads = 0;
    for (auto _ : state) {
        reads += readKeysOnce();
        state.PauseTiming();
        loads += loadOnce();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    // How many times longer a whole load takes than reading its key lines.
    state.counters["load/read"] = reads > 0 ? loads / reads : 0;
}
BENCHMARK(BM_ReadKeysWithIniReader)->Unit(benchmark::kMillisecond);

} // namespace
