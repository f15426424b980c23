// Deleting units and keys with the lock masks kept in step, and the keypad-port view.
#include "unitstestsupport.h"

#include <panelview/ctltavpanelviewer.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

namespace tav::editor::testing {
namespace {

using tav::dialogs::Button;

// Runs the display unit commands against a loaded main window and checks their effect on the unit
// records in the channel views, the project state and the recorded dialogs. The fixture puts
// channel 1 on PANELMONITOR and channel 2 on CVLINK, with channel 1 active. An answer is set
// before the command that asks, because the dialog comes up inside that call. In a lock mask, bit
// n belongs to controller panel number n, and a clear bit leaves that unit unlocked. The numbers
// follow from address and channel keyword, so deleting a unit renumbers the later ones and their
// bits must move along.
const QString kCV4 = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/CV4-121-32K.tvd");
const QString kEU = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/EU-16K-L.tvd");
const QString kTX = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/TX14-121-INT.tvd");

// The mask bit of panel number n, from 0 for the first unit: bit(4) is 16.
constexpr std::int32_t bit(int n) {
    return 1 << n;
}

class CommandsTest : public UnitsTest {
protected:
    // Units side by side on a channel; their addresses 1 to n.
    void row(int channel, int n) {
        // The 900 pixel step keeps the units from overlapping; three units stand at x = 0, 900 and
        // 1800.
        for (int i = 0; i < n; ++i) {
            place(channel, kTX, i * 900, 0);
        }
    }
    // Activation and selection come first because DeletePanel gets neither a channel nor an
    // address, only the message type.
    void deleteSelected(int channel, std::int32_t address) {
        activate(channel);
        control(channel).SetSelectedDevice(address);
        dialogs().answerMessage(Button::Yes); // the system view's own question
        units.DeletePanel(1);
    }
    // Goes through the record because Unit takes the view's index, not the device address.
    tav::panelview::ctlTAVPanelViewer& unit(int channel, std::int32_t address) {
        const auto record = control(channel).GetZukPanelViewerInfoByDeviceAddress(address);
        return *control(channel).Unit(record.Index);
    }
};

TEST_F(CommandsTest, DeletingAUnitMovesEachLockBitWithItsUnit) {
    row(1, 5); // panel numbers 0 to 4
    // Unit 1 locks everybody but itself and the unit with panel number 4.
    setMask(1, 1, 0xFFFF & ~bit(0) & ~bit(4));
    // The mask goes from 0xFFEE (bits 0 and 4 clear) to 0xFFF6 (bits 0 and 3 clear).
    deleteSelected(1, 4); // panel number 3 goes, number 4 becomes 3
    ASSERT_EQ(control(1).Panels(), 4);
    // The old bit 4 is now bit 3; number 4 has no unit left and is set; bit 15 stays.
    EXPECT_EQ(mask(1, 1), 0xFFFF & ~bit(0) & ~bit(3));
}

TEST_F(CommandsTest, DeletingOnOneChannelLeavesTheOtherChannelsNumbersAlone) {
    row(1, 2); // PANELMONITOR: panel numbers 0 and 1
    row(2, 3); // CVLINK: panel numbers 8, 9, 10
    // Bit 1 refers to a unit of channel 1, bits 8 and 10 to units of this channel, so one mask
    // spans both channels.
    setMask(2, 1, 0xFFFF & ~bit(8) & ~bit(10) & ~bit(1));
    deleteSelected(1, 1); // number 0 goes, number 1 becomes 0
    // Only the clear bit 1 moves, to bit 0: 0xFAFD becomes 0xFAFE. Shifting every higher bit down
    // would also have moved 8 and 10, whose units kept their numbers.
    EXPECT_EQ(mask(2, 1), 0xFFFF & ~bit(8) & ~bit(10) & ~bit(0));
}

TEST_F(CommandsTest, DeletingAMainPanelTakesItsExtensionUnitsAndTheirBits) {
    const std::int32_t m = place(1, kCV4, 0, 0);
    std::int32_t import = 0;
    std::int32_t added = 0;
    ASSERT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 1, import, added), 0);
    ASSERT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 2, import, added), 0);
    const std::int32_t other = place(1, kTX, 3000, 2000);
    // The main unit has address 1 and its two extension units 2 and 3, so the separate unit gets
    // 4, which is panel number 3.
    ASSERT_EQ(other, 4);
    deleteSelected(1, m);
    // One confirmed deletion removes three of the four units; the last one is then found under
    // address 1.
    ASSERT_EQ(control(1).Panels(), 1);
    // The remaining unit is number 0 now; numbers 1 to 3 have no unit and are set.
    EXPECT_EQ(mask(1, 1), 0xFFFF & ~bit(0));
}

