/*
 * Runs a table of scenarios against SetGUIState and compares which commands are enabled
 * afterwards. Each row changes the editor state and the fake channels once the window is loaded;
 * then the commands are switched off, the wanted document is activated and the call under test is
 * made with the row's three arguments. The order matters, because the channels are created by the
 * window and activating a document can itself change commands. A row names just the commands its
 * rule is about, so a new rule normally needs a new row and no new code.
 */
#include "fakechannel.h"
#include "shelltestsupport.h"

#include <editorshell/frmmain.h>
#include <editorshell/usersettings.h>

#include <QAction>
#include <QMdiArea>

#include <functional>
#include <map>

namespace tav::editor {
namespace {

using testing::FakeChannel;

struct Fixture {
    // Borrowed pointers, filled as the window creates its channels and valid only while those
    // live. Index 0 belongs to channel 1.
    std::array<FakeChannel*, 3> channels{};
    // Read by the clipboard callback at the time of the call, so a row may still set it after the
    // load.
    bool clipboard = false;
};

struct GuiCase {
    const char* name;
    // Runs after the load, when the channel pointers are filled, and before the commands are
    // switched off.
    std::function<void(EditorState&, Fixture&)> setup;
    int activeDocument; // 1-3, 0 for none (all documents hidden)
    // -1 enables by the rules and 0 disables. Another value, such as the 5 in the last row, leaves
    // the commands as they are.
    std::int32_t bEnable;
    // With -1 the call names no channel. The commands that delete, copy or cut a unit then stay
    // off even if a document is active, while inserting is allowed.
    std::int32_t channel;
    // With -1 the selected unit of the channel is used, as the row with unit 4 on channel 3 shows.
    std::int32_t address;
    // Commands by key. One that is not listed is not compared, so a row says nothing about it.
    std::map<std::string, bool> expected;
};

// Found by the test framework through the type's namespace; a failing row is then reported by its
// name and not as raw bytes.
void PrintTo(const GuiCase& c, std::ostream* os) {
    *os << c.name;
}

// A project in device interface mode on that target system with that panel lock time.
void lockableProject(EditorState& s, const char* targetSystem, std::int32_t lockTime) {
    // These three settings together make the locked devices command possible. The rows that use
    // this helper spoil one condition each, and the first of them is the one where everything
    // fits.
    s.gudtProject.Settings.lngHPXEnabled = 1;
    s.gudtProject.Settings.strTargetSystem = QString::fromLatin1(targetSystem);
    s.gudtProject.Settings.lngPanelLockTime = lockTime;
}

const std::vector<GuiCase>& cases() {
    // Built once at the first call and kept, so the returned reference stays valid.
    static const std::vector<GuiCase> table = {
        {"OneLinkChannelKeepsTheOverviewsOff",
         [](EditorState& s, Fixture&) { s.gudtProject.Data.lngLinkConnectors = 1; },
         1,
         -1,
         -1,
         -1,
         {{"ViewDeviceOverviewTabbed", false},
          {"ViewDeviceOverviewHorizontal", false},
          {"ViewDeviceOverviewVertical", false},
          {"FileNew", true},
          {"FileSaveProject", true},
          {"ProjectCreate", true}}},
        {"TwoLinkChannelsEnableTheOverviews",
         [](EditorState& s, Fixture&) { s.gudtProject.Data.lngLinkConnectors = 2; },
         1,
         -1,
         -1,
         -1,
         {{"ViewDeviceOverviewTabbed", true},
          {"ViewDeviceOverviewHorizontal", true},
          {"ViewDeviceOverviewVertical", true}}},
        {"CallWithoutChannelEnablesInsertOnly",
         [](EditorState&, Fixture&) {},
         1,
         -1,
         -1,
         -1,
         {{"InsertNewDisplayunit", true},
          {"EditDeleteDisplayUnit", false},
          {"EditCopy", false},
          {"EditCut", false}}},
        {"BslinkWithOneUnit",
         [](EditorState&, Fixture& f) {
             // This link carries one unit. With that unit present, inserting is off and so are
             // delete, copy and cut; the next row leaves the unit out and gets all four enabled.
             f.channels[0]->linkConnector = QStringLiteral("BSLINK");
             f.channels[0]->addUnit(1);
         },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", false},
          {"EditDeleteDisplayUnit", false},
          {"EditCopy", false},
          {"EditCut", false}}},
        {"BslinkWithoutUnit",
         [](EditorState&, Fixture& f) { f.channels[0]->linkConnector = QStringLiteral("BSLINK"); },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", true},
          {"EditDeleteDisplayUnit", true},
          {"EditCopy", true},
          {"EditCut", true}}},
        {"BslinkComparedExactly",
         [](EditorState&, Fixture& f) {
             // The same as the row with one unit except for the lower case, which keeps the rule
             // from applying: the commands stay on despite the unit.
             f.channels[0]->linkConnector = QStringLiteral("bslink");
             f.channels[0]->addUnit(1);
         },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", true}, {"EditCut", true}}},
        {"InternWithBuiltInUnit",
         [](EditorState& s, Fixture& f) {
             // The fixed panel flag is what separates this row from the next. With it the single
             // unit is built in and cannot be copied or joined by another.
             s.gudtProject.Data.blnFixedPanel = kTrue;
             f.channels[0]->linkConnector = QStringLiteral("INTERN");
             f.channels[0]->targetSystem = QStringLiteral("Tolex 14");
             f.channels[0]->addUnit(1);
         },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", false}, {"EditCopy", false}}},
        {"InternWithoutBuiltInUnit",
         [](EditorState&, Fixture& f) {
             f.channels[0]->linkConnector = QStringLiteral("INTERN");
             f.channels[0]->targetSystem = QStringLiteral("Tolex 14");
             f.channels[0]->addUnit(1);
         },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", true}, {"EditCopy", true}}},
        {"Family9WithOneUnit",
         [](EditorState&, Fixture& f) {
             // Index 1 is channel 2, matching the active document and the channel argument of the
             // row. One unit fills this target system.
             f.channels[1]->linkConnector = QStringLiteral("PANELMONITOR");
             f.channels[1]->targetSystem = QStringLiteral("BS1214 Operator Panel");
             f.channels[1]->addUnit(1);
         },
         2,
         -1,
         2,
         1,
         {{"InsertNewDisplayunit", false},
          {"EditDeleteDisplayUnit", false},
          {"EditCopy", false},
          {"EditCut", false}}},
        {"Family9WithoutUnit",
         [](EditorState&, Fixture& f) {
             f.channels[1]->linkConnector = QStringLiteral("PANELMONITOR");
             f.channels[1]->targetSystem = QStringLiteral("BS1214 Operator Panel");
         },
         2,
         -1,
         2,
         1,
         {{"InsertNewDisplayunit", true},
          {"EditDeleteDisplayUnit", true},
          {"EditCopy", true},
          {"EditCut", true}}},
        {"Family10WithOneUnit",
         [](EditorState&, Fixture& f) {
             // No link connector is set here, so the target system alone has to bring about the
             // limit of one unit.
             f.channels[0]->targetSystem = QStringLiteral("Lumo 45 Handheld");
             f.channels[0]->addUnit(1);
         },
         1,
         -1,
         1,
         1,
         {{"InsertNewDisplayunit", false}}},
        {"ActiveChannelAndItsSelectedUnit",
         [](EditorState&, Fixture& f) {
             f.channels[2]->targetSystem = QStringLiteral("BS1214 Operator Panel");
             // addUnit returns the stored record, so the legend strip lands in the unit that the
             // window will ask for. A unit with a strip is what enables the export.
             f.channels[2]->addUnit(4).LegendStrips = QStringLiteral("strip.bmp");
             // The call passes -1 as address, so the export command can only learn about unit 4
             // through this selection.
             f.channels[2]->selected = 4;
         },
         3,
         -1,
         3,
         -1,
         {{"InsertNewDisplayunit", false}, {"DeviceExportLegendStrip", true}}},
        {"PositionLockOfChannel1WhileChannel2IsActive",
         [](EditorState&, Fixture& f) { f.channels[0]->positionLocked = true; },
         2,
         -1,
         2,
         -1,
         {{"EditAlignTop", false},
          {"EditAlignBottom", false},
          {"EditFitTogether", false},
          {"ViewFitToPage", false},
          {"ViewFitToHeight", true}}},
        {"PositionLockOfChannel2IsNotAsked",
         [](EditorState&, Fixture& f) { f.channels[1]->positionLocked = true; },
         2,
         -1,
         2,
         -1,
         {{"EditAlignTop", true}, {"ViewFitToPage", true}}},
        {"DisablingKeepsTheKeypadPortViewWhileItIsOn",
         [](EditorState& s, Fixture&) { s.gudtProject.Data.blnVextraPortView = kTrue; },
         1,
         0,
         -1,
         -1,
         {{"ViewVextraport", true},
          {"FileNew", false},
          {"ProjectTransfer", false},
          {"HelpHelp", false},
          {"MRUFileList1", false},
          {"cmbZoom", false},
          {"FileClose", true},
          {"HelpAbout", true},
          {"ExtrasOptionen", true}}},
        {"DisablingTurnsTheKeypadPortViewOffOtherwise",
         [](EditorState&, Fixture&) {},
         1,
         0,
         -1,
         -1,
         {{"ViewVextraport", false}, {"ViewHardwareTree", true}}},
        {"CePanelOnlyNeedsDeviceInterfaceMode",
         [](EditorState& s, Fixture&) {
             s.gudtProject.Connection.blnCEConnection = kTrue;
             // With just a CE panel connected, the transfer depends on this setting: 1 allows it,
             // and the next row shows that 0 does not. Online mode stays off in both.
             s.gudtProject.Settings.lngHPXEnabled = 1;
         },
         1,
         -1,
         -1,
         -1,
         {{"ProjectTransfer", true}, {"ViewOnlineMode", false}}},
        {"CePanelOnlyWithoutDeviceInterfaceMode",
         [](EditorState& s, Fixture&) {
             s.gudtProject.Connection.blnCEConnection = kTrue;
             s.gudtProject.Settings.lngHPXEnabled = 0;
         },
         1,
         -1,
         -1,
         -1,
         {{"ProjectTransfer", false}, {"ViewOnlineMode", false}}},
        {"LocalDeviceInterface",
         [](EditorState& s, Fixture&) { s.gudtProject.Connection.blnHPXConnection = kTrue; },
         1,
         -1,
         -1,
         -1,
         {{"ProjectTransfer", true}, {"ViewOnlineMode", true}}},
        {"NothingConnected",
         [](EditorState&, Fixture&) {},
         1,
         -1,
         -1,
         -1,
         {{"ProjectTransfer", false}, {"ViewOnlineMode", false}}},
        {"LockedDevicesForAKnownMainPanel",
         [](EditorState& s, Fixture& f) {
             // The row where everything fits: a main panel, which addUnit marks with DeviceType 1,
             // a suitable target system and a lock time above 0. The export stays off because the
             // unit has no legend strip.
             lockableProject(s, "VD30 Box PC", 500);
             f.channels[0]->addUnit(2);
         },
         1,
         -1,
         1,
         2,
         {{"DeviceDefineLockedDevices", true}, {"DeviceExportLegendStrip", false}}},
        {"LockedDevicesNeedALockTime",
         [](EditorState& s, Fixture& f) {
             // Differs from the fitting row in the lock time alone: 0 is enough to turn the
             // command off.
             lockableProject(s, "VD30 Box PC", 0);
             f.channels[0]->addUnit(2);
         },
         1,
         -1,
         1,
         2,
         {{"DeviceDefineLockedDevices", false}}},
        {"LockedDevicesNeedMultiPanelSupport",
         [](EditorState& s, Fixture& f) {
             // Differs in the target system alone; the lock time of 500 does not help on this one.
             lockableProject(s, "BS1214 Operator Panel", 500);
             f.channels[0]->addUnit(2);
         },
         1,
         -1,
         1,
         2,
         {{"DeviceDefineLockedDevices", false}}},
        {"LockedDevicesNotForAnExtensionUnit",
         [](EditorState& s, Fixture& f) {
             lockableProject(s, "VD30 Box PC", 500);
             // Overwrites the type 1 that addUnit has set, so the unit is known but no longer
             // counts as a main panel.
             f.channels[0]->addUnit(2).DeviceType = 2;
         },
         1,
         -1,
         1,
         2,
         {{"DeviceDefineLockedDevices", false}}},
        {"LockedDevicesNeedAKnownUnit",
         [](EditorState& s, Fixture& f) {
             lockableProject(s, "VD30 Box PC", 500);
             // The row asks for address 7 while only 2 exists. The fake channel then returns an
             // empty record, which must not pass for a main panel.
             f.channels[0]->addUnit(2);
         },
         1,
         -1,
         1,
         7,
         {{"DeviceDefineLockedDevices", false}}},
        {"NoActiveChannel",
         [](EditorState& s, Fixture& f) {
             // Channel 1 meets the conditions for locked devices and the legend strip export and
             // has a selected unit. With no document active none of this may be used. Its position
             // lock still applies, so aligning stays off, and the link count of 3 still enables
             // the overviews.
             lockableProject(s, "VD30 Box PC", 500);
             s.gudtProject.Data.lngLinkConnectors = 3;
             f.channels[0]->addUnit(2).LegendStrips = QStringLiteral("strip.bmp");
             f.channels[0]->selected = 2;
             f.channels[0]->positionLocked = true;
         },
         0,
         -1,
         -1,
         -1,
         {{"FileNew", true},
          {"FileOpenExplorer", true},
          {"InsertNewDisplayunit", true},
          {"EditDeleteDisplayUnit", false},
          {"EditCopy", false},
          {"ProjectCreate", true},
          {"ViewDeviceOverviewTabbed", true},
          {"EditAlignTop", false},
          {"DeviceDefineLockedDevices", false},
          {"DeviceExportLegendStrip", false}}},
        {"PasteWhenTheClipboardHoldsContent",
         [](EditorState&, Fixture& f) { f.clipboard = true; },
         1,
         -1,
         -1,
         -1,
         {{"EditPaste", true}}},
        {"PasteKeepsItsStateOtherwise",
         [](EditorState&, Fixture&) {},
         1,
         -1,
         -1,
         -1,
         {{"EditPaste", false}}},
        {"AnyOtherValueChangesNothing",
         [](EditorState&, Fixture&) {},
         1,
         5,
         -1,
         -1,
         {{"FileNew", false}, {"HelpHelp", false}}},
    };
    return table;
}

// The shell fixture prepares the environment, and the second base gives the test its row through
// GetParam().
class SetGUIStateTest : public testing::ShellTest, public ::testing::WithParamInterface<GuiCase> {};

TEST_P(SetGUIStateTest, EnablesByTheRules) {
    const GuiCase& c = GetParam();
    ASSERT_EQ(InitUserSettings(), 0);
    Fixture fixture;
    MainWindowParts parts;
    parts.createChannel = [&fixture](int n) -> std::unique_ptr<ChannelView> {
        auto channel = std::make_unique<FakeChannel>();
        // Kept before the channel is handed over, as the setup of the row changes the channel
        // through this pointer.
        fixture.channels[static_cast<std::size_t>(n - 1)] = channel.get();
        return channel;
    };
    // Asks the fixture at each call instead of copying the flag, because the row sets it after the
    // window has been built.
    parts.clipboardValid = [&fixture] { return fixture.clipboard; };
    frmMain window(parts);
    window.Load();
    window.show();
    // Activation with the tree shown clears the unit selection; the rows set their own.
    window.commands().m_objViewHardwareTreeButton->setChecked(false);
    c.setup(editorState(), fixture);
    // Start from everything disabled, as the load leaves it.
    window.SetGUIState(0, -1, -1);
    DockingControl& docking = window.docking();
    // The document is chosen while the commands are off, so an activation does not enable any of
    // them before the call under test.
    if (c.activeDocument == 0) {
        for (int n = 1; n <= 3; ++n) {
            window.gobjDocWindowSystemCreatorChannel(n)->hide();
        }
        // Hiding the documents is followed by clearing the active one explicitly, and the
        // assertion makes sure that the row really starts without an active document.
        docking.workArea()->setActiveSubWindow(nullptr);
        ASSERT_EQ(docking.activeDocument(), nullptr);
    } else {
        docking.workArea()->setActiveSubWindow(
            window.gobjDocWindowSystemCreatorChannel(c.activeDocument));
        ASSERT_EQ(docking.activeDocument(),
                  window.gobjDocWindowSystemCreatorChannel(c.activeDocument));
    }

    // The commands were off before this call, so an expected true must come from it, while an
    // expected false means that the call left the command off or disabled it.
    window.SetGUIState(c.bEnable, c.channel, c.address);

    // The given value is remembered as it is, even the 5 that changes no command.
    EXPECT_EQ(window.GetGUIState(), c.bEnable);
    for (const auto& [key, enabled] : c.expected) {
        QAction* action = docking.command(QString::fromStdString(key));
        // A key that no command has stops the test here, so a misspelt row cannot pass unnoticed.
        ASSERT_NE(action, nullptr) << key;
        EXPECT_EQ(action->isEnabled(), enabled) << key;
    }
    EXPECT_TRUE(window.updatesEnabled()) << "the redraw is on again";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SetGUIStateTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<GuiCase>& info) {
                             // The row's name becomes part of the test name, so it has to be
                             // unique in the table and consist of letters and digits.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tav::editor
