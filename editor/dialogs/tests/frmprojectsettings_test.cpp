// The project settings and lock panels dialogs: what they show from the project state, what OK
// stores, what they refuse.
#include "editordialogs/frmlockpanels.h"
#include "editordialogs/frmprojectsettings.h"

#include "creationtestsupport.h"

#include <platform/dialogs.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using editordialogs::frmLockPanels;
using editordialogs::frmProjectSettings;

// Checks two dialogs that edit the shared editor state, which SetUp() resets and fills for each
// case. Both follow the same path: Load() copies the state into the controls, the case changes
// them, and OK_Click() writes them back and marks the project as modified. The settings dialog
// checks its lock time first and stays open if that is refused. The lock panels dialog shows the
// units that share a lock group as ticks, where each unit stands for one bit in the edited unit's
// mask. Its units come from two fake channels that the host hands out.
class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        editorState().reset();
        auto& s = editorState().gudtProject.Settings;
        s.strTargetSystem = QStringLiteral("Tolex 14");
        s.lngHPXEnabled = 1;
        s.strOutputFileMajorVersion = QStringLiteral("01");
        s.strOutputFileMinorVersion = QStringLiteral("00");
    }
    dialogs::ScriptedDialogs script;
};

// A lock time of 0 means "no lock" and unticks the box, while the field already offers 5000 in its
// disabled state. Ticking alone is therefore enough to store 5000.
TEST_F(ProjectSettingsTest, NoLockTimeShowsTheDefaultDisabledAndTickingStoresIt) {
    frmProjectSettings dialog;
    dialog.Load();
    EXPECT_FALSE(dialog.chkPanelLock->isChecked());
    EXPECT_EQ(dialog.txtLockTime->text(), QStringLiteral("5000"));
    EXPECT_FALSE(dialog.txtLockTime->isEnabled());
    dialog.chkPanelLock->click();
    EXPECT_TRUE(dialog.txtLockTime->isEnabled());
    dialog.OK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(editorState().gudtProject.Settings.lngPanelLockTime, 5000);
}

