// The hardware tree's device dialogs over the installation's target systems.
#include "editordialogs/hardwaretreedialogs.h"

#include <editorstate/projectstate.h>
#include <model/clslanguage.h>
#include <platform/registry.h>

#include "screenshots.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tav::editordialogs {
namespace {

using editor::editorState;

// The dialogs read the installation through TAVORA_ROOT and the project through the global editor
// state. SetUp sets both anew for each test, so a test may point the root elsewhere or change the
// project without affecting the next one.
class DeviceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument makes setenv replace an existing value, which is needed after the test
        // that installs a root of its own.
        setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
        // The configuration folder is moved under the build directory, so the tests do not work
        // with the user's own settings.
        const auto home = std::filesystem::path(TAV_TEST_BINARY_DIR) / "devicedialogs-home";
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        editorState().reset();
        settings().strTargetSystem = QStringLiteral("VD30 Box PC");
    }
    void TearDown() override { editorState().reset(); }
    // Returns a reference into the global project, so assignments through it change what the
    // dialogs see.
    static editor::udtProjectSettings& settings() { return editorState().gudtProject.Settings; }
    static QString text(int id) { return tav::model::clsLanguage().LoadLanguageStringX(id); }
    // Reads one column of the top-level rows in their present order, so a comparison also checks
    // the sorting.
    static QStringList column(const QTreeWidget& list, int c) {
        QStringList values;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            values << list.topLevelItem(i)->text(c);
        }
        return values;
    }
    static void shot(QWidget& dialog, const char* name) {
        dialog.show();
        const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
        EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    }
};