TEST_F(CommandsTest, EditDeleteUnitKeyOrNothing) {
    row(1, 2);
    // Nothing selected.
    units.EditDelete();
    // A count of exactly one also shows that placing the two units asked nothing.
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked().back().text, text(10872));

    // A key selected: the question, then codes, strings and LEDs cleared; the rest kept.
    auto record = control(1).GetZukBaseElementInfo(2, 1);
    record.strLayer1PressString = QStringLiteral("F1");
    // A scan code is stored as values plus NextValue, the count in use; both must be back at 0
    // after the deletion.
    record.PressScanCode(1)->Value[0] = 0x3B;
    record.PressScanCode(1)->NextValue = 1;
    record.lngLEDTypeLayer2 = tav::element::HarddiskLed;
    record.strBaseElementNotes = QStringLiteral("note");
    control(1).SetZukBaseElementInfo(2, 1, record);
    // Read back after the write, so the comparisons below start from what the view really holds.
    const auto before = control(1).GetZukBaseElementInfo(2, 1);
    // With a key selected on the unit, EditDelete takes the key and leaves the unit in place.
    unit(1, 2).setSelectedBaseElementIndex(1);
    dialogs().answerMessage(Button::Yes);
    units.EditDelete();
    EXPECT_EQ(dialogs().asked().back().text, text(10757));
    const auto after = control(1).GetZukBaseElementInfo(2, 1);
    EXPECT_EQ(after.enumWizardButtonType, tav::element::TipKey);
    EXPECT_TRUE(after.strLayer1PressString.isEmpty());
    EXPECT_EQ(after.PressScanCode(1)->NextValue, 0);
    EXPECT_EQ(after.PressScanCode(1)->Value[0], 0);
    EXPECT_EQ(after.lngLEDTypeLayer2, tav::element::LedNotEnabled);
    EXPECT_EQ(after.strBaseElementNotes, QStringLiteral("note"));
    EXPECT_EQ(after.enumBaseElementType, before.enumBaseElementType);
    EXPECT_EQ(after.lngButtonHardwareNumber, before.lngButtonHardwareNumber);
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);

    // Cutting asks its own question; No changes nothing.
    dialogs().answerMessage(Button::No);
    // Message type 2 selects the question for cutting, 10960, where EditDelete asked 10757 for the
    // same key.
    units.DeleteKey(2);
    EXPECT_EQ(dialogs().asked().back().text, text(10960));

    // A unit selected: the unit goes.
    deleteSelected(1, 1);
    EXPECT_EQ(control(1).Panels(), 1);
}

TEST_F(CommandsTest, EditDeleteInTheTestTextDeletesTheCharacterAfterTheCaret) {
    row(1, 1);
    frmOutputWindow* output = OutputWindow(*main);
    ASSERT_NE(output, nullptr);
    QPlainTextEdit* box = output->txtTestWindow();
    box->setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = box->textCursor();
    // Position 1 lies between "a" and "b", so deleting forward removes "b" and leaves "ac".
    cursor.setPosition(1);
    box->setTextCursor(cursor);
    // Qt reports a focus widget only in the active window, and a box on a hidden tab cannot take
    // the focus, so window and tab come before setFocus.
    main->activateWindow();
    output->SelectTab(2);
    box->setFocus();
    if (QApplication::focusWidget() != box) {
        GTEST_SKIP() << "the platform gives no focus";
    }
    // Gives EditDelete a unit it could delete as well, so the test shows that the focused text box
    // goes first.
    control(1).AcutalSelectedDeviceAddress(1); // selected, without taking the focus
    units.EditDelete();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ac"));
    EXPECT_EQ(control(1).Panels(), 1); // the unit stays
}

TEST_F(CommandsTest, NoActiveChannelShowsTheNoChannelMessage) {
    main->docking().activeDocument()->hide();
    // Each lambda is wrapped in std::function because the braced list needs one common element
    // type.
    for (const auto& command : {std::function<void()>([&] { units.EditDelete(); }),
                                std::function<void()>([&] { units.EditAlign(0); }),
                                std::function<void()>([&] { units.DeviceDefineLockedDevices(); }),
                                std::function<void()>([&] { units.DeletePanel(1); })}) {
        // Checked again for every command, since a document may become active between two rounds.
        if (main->docking().activeDocument()) {
            GTEST_SKIP() << "the docking control keeps a document active";
        }
        // Counted per command, so each must show exactly one message of its own.
        const auto asked = dialogs().asked().size();
        command();
        ASSERT_EQ(dialogs().asked().size(), asked + 1);
        EXPECT_EQ(dialogs().asked().back().text, text(10667));
    }
}