// CheckSettings() tells two kinds of refusal apart: 1 for text that is no number, the empty one
// included, and 2 for a number outside 1 to 65535. 0 accepts it, and both ends of the range belong
// to it.
TEST_F(ProjectSettingsTest, LockTimeRange) {
    const struct {
        const char* text;
        std::int32_t check;
    } cases[] = {{"0", 2}, {"65536", 2}, {"abc", 1}, {"", 1}, {"-5", 2}, {"1", 0}, {"65535", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Any time above 0 ticks the box when loading, so the field counts. 100 is none of the
        // tried values, so it also shows that a refused one was not stored.
        editorState().gudtProject.Settings.lngPanelLockTime = 100;
        frmProjectSettings dialog;
        dialog.Load();
        dialog.txtLockTime->setText(QString::fromLatin1(c.text));
        // script collects over all rounds, so the messages are counted from here.
        const auto before = script.asked().size();
        EXPECT_EQ(dialog.CheckSettings(), c.check);
        dialog.OK_Click();
        if (c.check != 0) {
            // The check inside OK asks once more; the dialog stays and nothing is stored.
            ASSERT_EQ(script.asked().size(), before + 2);
            EXPECT_EQ(script.asked().back().icon, dialogs::Icon::Critical);
            EXPECT_EQ(script.asked().back().text, Text(10715));
            // A dialog that was never closed also reports Rejected, since both are 0. This shows
            // that OK didn't accept, not that the dialog was closed.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(editorState().gudtProject.Settings.lngPanelLockTime, 100);
        } else {
            EXPECT_EQ(script.asked().size(), before);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(editorState().gudtProject.Settings.lngPanelLockTime,
                      QString::fromLatin1(c.text).toInt());
        }
    }
}

// Unticking the box stores 0 in place of the 250, the same value with which a project without a
// lock starts.
TEST_F(ProjectSettingsTest, UnticketLockStoresZeroButTheBoxIsStillChecked) {
    editorState().gudtProject.Settings.lngPanelLockTime = 250;
    frmProjectSettings dialog;
    dialog.Load();
    EXPECT_TRUE(dialog.chkPanelLock->isChecked());
    EXPECT_EQ(dialog.txtLockTime->text(), QStringLiteral("250"));
    dialog.chkPanelLock->click();
    dialog.OK_Click();
    EXPECT_EQ(editorState().gudtProject.Settings.lngPanelLockTime, 0);
}

// The tab needs both a multi-panel target and the mode value 1; each of the last three rows breaks
// one of these. An empty target name counts as unsuitable too.
TEST_F(ProjectSettingsTest, LockTimeTabOnlyForMultiPanelAboveOneInDeviceInterfaceMode) {
    const struct {
        const char* target;
        std::int32_t hpx;
        bool shown;
    } cases[] = {{"Tolex 14", 1, true},
                 {"Tolex 14", 0, false},
                 {"BS1214 Operator Panel", 1, false},
                 {"", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        editorState().gudtProject.Settings.strTargetSystem = QString::fromLatin1(c.target);
        editorState().gudtProject.Settings.lngHPXEnabled = c.hpx;
        frmProjectSettings dialog;
        dialog.Load();
        EXPECT_EQ(dialog.LockTimeTabShown(), c.shown);
        // The tab is taken out and not just disabled, so the count drops from 4 to 3. Code that
        // addresses tabs by index has to allow for that.
        EXPECT_EQ(dialog.SSTab1->count(), c.shown ? 4 : 3);
    }
}

TEST_F(ProjectSettingsTest, OkStoresEverySettingAndMarksTheProject) {
    int refreshed = 0;
    int gui = 0;
    ProjectCreationHost host;
    // Counts its calls, because one OK should refresh once, however many settings have changed.
    host.RefreshAllSystemCreators = [&] { ++refreshed; };
    host.SetGUIState = [&](std::int32_t b, std::int32_t c, std::int32_t a) {
        EXPECT_EQ(b, -1);
        EXPECT_EQ(c, -1);
        EXPECT_EQ(a, -1);
        ++gui;
    };
    // Starts as true so that the reset is visible: after changed settings the compiled state no
    // longer holds.
    editorState().gudtProject.Data.blnCompiled = kTrue;
    frmProjectSettings dialog(host);
    dialog.Load();
    dialog.txtMajorVersion->setText(QStringLiteral("02"));
    dialog.txtMinorVersion->setText(QStringLiteral("01"));
    dialog.txtUserInfo->setPlainText(QStringLiteral("Line A"));
    // The index of the chosen button is what gets stored, so button 1 gives layer mode 1.
    dialog.optLayerMode[1]->setChecked(true);
    dialog.txtNotes->setPlainText(QStringLiteral("one\ntwo"));
    dialog.chkPanelLock->click();
    dialog.txtLockTime->setText(QStringLiteral("250"));
    dialog.OK_Click();
    const auto& s = editorState().gudtProject.Settings;
    EXPECT_EQ(s.strOutputFileMajorVersion, QStringLiteral("02"));
    EXPECT_EQ(s.strOutputFileMinorVersion, QStringLiteral("01"));
    EXPECT_EQ(s.strOutputFileUserInfo, QStringLiteral("Line A"));
    EXPECT_EQ(s.lngLayerMode, 1);
    EXPECT_EQ(s.lngPanelLockTime, 250);
    // The text box separates lines with a single line feed, but the project stores a carriage
    // return and a line feed.
    EXPECT_EQ(s.strProjectNotes, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
    EXPECT_EQ(editorState().gudtProject.Data.blnCompiled, kFalse);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(gui, 1);
}

// The field is changed first, so that there is something to lose. The modified flag has to stay
// off as well.
TEST_F(ProjectSettingsTest, CancelStoresNothing) {
    frmProjectSettings dialog;
    dialog.Load();
    dialog.txtMajorVersion->setText(QStringLiteral("09"));
    dialog.Cancel_Click();
    EXPECT_EQ(editorState().gudtProject.Settings.strOutputFileMajorVersion, QStringLiteral("01"));
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kFalse);
}

TEST_F(ProjectSettingsTest, TypedEqualsSignIsRefusedAndLongTextsAreCut) {
    frmProjectSettings dialog;
    dialog.Load();
    dialog.show();
    // The characters are sent one by one as key presses, because "=" is filtered at the keyboard
    // and not in the text itself.
    QTest::keyClicks(dialog.txtNotes, QStringLiteral("a=b"));
    QTest::keyClicks(dialog.txtUserInfo, QStringLiteral("x=y"));
    EXPECT_EQ(dialog.txtNotes->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(dialog.txtUserInfo->toPlainText(), QStringLiteral("xy"));
    // A paste is no typing: its "=" stays, but the box holds 88 characters.
    dialog.txtUserInfo->setPlainText(QString(100, QLatin1Char('=')));
    EXPECT_EQ(dialog.txtUserInfo->toPlainText().size(), 88);
    // The text left after the cut is stored as it is, equals signs included; OK doesn't filter
    // them again.
    dialog.OK_Click();
    EXPECT_EQ(editorState().gudtProject.Settings.strOutputFileUserInfo,
              QString(88, QLatin1Char('=')));
}

TEST_F(ProjectSettingsTest, NotesCounterCountsLineBreaksAsCrLf) {
    editorState().gudtProject.Settings.strProjectNotes = QStringLiteral("ab\r\ncd");
    frmProjectSettings dialog;
    dialog.Load();
    EXPECT_EQ(dialog.txtNotes->toPlainText(), QStringLiteral("ab\ncd"));
    // The limit is 1000 stored characters. "ab", the two-character line break and "cd" make 6,
    // which leaves 994, although the box itself counts only 5.
    EXPECT_EQ(dialog.labFreeChars->text(), Text(2109) + QStringLiteral("994"));
    // 999 characters leave room for one more, but the break needs two. Cutting inside it would
    // store half a line break, so it goes as a whole.
    dialog.txtNotes->setPlainText(QString(999, QLatin1Char('x')) + QStringLiteral("\nyz"));
    // The line break would make 1001: it is cut with what follows.
    EXPECT_EQ(frmProjectSettings::StoredLength(dialog.txtNotes->toPlainText()), 999);
    EXPECT_EQ(dialog.labFreeChars->text(), Text(2109) + QStringLiteral("1"));
}

// --- Lock panels ---

class LockPanelsTest : public ::testing::Test {
protected:
    // Two connected channels, with extension units treated as part of their main unit. A case that
    // wants the other treatment sets the option again before Load().
    void SetUp() override {
        editorState().reset();
        auto& d = editorState().gudtProject.Data;
        d.lngLinkConnectors = 2;
        d.strLinkConnector[1] = QStringLiteral("PANELMONITOR");
        d.strLinkConnector[2] = QStringLiteral("HLXLINK");
        SetOption(model::enumTreatExtUnitsAsStandAloneDevice, false);
        // Reports channel 1 as the active one: the view comes back through the reference and its
        // number as the return value.
        host.GrabActiveLinkConnector = [this](SystemViewAccess*& v) {
            v = &ch1;
            return 1;
        };
        host.Channel = [this](int n) -> SystemViewAccess* {
            return n == 1 ? &ch1 : n == 2 ? &ch2 : nullptr;
        };
    }
    PrivateUserHive hive;
    FakeView ch1{QStringLiteral("PANELMONITOR")};
    FakeView ch2{QStringLiteral("HLXLINK")};
    ProjectCreationHost host;
    dialogs::ScriptedDialogs script;

    // Returns the keys in list order, so a comparison covers both which units are listed and how
    // they are sorted.
    static QStringList Keys(const frmLockPanels& d) {
        QStringList keys;
        for (int i = 0; i < d.lstLockPanels->topLevelItemCount(); ++i) {
            keys << d.lstLockPanels->topLevelItem(i)->data(0, frmLockPanels::KeyRole).toString();
        }
        return keys;
    }
};

TEST_F(LockPanelsTest, ListsOtherUnitsOncePerPanelNumberAndTicksTheMaskBits) {
    // Channel 1: the edited unit (0), an extension unit at its connector 1, a unit (2).
    auto& edited = ch1.Add(QStringLiteral("CV4-121"));
    // Addresses count from 1 and bits from 0: the unit added next has address 2 and bit 1. This
    // link makes it the edited unit's own extension, so it isn't listed.
    edited.ExtConnector1.lngConnectedPanel = 2;
    ch1.Add(QStringLiteral("EU-16K"), 2);
    ch1.Add(QStringLiteral("CV5-150"));
    // Channel 2 (HLXLINK, number = address): 1 and 2 repeat numbers of channel 1, 3 is new.
    ch2.Add(QStringLiteral("A"));
    ch2.Add(QStringLiteral("B"));
    ch2.Add(QStringLiteral("C"));
    // The mask is 4 + 32 = 36. Bit 2 ticks the third unit of channel 1, and bit 5 belongs to no
    // unit in the list.
    ch1.Unit(1).PanelLockGroup = (1 << 2) | (1 << 5);
    frmLockPanels dialog(host);
    dialog.m_DeviceAddress = 1;
    dialog.m_LinkConnectorNumber = 1;
    ASSERT_TRUE(dialog.Load());
    // Channel 1 comes first and gives number 2. On channel 2, "A" gives number 1, which the
    // unlisted extension unit left free, "B" repeats number 2 and is skipped, and "C" adds number
    // 3.
    EXPECT_EQ(Keys(dialog), (QStringList{QStringLiteral("QNTR2"), QStringLiteral("QNTR1"),
                                         QStringLiteral("QNTR3")}));
    auto* first = dialog.lstLockPanels->topLevelItem(0);
    EXPECT_EQ(first->text(frmLockPanels::ColLinkConnector), Text(10608));
    EXPECT_EQ(first->text(frmLockPanels::ColPanelType), QStringLiteral("CV5-150"));
    // The address is one more than the number in the key: QNTR2 has address 3.
    EXPECT_EQ(first->text(frmLockPanels::ColDeviceAddress), QStringLiteral("3"));
    EXPECT_EQ(first->data(0, frmLockPanels::TagRole).toInt(), 1);
    EXPECT_EQ(first->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.lstLockPanels->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(dialog.lstLockPanels->topLevelItem(2)->text(frmLockPanels::ColLinkConnector),
              Text(10957));
}

TEST_F(LockPanelsTest, TickingAUnitSetsItsExtensionUnitsBitsAndOkWritesBack) {
    // The units get the addresses 1 to 4 in the order in which they are added. Address 4 is the
    // edited unit's extension and address 3 that of "MAIN", so "MAIN" is the one unit left to
    // list.
    ch1.Add(QStringLiteral("EDITED")).ExtConnector2.lngConnectedPanel = 4;
    auto& main = ch1.Add(QStringLiteral("MAIN"));
    main.ExtConnector1.lngConnectedPanel = 3;
    ch1.Add(QStringLiteral("EXT"), 2);
    ch1.Add(QStringLiteral("EXT-OF-EDITED"), 2);
    // Bit 9 stands for no unit here. It makes sure that OK changes the bits of the units it knows
    // and doesn't build the mask anew.
    ch1.Unit(1).PanelLockGroup = 1 << 9;
    frmLockPanels dialog(host);
    dialog.m_DeviceAddress = 1;
    dialog.m_LinkConnectorNumber = 1;
    ASSERT_TRUE(dialog.Load());
    ASSERT_EQ(Keys(dialog), QStringList{QStringLiteral("QNTR1")});
    dialog.lstLockPanels->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.OK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Bit 1 of the main unit, bit 2 of its extension unit; bit 9 stays, nothing lists it.
    EXPECT_EQ(ch1.Unit(1).PanelLockGroup, (1 << 1) | (1 << 2) | (1 << 9));
    // The edited unit's own extension, at address 4, is updated after the change; the one
    // belonging to "MAIN" is not.
    EXPECT_EQ(ch1.extensionUpdates, std::vector<std::int32_t>{4});
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
}

TEST_F(LockPanelsTest, StandAloneExtensionUnitsAreListedAndNotTickedAlong) {
    // Has to be set before Load(), which decides by it what goes into the list.
    SetOption(model::enumTreatExtUnitsAsStandAloneDevice, true);
    ch1.Add(QStringLiteral("EDITED"));
    ch1.Add(QStringLiteral("MAIN")).ExtConnector1.lngConnectedPanel = 3;
    ch1.Add(QStringLiteral("EXT"), 2);
    // Bit 2 is the extension unit alone, so the case starts with it ticked and its main unit
    // unticked.
    ch1.Unit(1).PanelLockGroup = 1 << 2;
    frmLockPanels dialog(host);
    dialog.m_DeviceAddress = 1;
    dialog.m_LinkConnectorNumber = 1;
    ASSERT_TRUE(dialog.Load());
    ASSERT_EQ(Keys(dialog), (QStringList{QStringLiteral("QNTR1"), QStringLiteral("QNTR2")}));
    dialog.lstLockPanels->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.lstLockPanels->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dialog.OK_Click();
    // From 4 to 2: ticking "MAIN" sets bit 1 and no longer takes the extension unit with it, so
    // that one's own tick decides and clears bit 2.
    EXPECT_EQ(ch1.Unit(1).PanelLockGroup, 1 << 1);
}

TEST_F(LockPanelsTest, ChannelZeroAndNoActiveChannel) {
    frmLockPanels dialog(host);
    // The host has no view for channel 0, and the result 2 reports that instead of listing
    // anything.
    EXPECT_EQ(dialog.AddChannelPanelsToList(0), 2);
    // No callback is set in this host, so there is no active channel to ask for. Load() has to
    // notice this and return false, and a caller must not go on with the dialog.
    ProjectCreationHost none;
    frmLockPanels idle(none);
    EXPECT_FALSE(idle.Load());
}

} // namespace
} // namespace tav::editor::test
