// TreeView_Refresh of a three-channel project with 16 units (6, 6 and 4) in a loaded main window,
// and a QTreeWidget filled with the same 21 items (root, CPU board, three channels and 16 units),
// for the share of the tree's own reading of the project and the views.
#include "benchapplication.h"
#include "benchsettings.h"

#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/editorwindows.h>
#include <editorwindows/frmhardwaretree.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <systemview/ctltavsystemcreator.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tav::editor;

// Keeps the loaded main window and the tree that reads from it. Members are destroyed in reverse
// order, so the tree goes before the main window it points to.
struct Project {
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmHardwareTree> tree;
};

// Builds the project once, on the first call, and shares it between the benchmarks. The order
// inside matters: application and settings first, then the window, the project data, the units and
// finally the tree.
Project& project() {
    static Project p = [] {
        tav::bench::application("hardwaretree_bench");
        tav::bench::prepareSettings("hardwaretree-bench");
        Project made;
        MainWindowParts parts;
        // The parts have to be filled in before they are moved into the main window; the channel
        // windows used further down are looked up through that window.
        AddEditorWindows(parts);
        made.main = std::make_unique<frmMain>(std::move(parts));
        made.main->Load();
        udtProject& state = editorState().gudtProject;
        state.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        state.Settings.strDeviceID = QStringLiteral("VD30-BOX3");
        state.Settings.strCPUBoardID = QStringLiteral("VD30-CPU-P");
        // Channels count from 1 here, and the number of link connectors below matches the three
        // entries.
        state.Settings.strLinkInterface[1] = QStringLiteral("ORV50DL");
        state.Settings.strLinkInterface[2] = QStringLiteral("ZUK");
        state.Settings.strLinkInterface[3] = QStringLiteral("HLX");
        state.Data.lngLinkConnectors = 3;
        editorState().gintZoomFactor = 100;
        const QString tvd =
            QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/TX14-121-INT.tvd");
        // Units per channel, 16 in all. The array counts from 0 and the channels from 1, hence
        // units[n - 1].
        const int units[] = {6, 6, 4};
        for (int n = 1; n <= 3; ++n) {
            auto& view = *ChannelWindow(*made.main, n)->ctlZukWinSystemCreator1();
            for (int i = 0; i < units[n - 1]; ++i) {
                std::int32_t address = 0;
                // Places the units in rows of three, 900 apart across and 700 down: i = 4 lands in
                // column 1 of row 1, at 900, 700.
                view.AddPanel(tvd, 100, (i % 3) * 900, (i / 3) * 700, address, true, 1, -1, 0, 0, 0,
                              0, 240, 120, 0, true);
            }
        }
        made.tree = std::make_unique<frmHardwareTree>();
        made.tree->setMainWindow(made.main.get());
        return made;
    }();
    return p;
}

// Refreshes the tree over a project that stays the same, so the iterations repeat equal work.
// Building the project happens before the loop and is not timed.
void BM_TreeViewRefresh(benchmark::State& state) {
    Project& p = project();
    for (auto _ : state) {
        p.tree->TreeView_Refresh();
        benchmark::DoNotOptimize(p.tree->TreeView()->topLevelItemCount());
    }
    // Counts the items at all depths after the last refresh. The counter shows whether the tree
    // really held as many items as the plain fill below; an incomplete tree would make the
    // comparison meaningless.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(p.tree->TreeView()); *it; ++it) {
        ++nodes;
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_TreeViewRefresh)->Unit(benchmark::kMicrosecond);

// The same 21 items with their texts into a plain tree widget.
void BM_PlainTreeWidgetFill(benchmark::State& state) {
    // Called for its side effect: the QTreeWidget below needs the application that the first call
    // creates. The order of the benchmarks therefore does not matter.
    project();
    QTreeWidget widget;
    for (auto _ : state) {
        // Deletes the items of the previous iteration. Without it the widget would gain another
        // root each time and the fill would work on a growing tree.
        widget.clear();
        // Each item is handed to its parent on construction and is owned by it, so nothing has to
        // be deleted here.
        auto* root = new QTreeWidgetItem(&widget, {QStringLiteral("VD30 Box PC (VD30-BOX3)")});
        auto* board = new QTreeWidgetItem(root, {QStringLiteral("CPU board (VD30-CPU-P2)")});
        const int units[] = {6, 6, 4};
        for (int n = 1; n <= 3; ++n) {
            auto* channel = new QTreeWidgetItem(board, {QStringLiteral("Channel %1").arg(n)});
            for (int a = 1; a <= units[n - 1]; ++a) {
                // The text pairs the number from 1 with the one from 0, so the third unit reads
                // (3/2); on channel 2 its user data is DISPLAY3CH2.
                auto* unit = new QTreeWidgetItem(
                    channel, {QStringLiteral("TX14-121-INT (%1/%2)").arg(a).arg(a - 1)});
                unit->setData(0, Qt::UserRole, QStringLiteral("DISPLAY%1CH%2").arg(a).arg(n));
            }
            channel->setExpanded(true);
        }
        benchmark::DoNotOptimize(widget.topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeWidgetFill)->Unit(benchmark::kMicrosecond);

} // namespace
