// The channel windows route each event of their system view into the main window, answer the
// LED question for the whole project and handle the docking events of their documents.
#include "windowstestsupport.h"

#include <editorshell/dockingcontrol.h>
#include <element/ctltavbaseelement.h>
#include <model/clstargetsystem.h>
#include <panelview/ctltavpanelviewer.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace tav::editor::testing {
namespace {

using tav::systemview::ctlTAVSystemCreator;

class RoutingTest : public WindowsTest {
protected:
    // A key pressed while `target` has the focus, as the keyboard delivers it.
    void pressKey(QWidget& target, Qt::Key key) {
        // Qt delivers focus only inside an active window, so the main window has to be shown by
        // the test and become active before the key is sent.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        target.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &target);
        QTest::keyClick(&target, key);
    }
};

// The events that end in a hooked member: the member and its arguments as recorded.
TEST_F(RoutingTest, EventsReachTheMainWindowsMembersWithTheirArguments) {
    frmMain& m = makeMain();
    // Node selection and tree refresh are passed on only while this button is checked, so the
    // table below needs it on.
    m.commands().m_objViewHardwareTreeButton->setChecked(true);
    // The events come from channel 2, which is why the expected node keys end in CH2.
    ctlTAVSystemCreator& view = control(2);
    struct Case {
        // Each case pairs a name for the failure message with the signal to send and the calls the
        // hooks should record. An empty list means that no hooked member is reached.
        const char* event;
        std::function<void()> raise;
        QStringList expected;
    };
    const Case cases[] = {
        {"ActualHWCFile", [&] { emit view.ActualHWCFile(QStringLiteral("a.tvd")); }, {}},
        {"DeleteKey", [&] { emit view.DeleteKey(); }, {"DeleteKey(1)"}},
        {"DeletePanel", [&] { emit view.DeletePanel(); }, {"DeletePanel(1)"}},
        {"Paste", [&] { emit view.Paste(); }, {"ClipboardPaste()"}},
        {"Cut", [&] { emit view.Cut(); }, {"CutPanelKey()"}},
        {"DefineLockedDevice", [&] { emit view.DefineLockedDevice(5); }, {"DefineLockedPanels(5)"}},
        {"ShowHardwareLibrary",
         [&] { emit view.ShowHardwareLibrary(3); },
         {"ShowSymbolLibrary(frmSystemCreatorChannel2,3,state 0)"}},
        {"PanelClicked main panel",
         [&] { emit view.PanelClicked(4, 1); },
         {"SelectedNode(DISPLAY4CH2)"}},
        {"PanelClicked extension unit",
         [&] { emit view.PanelClicked(4, 2); },
         {"SelectedNode(EXTUNIT4CH2)"}},
        {"ButtonClicked", [&] { emit view.ButtonClicked(7); }, {"SelectedNode(DISPLAY7CH2)"}},
        {"ProjectModified", [&] { emit view.ProjectModified(); }, {"TreeView_Refresh()"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a call left over from one signal cannot satisfy the next.
        calls.clear();
        c.raise();
        EXPECT_EQ(calls, c.expected) << c.event;
    }
    // After the symbol library the commands are on again.
    EXPECT_EQ(m.GetGUIState(), -1);

    // Without the tree shown, clicks select no node; an open symbol library is not opened again.
    m.commands().m_objViewHardwareTreeButton->setChecked(false);
    // The flag plays the part of a library that is already open; the tree button is off at the
    // same time, so none of the four signals below may leave a call.
    symbolLibraryShown = true;
    calls.clear();
    emit view.PanelClicked(4, 1);
    emit view.ButtonClicked(4);
    emit view.ShowHardwareLibrary(-1);
    emit view.ProjectModified();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char(' ')).toStdString();
}

TEST_F(RoutingTest, ProjectModifiedSetsTheFlagsEvenWhenTheRefreshFails) {
    frmMain& m = makeMain();
    m.commands().m_objViewHardwareTreeButton->setChecked(true);
    // The refresh throws on purpose. The checks below need the exception to be held inside the
    // handler, and the flags and the title to be set in spite of it.
    hooks->TreeView_Refresh = [] { throw std::runtime_error("tree"); };
    udtProjectData& data = editorState().gudtProject.Data;
    data.strProjectName = QStringLiteral("Press line");
    // The project starts as compiled so that the reset to false can be seen.
    data.blnCompiled = kTrue;
    emit control(3).ProjectModified();
    EXPECT_EQ(data.blnModified, kTrue);
    EXPECT_EQ(data.blnCompiled, kFalse);
    // The asterisk after the project name marks unsaved changes.
    EXPECT_TRUE(m.windowTitle().endsWith(QStringLiteral("Press line*")))
        << m.windowTitle().toStdString();
}

TEST_F(RoutingTest, PanelClickedPassesTheUnitToTheGuiState) {
    frmMain& m = makeMain();
    m.SetGUIState(-1, -1, -1);
    emit control(1).PanelClicked(1, 1);
    EXPECT_EQ(m.GetGUIState(), -1) << "the state is kept, only channel and unit change";
    // Run again from state 0, because a handler that forced a fixed state would pass one of the
    // two checks and fail the other.
    m.SetGUIState(0, -1, -1);
    emit control(1).PanelClicked(1, 1);
    EXPECT_EQ(m.GetGUIState(), 0);
}

TEST_F(RoutingTest, KeyDefinitionReachesTheGridOnlyWhileTheOutputWindowIsShown) {
    frmMain& m = makeMain();
    QTableWidget* grid = OutputWindow(m)->MSFlexGrid1();
    auto report = [&] {
        // The eight texts fill the grid as four pairs, one per row: P1 goes to row 1, column 1 and
        // R4 to row 4, column 2. The four numbers are turned into texts in column 3, for example 0
        // into text 10401 and 1 into text 10400.
        emit control(1).SendKeyDefinition(QStringLiteral("P1"), QStringLiteral("R1"),
                                          QStringLiteral("P2"), QStringLiteral("R2"),
                                          QStringLiteral("P3"), QStringLiteral("R3"),
                                          QStringLiteral("P4"), QStringLiteral("R4"), 0, 1, 14, 13);
    };
    // The hidden case has to run first: once the grid is filled, empty cells could no longer show
    // that the signal was held back.
    m.commands().m_objViewDebugWindowButton->setChecked(false);
    report();
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(grid->item(row, 1)->text(), QString()) << row;
    }
    m.commands().m_objViewDebugWindowButton->setChecked(true);
    report();
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(grid->item(4, 2)->text(), QStringLiteral("R4"));
    EXPECT_EQ(grid->item(1, 3)->text(), text(10401));
    EXPECT_EQ(grid->item(2, 3)->text(), text(10400));
    EXPECT_EQ(grid->item(3, 3)->text(), text(10961));
    EXPECT_EQ(grid->item(4, 3)->text(), text(10413));
}

TEST_F(RoutingTest, ZoomLevelChangedZoomsEveryChannel) {
    frmMain& m = makeMain();
    // One channel reports the level, yet the project's factor and all three views have to take it
    // over.
    emit control(2).ZoomLevelChanged(50);
    EXPECT_EQ(editorState().gintZoomFactor, 50);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(control(n).ZoomFactor(), 50) << n;
    }
    // The zoom commands run from 10 to 200 in steps of 10, so level 50 is entry 50 / 10 - 1 = 4.
    // Exactly that one may be checked.
    for (int level = 10; level <= 200; level += 10) {
        EXPECT_EQ(m.commands().m_objViewZoom[level / 10 - 1]->isChecked(), level == 50) << level;
    }
    EXPECT_EQ(m.docking().zoomBox()->currentText(), QStringLiteral("50%"));
    EXPECT_EQ(m.GetGUIState(), -1);
}

