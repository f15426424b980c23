// Zooming a full channel: 16 of the sample unit with the most keys (the 12.1 inch panel with its
// extension option, 41 keys) zoomed through all 20 levels, against the same number of plain
// QWidget::setGeometry calls on as many plain widgets as the channel holds, in the same run. The
// counters give the time per zoom change of each and their ratio.
#include "systemview/ctltavsystemcreator.h"

#include "element/helpscale.h"
#include "model/clsregistry.h"
#include "panelview/ctltavpanelviewer.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "benchapplication.h"
#include "benchsettings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const QString kMain = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/CV4-121-32K.tvd");
const QString kOption = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/EO-4K-KS.tvd");
constexpr int kUnits = 16;

void BM_ZoomFullChannel(benchmark::State& state) {
    tav::bench::application("systemview_bench");
    tav::bench::prepareSettings("systemview-bench");
    tav::systemview::ctlTAVSystemCreator channel;
    channel.resize(1200, 800);
    channel.show();
    for (int i = 0; i < kUnits; ++i) {
        std::int32_t address = 0;
        const std::int32_t result =
            channel.AddPanel(kMain, 100, (i % 4) * 760, (i / 4) * 440, address, true, 3, -1, 0, 0,
                             0, 0, 240, 120, 0, true, kOption);
        if (result != 0 || channel.Unit(i + 1)->nButtonsOnPanel() != 41) {
            std::abort();
        }
    }
    // The baseline: as many plain widgets as the channel's units hold, each moved once per
    // zoom change.
    const int widgets = static_cast<int>(channel.findChildren<QWidget*>().size());
    QWidget plainParent;
    plainParent.resize(1200, 800);
    plainParent.show();
    std::vector<QWidget*> plain;
    for (int i = 0; i < widgets; ++i) {
        plain.push_back(new QWidget(&plainParent));
        plain.back()->show();
    }

    double zoomNs = 0;
    double plainNs = 0;
    std::int64_t changes = 0;
    int level = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        level = (level + 1) % 20;
        const auto zoom = static_cast<std::int16_t>(10 + level * 10);
        timer.start();
        channel.Zoom(zoom);
        zoomNs += static_cast<double>(timer.nsecsElapsed());
        timer.start();
        for (int i = 0; i < widgets; ++i) {
            plain[static_cast<std::size_t>(i)]->setGeometry(i % 100, i % 70, zoom / 4 + i % 9,
                                                            zoom / 5 + i % 7);
        }
        plainNs += static_cast<double>(timer.nsecsElapsed());
        ++changes;
    }
    state.counters["widgets"] = widgets;
    state.counters["zoom_us"] = changes > 0 ? zoomNs / changes / 1000.0 : 0;
    state.counters["setGeometry_us"] = changes > 0 ? plainNs / changes / 1000.0 : 0;
    state.counters["zoom/setGeometry"] = plainNs > 0 ? zoomNs / plainNs : 0;
}
BENCHMARK(BM_ZoomFullChannel)->Unit(benchmark::kMillisecond);

} // namespace
