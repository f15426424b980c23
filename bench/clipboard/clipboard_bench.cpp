// The clipboard's share of a paste: a main unit with four extension units of 128 keys each
// pasted from the clipboard (limits, adding, key writes, lock masks), beside writing the same
// 640 key records through the system view access directly. Both run over the same in-memory
// channel, so the difference is the clipboard's own work.
#include "clipboard/editorclipboard.h"

#include "creationtestsupport.h"

#include <platform/dialogs.h>

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tav::editor;
using namespace tav::editor::test;

// Size of one unit. Five units of it make 640 keys, the number that both benchmarks count as items
// per iteration.
constexpr int kKeys = 128;

// Resets the shared clipboard and fills it with five units. Both benchmarks call it before their
// loop, so they handle the same records. Units and keys are numbered from 1, and the keys go to a
// separate store addressed by key first and unit second.
void FillClipboard() {
    auto& clip = gudtEditorClipboard();
    clip = {};
    clip.lngCount = 5;
    clip.blnDisplayUnits = kTrue;
    clip.blnValid = kTrue;
    clip.strSourceLinkConnector = QStringLiteral("PANELMONITOR");
    for (int n = 1; n <= 5; ++n) {
        auto& unit = clip.udtPanels[static_cast<std::size_t>(n)];
        unit.DeviceType = n == 1 ? 1 : 2;
        unit.lngButtons = kKeys;
        unit.lngVextraPortNumber = n;
        unit.lngWidth = 40;
        unit.lngHeight = 100;
        // Chains the units: unit 1 gets 0, and units 2 to 5 get 1 to 4, each the number of the
        // unit before it.
        clip.lngExtConnector[static_cast<std::size_t>(n)] = n == 1 ? 0 : n - 1;
        for (int k = 1; k <= kKeys; ++k) {
            tav::element::udtZukBaseElement_ScanCodeInfo key;
            key.strLayer1PressString = QStringLiteral("K%1").arg(k);
            gudtEditorClipboardKeys().Set(k, n, key);
        }
    }
}

void BM_PasteMainUnitWithFourExtensionUnits(benchmark::State& state) {
    tav::dialogs::ScriptedDialogs script;
    FillClipboard();
    editorState().gintZoomFactor = 100;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh view for each iteration, built with the clock stopped, so that a paste starts
        // without the keys of the previous one. It is declared before the host because the host's
        // callbacks capture it by reference.
        FakeView view(QStringLiteral("CVLINK"));
        ProjectCreationHost host;
        host.GrabActiveLinkConnector = [&](SystemViewAccess*& v) {
            v = &view;
            return 1;
        };
        // Stands in for the editor's own adding of a unit: the fake view creates it with 128 keys,
        // and its port number goes back to the paste through `address`.
        host.AddExtensionUnit = [&](std::int32_t, const QString& file, std::int32_t, std::int32_t,
                                    std::int32_t& address) {
            auto& unit = view.Add(file, 2, kKeys);
            address = unit.lngVextraPortNumber;
            return 0;
        };
        state.ResumeTiming();
        const std::int32_t result = EditorClipboard(host).ClipboardPaste();
        benchmark::DoNotOptimize(result);
        // A zero result alone is not enough: a paste that left out a unit would look fast, so the
        // view must also hold all 640 keys.
        if (result != 0 || view.keys.size() != 5u * kKeys) {
            state.SkipWithError("the paste failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 5 * kKeys);
}
BENCHMARK(BM_PasteMainUnitWithFourExtensionUnits)->Unit(benchmark::kMicrosecond);

// The baseline: the units already exist when the clock starts, so the timed part is the 640 reads
// from the clipboard's key store and the 640 writes into the view.
void BM_WriteTheSameKeysThroughTheSystemView(benchmark::State& state) {
    FillClipboard();
    for (auto _ : state) {
        state.PauseTiming();
        FakeView view(QStringLiteral("CVLINK"));
        for (int n = 1; n <= 5; ++n) {
            view.Add(QStringLiteral("unit"), n == 1 ? 1 : 2, kKeys);
        }
        state.ResumeTiming();
        for (int n = 1; n <= 5; ++n) {
            for (int k = 1; k <= kKeys; ++k) {
                view.SetZukBaseElementInfo(n, k, gudtEditorClipboardKeys().Get(k, n));
            }
        }
        benchmark::DoNotOptimize(view.keys.size());
    }
    state.SetItemsProcessed(state.iterations() * 5 * kKeys);
}
BENCHMARK(BM_WriteTheSameKeysThroughTheSystemView)->Unit(benchmark::kMicrosecond);

} // namespace