TEST_F(RoutingTest, CopyEnablesPasteOnTheProjectsChannels) {
    struct Case {
        std::int32_t linkConnectors;
        std::int32_t copyResult;
        bool pasteCommand;
        std::array<bool, 3> pasteInMenus;
    };
    // The project's connector count decides which menus offer paste: with 2, channel 3 stays off.
    // With 4 no menu gets it although the paste command itself is on. A copy result other than 0,
    // as in the last case, leaves everything off.
    const Case cases[] = {
        {2, 0, true, {true, true, false}},
        {3, 0, true, {true, true, true}},
        {4, 0, true, {false, false, false}},
        {1, 1, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        frmMain& m = makeMain();
        // Switched off by hand, so that an enabled command afterwards can only come from the copy.
        m.commands().m_objEditPaste->setEnabled(false);
        editorState().gudtProject.Data.lngLinkConnectors = c.linkConnectors;
        clipboardCopyResult = c.copyResult;
        emit control(1).Copy();
        EXPECT_EQ(m.commands().m_objEditPaste->isEnabled(), c.pasteCommand) << c.linkConnectors;
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(control(n).EnablePasteInPopupMenu(), c.pasteInMenus[n - 1])
                << c.linkConnectors << " channel " << n;
        }
    }
}

TEST_F(RoutingTest, MagnifierModeDeActivatedUnchecksTheMagnifier) {
    frmMain& m = makeMain();
    m.commands().m_objViewMagnifier->setChecked(true);
    emit control(3).MagnifierModeDeActivated();
    EXPECT_FALSE(m.commands().m_objViewMagnifier->isChecked());
}