TEST_F(CommandsTest, AlignWithPositionsLockedOnAnyChannelMovesNothing) {
    row(1, 2);
    // The lock is set on channel 3 while the units stand on channel 1: one locked channel blocks
    // aligning on the others too.
    control(3).setPositionLocked(true);
    const auto before = control(1).GetZukPanelViewerInfoByDeviceAddress(2);
    units.EditAlign(0);
    EXPECT_EQ(dialogs().asked().back().text, text(10709));
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByDeviceAddress(2).lngPosY, before.lngPosY);
    control(3).setPositionLocked(false);
    units.EditAlign(1); // nothing selected
    EXPECT_EQ(dialogs().asked().back().text, text(10710));
}

TEST_F(CommandsTest, KeypadPortViewResetsEveryLockMask) {
    row(1, 3);
    row(2, 1);
    for (std::int32_t a = 1; a <= 3; ++a) {
        // Mask 0 locks nobody and differs from the reset value, so the reset becomes visible.
        setMask(1, a, 0);
    }
    // Cleared after the set-up, so that the flag found at the end comes from the view commands.
    editorState().gudtProject.Data.blnModified = kFalse;
    units.EnterVextraPortView();
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kTrue);
    EXPECT_TRUE(control(1).ShowVextraPort());
    EXPECT_FALSE(main->gobjDocWindowSystemCreatorChannel(2)->isVisible());
    EXPECT_TRUE(main->commands().m_objViewVextra->isChecked());
    // The backup is indexed by device address; column 0 holds the unit's index in the view, or -1
    // where no unit has that address.
    EXPECT_EQ(units.vextraBackup()[1][0], control(1).GetZukPanelViewerInfoByDeviceAddress(1).Index);
    EXPECT_EQ(units.vextraBackup()[4][0], -1);

    // The same command switches the view on and off; here it is on.
    units.ViewVextra(); // leaves: the numbering is in order
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kFalse);
    EXPECT_FALSE(control(1).ShowVextraPort());
    // After the reset each unit locks everybody but itself: 0xFFFF without bit 0 is 65534, without
    // bit 1 65533, without bit 2 65531.
    EXPECT_EQ(mask(1, 1), 65534);
    EXPECT_EQ(mask(1, 2), 65533);
    EXPECT_EQ(mask(1, 3), 65531);
    EXPECT_EQ(mask(2, 1), 0xFFFF & ~bit(8)); // CVLINK address 1 is number 8
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
    EXPECT_TRUE(main->gobjDocWindowSystemCreatorChannel(2)->isVisible());
    EXPECT_FALSE(main->commands().m_objViewVextra->isChecked());
}

TEST_F(CommandsTest, KeypadPortViewRetryAndCancelRestoreTheNumbering) {
    row(1, 2);
    units.EnterVextraPortView();
    // A duplicate number, as a careless renumbering leaves it.
    auto second = control(1).GetZukPanelViewerInfoByDeviceAddress(2);
    // Unit 1 already has port number 1, so VextraPortsOk returns 1 for the clash; 0 means the
    // numbering is in order.
    second.lngVextraPortNumber = 1;
    control(1).SetZukPanelViewerInfoByIndex(second.Index, second);
    ASSERT_EQ(control(1).VextraPortsOk(), 1);

    dialogs().answerMessage(Button::Retry);
    units.LeaveVextraPortView();
    EXPECT_EQ(dialogs().asked().back().text, text(5808));
    // Retry puts the saved numbers back but stays in the view, so the user can renumber again.
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kTrue);
    EXPECT_TRUE(control(1).ShowVextraPort());
    EXPECT_EQ(control(1).VextraPortsOk(), 0);

    // Retry has restored number 2, so the record is read afresh and the duplicate made once more
    // for the Cancel case.
    second = control(1).GetZukPanelViewerInfoByIndex(second.Index);
    second.lngVextraPortNumber = 1;
    control(1).SetZukPanelViewerInfoByIndex(second.Index, second);
    // Makes the mask differ from its reset value, so that leaving the view has something to
    // change.
    setMask(1, 1, 0);
    editorState().gudtProject.Data.blnModified = kFalse;
    dialogs().answerMessage(Button::Cancel);
    units.LeaveVextraPortView();
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kFalse);
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByIndex(second.Index).lngVextraPortNumber, 2);
    // The reset changed a mask: the project needs a new build even after Cancel.
    EXPECT_EQ(mask(1, 1), 65534);
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
}