TEST_F(DeviceDialogsTest, DeviceChoiceListsSelectsAndReturnsTheDevice) {
    // The braces are needed: with round brackets, none(QString()) would declare a function instead
    // of a dialog.
    frmTargetsystemOrderNumber none{QString()};
    ASSERT_EQ(none.lstOrdernumber->topLevelItemCount(), 2);
    EXPECT_EQ(column(*none.lstOrdernumber, 0),
              QStringList({QStringLiteral("VD30-200-00"), QStringLiteral("VD30-300-00")}));
    EXPECT_EQ(none.lstOrdernumber->topLevelItem(0)->text(1),
              QStringLiteral("Box PC VD30, 2 channels"));
    EXPECT_EQ(none.SelectedKey(), QStringLiteral("VD30-BOX2")); // the first row
    EXPECT_FALSE(none.imgPreview->pixmap().isNull());

    DeviceDialogHost host;
    QString page;
    // The host callback receives the order number, not the key: for VD30-BOX3 the page asked for
    // is VD30-300-00.
    host.OpenORVWebPage = [&page](const QString& order) { page = order; };
    frmTargetsystemOrderNumber dialog(QStringLiteral("VD30-BOX3"), host);
    EXPECT_EQ(dialog.SelectedKey(), QStringLiteral("VD30-BOX3"));
    emit dialog.labMoreInformation->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(page, QStringLiteral("VD30-300-00"));
    dialog.cmdOK->click();
    // The chosen key is left in m_DeviceID for the caller to read after the dialog has closed.
    EXPECT_EQ(dialog.m_DeviceID, QStringLiteral("VD30-BOX3"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    shot(dialog, "editor-device-choice.png");
}

TEST_F(DeviceDialogsTest, NoDevicesLeavesOkOpen) {
    // An installation whose only target system lists no device.
    const auto root = std::filesystem::path(TAV_TEST_BINARY_DIR) / "devicedialogs-root";
    // Clears the folder of an earlier run; creating the link below would fail if it already
    // existed. remove_all deletes the link itself and does not follow it into the source data.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Tavora" / "Targetsystems");
    // The link supplies the language texts without copying them, while the target systems come
    // from the scratch folder alone.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(TAV_SOURCE_DATA_DIR) / "Language", root / "Language");
    // Binary mode keeps the line ends exactly as written. The stream is a temporary, so the file
    // is closed at the end of the statement, before the dialog reads it.
    std::ofstream(root / "Tavora" / "Targetsystems" / "Bare.tsy", std::ios::binary)
        << "[HEADER]\r\nVERSION=1.0\r\n[CONFIG]\r\nDEVICEFAMILY=6\r\nMULTIPANEL=4\r\n";
    setenv("TAVORA_ROOT", root.c_str(), 1);
    settings().strTargetSystem = QStringLiteral("Bare");
    frmTargetsystemOrderNumber dialog{QString()};
    dialog.show();
    EXPECT_EQ(dialog.lstOrdernumber->topLevelItemCount(), 0);
    // With no row to take, OK neither closes the dialog nor sets a device.
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.m_DeviceID.isEmpty());
}

TEST_F(DeviceDialogsTest, HeaderClicksSortDescendingThenAscending) {
    frmTargetsystemOrderNumber dialog{QString()};
    // The list starts in ascending order, so the first click on column 0 already turns it round
    // and 300 comes before 200. A second click on the same column turns it back.
    dialog.HeaderClicked(0);
    EXPECT_TRUE(dialog.sortDescending());
    EXPECT_EQ(dialog.lstOrdernumber->topLevelItem(0)->text(0), QStringLiteral("VD30-300-00"));
    EXPECT_TRUE(dialog.lstOrdernumber->headerItem()->icon(1).isNull());
    EXPECT_FALSE(dialog.lstOrdernumber->headerItem()->icon(0).isNull());
    dialog.HeaderClicked(0);
    EXPECT_FALSE(dialog.sortDescending());
    EXPECT_EQ(dialog.lstOrdernumber->topLevelItem(0)->text(0), QStringLiteral("VD30-200-00"));
    // Another column takes the arrow and reverses again.
    dialog.HeaderClicked(1);
    // Only the sorted column carries the arrow, so it has to vanish from column 0 when column 1
    // takes over.
    EXPECT_EQ(dialog.sortColumn(), 1);
    EXPECT_TRUE(dialog.lstOrdernumber->headerItem()->icon(0).isNull());
}

// The boards offered depend on the project's device ID, so it is set or cleared before each dialog
// is built. The constructor argument only selects a row.
TEST_F(DeviceDialogsTest, CpuBoardsOfTheDeviceOrEveryBoardForStar) {
    settings().strDeviceID = QStringLiteral("VD30-BOX3");
    frmSelectCPUBoard one{QString()};
    EXPECT_EQ(column(*one.lstOrdernumber, 0), QStringList({QStringLiteral("VD30-CPU-P2")}));
    // Without a device the target system's list "*" offers every board.
    settings().strDeviceID.clear();
    frmSelectCPUBoard all(QStringLiteral("VD30-CPU-P"));
    EXPECT_EQ(all.lstOrdernumber->topLevelItemCount(), 2);
    EXPECT_EQ(all.SelectedKey(), QStringLiteral("VD30-CPU-P"));
    // Cancel has to leave the project untouched although a row was selected.
    all.cmdCancel->click();
    EXPECT_TRUE(settings().strCPUBoardID.isEmpty());
    frmSelectCPUBoard chosen(QStringLiteral("VD30-CPU-E"));
    chosen.cmdOK->click();
    // Unlike the device choice, which leaves its result in a member, OK here writes straight into
    // the project settings.
    EXPECT_EQ(settings().strCPUBoardID, QStringLiteral("VD30-CPU-E"));
    shot(chosen, "editor-cpuboard-choice.png");
}

// Three dialogs cover a channel opened with a protocol, one opened as disabled and one that is
// built in. The result is a keyword, which each row keeps under KeyRole apart from the translated
// text it shows.
TEST_F(DeviceDialogsTest, ChannelProtocolRules) {
    settings().strDeviceID = QStringLiteral("VD30-BOX2");
    frmChannelProtocolls dialog(1, QStringLiteral("ORV50DL"));
    EXPECT_EQ(dialog.lstProtocolls->topLevelItemCount(), 3); // ORV50DL, DVI, RGB
    EXPECT_TRUE(dialog.chkEnableLinkConnector->isChecked());
    EXPECT_TRUE(dialog.chkEnableLinkConnector->isEnabled());
    ASSERT_NE(dialog.lstProtocolls->currentItem(), nullptr);
    EXPECT_EQ(dialog.lstProtocolls->currentItem()->data(0, frmChannelProtocolls::KeyRole),
              QStringLiteral("ORV50DL"));
    EXPECT_EQ(dialog.lstProtocolls->currentItem()->text(1), text(10690));
    shot(dialog, "editor-channel-protocol.png");
    dialog.chkEnableLinkConnector->setChecked(false);
    EXPECT_FALSE(dialog.lstProtocolls->isEnabled());
    dialog.OK_Click();
    // The cleared box wins over the list: ORV50DL was selected when the dialog opened, yet
    // DISABLED is returned.
    EXPECT_EQ(dialog.m_ChannelProtocoll, QStringLiteral("DISABLED"));

    // "DISABLED" opens with the list disabled and nothing selected; checking and choosing
    // returns that row's keyword.
    frmChannelProtocolls off(1, QStringLiteral("DISABLED"));
    EXPECT_FALSE(off.chkEnableLinkConnector->isChecked());
    EXPECT_FALSE(off.lstProtocolls->isEnabled());
    EXPECT_EQ(off.lstProtocolls->currentItem(), nullptr);
    off.chkEnableLinkConnector->setChecked(true);
    EXPECT_TRUE(off.lstProtocolls->isEnabled());
    off.lstProtocolls->setCurrentItem(off.lstProtocolls->topLevelItem(1));
    off.OK_Click();
    // The expected value is read from the row itself, so the test does not depend on which
    // protocol stands second.
    EXPECT_EQ(
        off.m_ChannelProtocoll,
        off.lstProtocolls->topLevelItem(1)->data(0, frmChannelProtocolls::KeyRole).toString());

    // An INTERN channel cannot be switched off.
    settings().strTargetSystem = QStringLiteral("Tolex 14");
    settings().strDeviceID = QStringLiteral("TX14-121");
    // The empty protocol leaves no row selected, but the box is checked all the same and cannot be
    // cleared, so a row has to be chosen before OK closes the dialog.
    frmChannelProtocolls intern(1, QString());
    EXPECT_TRUE(intern.chkEnableLinkConnector->isChecked());
    EXPECT_FALSE(intern.chkEnableLinkConnector->isEnabled());
    intern.show();
    intern.OK_Click(); // nothing selected: stays open
    EXPECT_TRUE(intern.isVisible());
    intern.lstProtocolls->setCurrentItem(intern.lstProtocolls->topLevelItem(0));
    intern.OK_Click();
    EXPECT_EQ(intern.m_ChannelProtocoll, QStringLiteral("LVDS"));
}

// The property dialogs show values of the global project, so the project is changed first and a
// new dialog is built for each state.
TEST_F(DeviceDialogsTest, PropertyDialogs) {
    frmTargetSystemProperties system;
    EXPECT_EQ(system.pictureKey(), QStringLiteral("VD30"));
    EXPECT_EQ(system.labTitle->text(), QStringLiteral("VD30 Box PC"));
    EXPECT_EQ(system.labVersion->text(), QStringLiteral("1.7"));
    EXPECT_EQ(system.labDescription->text(),
              QStringLiteral("VD30 box PC with attached display units"));
    // A family number without a picture gives the key ERROR rather than an empty one.
    EXPECT_EQ(frmTargetSystemProperties::PictureKey(8), QStringLiteral("ERROR"));
    shot(system, "editor-targetsystem-properties.png");

    editor::udtProject& project = editorState().gudtProject;
    // The arrays are indexed by connector number, so entry 2 belongs to the dialog built with 2.
    project.Data.strLinkConnector[2] = QStringLiteral("CVLINK");
    project.Data.lngMaxDevicesAtLinkConnector[2] = 8;
    frmPropertiesDialogLinkConnector connector(2);
    EXPECT_EQ(connector.labTitle->text(), text(10609));
    EXPECT_EQ(connector.labInterface->text(), text(10828));
    EXPECT_EQ(connector.labMaxDevices->text(), QStringLiteral("8"));
    shot(connector, "editor-linkconnector-properties.png");
    // A maximum of 0 hides the value together with its caption instead of showing a zero. The
    // interface name set in the next line is shown as it stands, in place of the text 10828 seen
    // before.
    project.Data.lngMaxDevicesAtLinkConnector[2] = 0;
    project.Settings.strLinkInterface[2] = QStringLiteral("ZUK");
    frmPropertiesDialogLinkConnector noMax(2);
    // A child widget of a hidden dialog never counts as visible, so without showing the dialog the
    // two checks below would pass in any case.
    noMax.show();
    EXPECT_FALSE(noMax.labMaxDevices->isVisible());
    EXPECT_FALSE(noMax.labMaxDevicesCaption->isVisible());
    EXPECT_EQ(noMax.labInterface->text(), QStringLiteral("ZUK"));
}

} // namespace
} // namespace tav::editordialogs