// --- The LED question ----------------------------------------------------------------------

// The first element of the unit that can carry an LED function.
tav::element::ctlTAVBaseElement* FirstLedElement(const tav::panelview::ctlTAVPanelViewer& unit) {
    for (int i = 1; i <= unit.nButtonsOnPanel(); ++i) {
        tav::element::ctlTAVBaseElement* e = unit.BaseElement(i);
        const auto type = e->ElementType();
        if (type == tav::element::Led || type == tav::element::OvalLed ||
            type == tav::element::RectLed) {
            return e;
        }
    }
    return nullptr;
}

class LedQuestionTest : public WindowsTest {
protected:
    // A unit on channel n whose first LED has CapsLockLed in layer 2 (the address).
    std::int32_t capsLockIn2On(int n) {
        // The unit just added is the last one of its channel, which is how UnitUpperBound() finds
        // it on the next line.
        const std::int32_t address = addUnit(control(n), sampleTvd("LM45-HH16.tvd"));
        auto* unit = control(n).Unit(control(n).UnitUpperBound());
        tav::element::ctlTAVBaseElement* led = unit ? FirstLedElement(*unit) : nullptr;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one; the check below then guards the pointer.
        EXPECT_NE(led, nullptr);
        if (led) {
            led->setLEDTypeLayer(2, tav::element::CapsLockLed);
        }
        return address;
    }
};