TEST_F(CommandsTest, KeypadPortViewRefusals) {
    row(1, 2);
    // Device interface mode with a lock time asks first; No leaves everything.
    editorState().gudtProject.Settings.lngPanelLockTime = 500;
    dialogs().answerMessage(Button::No);
    units.EnterVextraPortView();
    EXPECT_EQ(dialogs().asked().back().text, text(10899));
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kFalse);
    EXPECT_FALSE(control(1).ShowVextraPort());

    // An address above 30 does not fit the backup: the view stays off without a message.
    editorState().gudtProject.Settings.lngPanelLockTime = 0;
    // Raises the unit count without placing 31 units.
    control(1).setPanels(31);
    const auto asked = dialogs().asked().size();
    units.EnterVextraPortView();
    EXPECT_EQ(dialogs().asked().size(), asked);
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kFalse);
}

TEST_F(CommandsTest, LegendStripsAndLockedDevicesNeedASelectedUnit) {
    row(1, 1);
    std::int32_t channel = 0;
    std::int32_t address = -1;
    // Channel 0 is refused with code 1. With channel 1, address -1 stands for the selected unit,
    // and having none gives a message but still code 0.
    EXPECT_EQ(units.ExportLegendStrips(channel, address), 1);
    channel = 1;
    EXPECT_EQ(units.ExportLegendStrips(channel, address), 0);
    EXPECT_EQ(dialogs().asked().back().text, text(10790));
    units.DeviceDefineLockedDevices();
    EXPECT_EQ(dialogs().asked().back().text, text(10796));

    DisplayUnitHooks hooks;
    QString lockedFor;
    hooks.ShowLockPanels = [&](QWidget*, std::int32_t a, std::int32_t c) {
        lockedFor = QStringLiteral("%1/%2").arg(a).arg(c);
        return 0;
    };
    // A separate command object, because the fixture's own was built without hooks; it needs the
    // main window bound as well.
    DisplayUnitCommands withHooks(hooks);
    withHooks.setMainWindow(main.get());
    control(1).SetSelectedDevice(1);
    withHooks.DeviceDefineLockedDevices();
    EXPECT_EQ(lockedFor, QStringLiteral("1/1"));
    // A cancelled folder choice shows nothing; a chosen folder gets the file and the message.
    const auto asked = dialogs().asked().size();
    // Set again so that the selected unit is used, whatever the earlier calls left in the
    // variable.
    address = -1;
    dialogs().answerFolder(QString());
    EXPECT_EQ(withHooks.ExportLegendStrips(channel, address), 0);
    EXPECT_EQ(dialogs().asked().size(), asked + 1); // the folder picker only
    const auto folder = home() / "strips";
    std::filesystem::create_directories(folder);
    dialogs().answerFolder(QString::fromStdString(folder.string()));
    EXPECT_EQ(withHooks.ExportLegendStrips(channel, address), 0);
    // Only the beginning is compared, as the message may continue after the fixed text.
    EXPECT_TRUE(dialogs().asked().back().text.startsWith(text(10779)));
}

TEST_F(CommandsTest, ControllerPanelNumbers) {
    struct Case {
        const char* keyword;
        std::int32_t address;
        std::int32_t expected;
    };
    // One address under each keyword: PANELMONITOR gives address - 1 = 2, CVLINK address + 7 = 10,
    // INTERN 15 and BSLINK 0, while HLXLINK and an unknown keyword return the 3 unchanged.
    const Case cases[] = {{"PANELMONITOR", 3, 2}, {"CVLINK", 3, 10}, {"INTERN", 3, 15},
                          {"BSLINK", 3, 0},       {"HLXLINK", 3, 3}, {"OTHER", 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayUnitCommands::ConvertDeviceAddress2QNTRPanelNumberEx(
                      c.address, QString::fromLatin1(c.keyword)),
                  c.expected)
            << c.keyword;
    }
    // This form takes a channel instead of a keyword: address 2 on channel 2, which the fixture
    // set to CVLINK, gives 2 + 7 = 9. Channel 5 does not exist and gives -1.
    EXPECT_EQ(DisplayUnitCommands::ConvertDeviceAddress2QNTRPanelNumber(2, 2), 9);
    EXPECT_EQ(DisplayUnitCommands::ConvertDeviceAddress2QNTRPanelNumber(2, 5), -1);
}

} // namespace
} // namespace tav::editor::testing