TEST_F(LedQuestionTest, AsksEveryChannelOfTheProject) {
    struct Case {
        const char* name;
        int usedOn;
        std::int32_t linkConnectors;
        int askedFrom;
        bool expected;
    };
    // The connector count limits which channels are asked, not the channel the question comes
    // from. With 2, an LED on channel 3 goes unnoticed; with 4, channels 1 to 3 are asked; with 0,
    // none is.
    const Case cases[] = {
        {"used on channel 2", 2, 3, 1, true},
        {"asked from channel 3", 2, 3, 3, true},
        {"channel 3 is not the project's", 3, 2, 1, false},
        {"four link connectors ask channels 1 to 3", 3, 4, 2, true},
        {"no channel", 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        makeMain();
        capsLockIn2On(c.usedOn);
        editorState().gudtProject.Data.lngLinkConnectors = c.linkConnectors;
        EXPECT_EQ(window(c.askedFrom).CheckIfLedIsAlreadyDefined(tav::element::CapsLockLed, 2),
                  c.expected)
            << c.name;
        // The LED is in use in layer 2 only, so the same question for layer 1 has to be answered
        // with no.
        EXPECT_FALSE(window(c.askedFrom).CheckIfLedIsAlreadyDefined(tav::element::CapsLockLed, 1))
            << c.name << ": another layer";
    }
}

TEST_F(LedQuestionTest, AFailingChannelAnswersFalseAfterAnEarlierTrue) {
    frmMain& m = makeMain(2);
    // Channel 2 must have no window here, because asking it is what fails later in the test.
    ASSERT_EQ(ChannelWindow(m, 2), nullptr);
    capsLockIn2On(1);
    editorState().gudtProject.Data.lngLinkConnectors = 1;
    EXPECT_TRUE(window(1).CheckIfLedIsAlreadyDefined(tav::element::CapsLockLed, 2));
    // Raising the count to 2 brings the missing channel in. Channel 1 still has the LED, but the
    // failure overrides its yes and the whole answer becomes false.
    editorState().gudtProject.Data.lngLinkConnectors = 2;
    EXPECT_FALSE(window(1).CheckIfLedIsAlreadyDefined(tav::element::CapsLockLed, 2));
}

TEST_F(LedQuestionTest, TheSystemViewAsksItsChannelWindow) {
    makeMain();
    capsLockIn2On(3);
    editorState().gudtProject.Data.lngLinkConnectors = 3;
    // The LED sits on channel 3 and the view of channel 1 is asked, so the question has to pass
    // through its window to the other channels.
    EXPECT_TRUE(control(1).CheckIfLedIsAlreadyDefined(tav::element::CapsLockLed, 2));
    // The layer matches here but the LED type does not.
    EXPECT_FALSE(control(1).CheckIfLedIsAlreadyDefined(tav::element::NumLockLed, 2));
}

TEST_F(LedQuestionTest, KeyLedsAreFreePerMode) {
    frmMain& m = makeMain();
    // The target unit has CapsLockLed in layer 2, while the second unit is left as its file
    // describes it. The cases below tell the two apart by address.
    const std::int32_t target = capsLockIn2On(1);
    const std::int32_t other = addUnit(control(1), sampleTvd("LM45-HH16.tvd"));
    editorState().gudtProject.Data.lngLinkConnectors = 3;
    // Layers 3 and 4 are switched off in every record, so that the answer depends on the first two
    // layers alone.
    auto record = [](tav::element::enumLedType l1, tav::element::enumLedType l2) {
        tav::element::udtZukBaseElement_ScanCodeInfo r;
        r.lngLEDTypeLayer1 = l1;
        r.lngLEDTypeLayer2 = l2;
        r.lngLEDTypeLayer3 = tav::element::LedNotEnabled;
        r.lngLEDTypeLayer4 = tav::element::LedNotEnabled;
        return r;
    };
    using tav::element::CapsLockLed;
    using tav::element::LedNotEnabled;
    using tav::element::NumLockLed;
    struct Case {
        const char* name;
        std::int32_t hpx;
        tav::element::udtZukBaseElement_ScanCodeInfo key;
        std::int32_t address;
        bool expected;
    };
    // In device interface mode (1) the unit at the given address alone is asked: CapsLockLed in
    // layer 2 is taken on the target and free on the other unit. Project-wide (0) only layer 1 is
    // tested. NumLockLed is free there, and CapsLockLed is in use in layer 2 but not in layer 1,
    // so both records pass.
    const Case cases[] = {
        {"device interface: layer 2 on the target unit", 1, record(LedNotEnabled, CapsLockLed),
         target, false},
        {"device interface: another unit", 1, record(LedNotEnabled, CapsLockLed), other, true},
        {"device interface: nothing asked", 1, record(LedNotEnabled, LedNotEnabled), target, true},
        {"project-wide: layer 2 is not tested", 0, record(NumLockLed, CapsLockLed), target, true},
        {"project-wide: layer 1 free", 0, record(CapsLockLed, LedNotEnabled), target, true},
    };
    for (const Case& c : cases) {
        editorState().gudtProject.Settings.lngHPXEnabled = c.hpx;
        EXPECT_EQ(KeyLedsAreFree(m, control(1), c.key, c.address), c.expected) << c.name;
    }
    // Project-wide, layer 1 in use on another channel.
    editorState().gudtProject.Settings.lngHPXEnabled = 0;
    addUnit(control(3), sampleTvd("LM45-HH16.tvd"));
    // NumLockLed now sits in layer 1 of a unit on channel 3, away from the target on channel 1, so
    // just the project-wide question can meet it.
    FirstLedElement(*control(3).Unit(control(3).UnitUpperBound()))->setLEDTypeLayer(1, NumLockLed);
    EXPECT_FALSE(KeyLedsAreFree(m, control(1), record(NumLockLed, LedNotEnabled), target));
    // The same in device interface mode asks the target unit only.
    editorState().gudtProject.Settings.lngHPXEnabled = 1;
    // Same record and same units as before; the mode alone turns the answer round.
    EXPECT_TRUE(KeyLedsAreFree(m, control(1), record(NumLockLed, LedNotEnabled), target));
}

// --- Docking events, keys and the main window's helpers ---------------------------------------

TEST_F(RoutingTest, HidingIsRefusedWhileTheKeypadPortViewIsOn) {
    frmMain& m = makeMain();
    m.show();
    DocumentWindow* document = m.gobjDocWindowSystemCreatorChannel(2);
    // The probe sets the view's state directly, so the test needs no project that would bring the
    // port view up.
    tav::systemview::SystemCreatorTestProbe::SetShowVextraPort(control(2), true);
    // A refused request returns false, leaves the document visible and tells the user why.
    EXPECT_FALSE(document->requestHide());
    EXPECT_TRUE(document->isVisible());
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_EQ(dialogs().asked()[0].text, text(10734));
    EXPECT_EQ(dialogs().asked()[0].icon, tav::dialogs::Icon::Information);
    EXPECT_TRUE(m.gobjDocWindowSystemCreatorChannel(1)->requestHide()) << "another channel";
    tav::systemview::SystemCreatorTestProbe::SetShowVextraPort(control(2), false);
    EXPECT_TRUE(document->requestHide());
    // The count is still 1, so the hide requests that were granted showed no message.
    EXPECT_EQ(dialogs().asked().size(), 1U);
}

TEST_F(RoutingTest, TheDocumentShowsNoMenuOfItsOwn) {
    frmMain& m = makeMain();
    DocumentWindow* document = m.gobjDocWindowSystemCreatorChannel(1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            document->mapToGlobal(QPoint(5, 5)));
    // sendEvent() delivers the event before it returns, so its accepted state can be read on the
    // next line. An accepted event is not passed on to the parent, where another menu could open.
    QApplication::sendEvent(document, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(RoutingTest, LeavingAChannelWindowClearsItsSelection) {
    frmMain& m = makeMain();
    m.show();
    m.gobjDocWindowSystemCreatorChannel(1)->activate();
    // AcutalSelectedDeviceAddress() sets the value that ActualSelectedDeviceAddress() reads. Both
    // channels get a selection, so that the change of window can be seen to clear one and keep the
    // other.
    control(1).AcutalSelectedDeviceAddress(1);
    control(2).AcutalSelectedDeviceAddress(1);
    m.gobjDocWindowSystemCreatorChannel(2)->activate();
    // The value -1 stands for no selection; it is cleared by leaving the window, not by entering
    // the next.
    EXPECT_EQ(control(1).ActualSelectedDeviceAddress(), -1);
    EXPECT_EQ(control(2).ActualSelectedDeviceAddress(), 1);
}

TEST_F(RoutingTest, GrabActiveLinkConnectorByTheDocumentsTag) {
    frmMain& m = makeMain();
    m.show();
    ctlTAVSystemCreator* grabbed = nullptr;
    m.gobjDocWindowSystemCreatorChannel(3)->activate();
    // The result is the channel number, and the reference receives that channel's view.
    EXPECT_EQ(GrabActiveLinkConnector(m, grabbed), 3);
    EXPECT_EQ(grabbed, &control(3));
    for (int n = 1; n <= 3; ++n) {
        m.gobjDocWindowSystemCreatorChannel(n)->requestHide();
    }
    // The work area may still name an active window after all are hidden, so it is cleared
    // explicitly to reach the case without one.
    m.docking().workArea()->setActiveSubWindow(nullptr);
    ctlTAVSystemCreator* untouched = nullptr;
    // With no active channel the result is 0 and the pointer is left as the caller set it, so a
    // caller has to test the result first.
    EXPECT_EQ(GrabActiveLinkConnector(m, untouched), 0);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(RoutingTest, DeleteKeyDeletesExceptOnFamilies9And10) {
    struct Case {
        const char* targetSystem;
        bool online;
        std::int32_t guiState;
        QStringList expected;
    };
    // The first case is the one that deletes; each of the others differs from it in one condition,
    // so a failure names the condition that was not honoured.
    const Case cases[] = {
        {"VD30 Box PC", false, -1, {"DeletePanel(1)"}},
        {"BS1214 Operator Panel", false, -1, {}}, // family 9
        {"Lumo 45 Handheld", false, -1, {}},      // family 10
        {"VD30 Box PC", true, -1, {}},            // online
        {"VD30 Box PC", false, 0, {}},            // every command off
    };
    for (const Case& c : cases) {
        frmMain& m = makeMain();
        m.show();
        editorState().gudtProject.Settings.strTargetSystem = QLatin1String(c.targetSystem);
        m.SetGUIState(c.guiState, -1, -1);
        control(2).setOnLineMode(c.online);
        // Emptied after the setup, because the steps before it may reach hooks of their own.
        calls.clear();
        pressKey(control(2), Qt::Key_Delete);
        EXPECT_EQ(calls, c.expected) << c.targetSystem << c.online << c.guiState;
    }
}

TEST_F(RoutingTest, InsertKeyOpensTheSymbolLibraryOverTheMainWindow) {
    frmMain& m = makeMain();
    m.show();
    m.SetGUIState(-1, -1, -1);
    pressKey(control(1), Qt::Key_Insert);
    // The key opens the library over the main window with state -1, unlike the ShowHardwareLibrary
    // signal, which opens it over the channel window with state 0.
    EXPECT_EQ(calls, QStringList{QStringLiteral("ShowSymbolLibrary(frmMain,-1,state -1)")});
    EXPECT_TRUE(m.isEnabled());
    // With the library marked as open, a second key press must not open another.
    symbolLibraryShown = true;
    calls.clear();
    pressKey(control(1), Qt::Key_Insert);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(RoutingTest, RefreshAllSystemCreatorsPushesTheSettings) {
    frmMain& m = makeMain();
    udtProjectSettings& settings = editorState().gudtProject.Settings;
    settings.strTargetSystem = QStringLiteral("VD30 Box PC");
    settings.lngHPXEnabled = 1;
    settings.lngPanelLockTime = 500;
    EXPECT_EQ(RefreshAllSystemCreators(m), 0);
    // The expected value is asked from the model instead of being written down, so the test
    // follows the target system's data.
    const std::int32_t multiPanel =
        tav::model::clsTargetSystem().MultiPanelSupport(settings.strTargetSystem);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(control(n).TargetSystem(), settings.strTargetSystem);
        EXPECT_TRUE(control(n).HPXEnabled());
        EXPECT_EQ(control(n).MultiPanel(), multiPanel);
        EXPECT_EQ(control(n).PanelLockTime(), 500);
    }
    settings.lngHPXEnabled = 2; // only 1 is the device interface mode
    // The single-view routine is used here: a changed setting reaches a view only when one of the
    // two refresh routines runs.
    EXPECT_EQ(RefreshSystemCreator(control(2)), 0);
    EXPECT_FALSE(control(2).HPXEnabled());
}

TEST_F(RoutingTest, ShowFirstLinkConnectorShowsTheFirstChannelWithUnits) {
    frmMain& m = makeMain();
    m.show();
    udtProject& project = editorState().gudtProject;
    project.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
    // Guards the first half of the test: without multi-panel support the routine takes the other
    // branch, and the checks below would mean nothing.
    ASSERT_NE(tav::model::clsTargetSystem().MultiPanelSupport(project.Settings.strTargetSystem), 0);
    project.Data.lngLinkConnectors = 3;
    project.Data.strLinkConnector[2] = QStringLiteral("CVLINK");
    // Channel 1 stays empty, so the search has to pass over it and stop at channel 2.
    addUnit(control(2), sampleTvd("CV5-150-20K.tvd"));
    // The document is hidden first, which makes the routine show it and not just activate it.
    m.gobjDocWindowSystemCreatorChannel(2)->requestHide();
    EXPECT_EQ(ShowFirstLinkConnector(m), 0);
    // The order counts: the tree is refreshed before a node is selected, because the node has to
    // exist by then.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("TreeView_Refresh()"),
                                  QStringLiteral("TreeView_SelectLinkConnectorNode(2)")}));
    EXPECT_EQ(m.docking().activeDocument(), m.gobjDocWindowSystemCreatorChannel(2));
    EXPECT_TRUE(m.gobjDocWindowSystemCreatorChannel(2)->isVisible());
    // The connector was written to the project alone, so this shows that the settings were passed
    // on to the view.
    EXPECT_EQ(control(2).LinkConnector(), QStringLiteral("CVLINK"));

    // One unit only: channel 1, captioned with the target system.
    project.Settings.strTargetSystem = QStringLiteral("BS1214 Operator Panel");
    calls.clear();
    EXPECT_EQ(ShowFirstLinkConnector(m), 0);
    // The unit is still on channel 2, but without multi-panel support the units are not searched
    // and channel 1 is shown.
    EXPECT_EQ(m.docking().activeDocument(), m.gobjDocWindowSystemCreatorChannel(1));
    EXPECT_EQ(m.gobjDocWindowSystemCreatorChannel(1)->caption(), project.Settings.strTargetSystem);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("TreeView_Refresh()"),
                                  QStringLiteral("TreeView_SelectRootNode()")}));
}

} // namespace
} // namespace tav::editor::testing
