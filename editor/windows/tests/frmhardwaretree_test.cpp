// The hardware tree: nodes, keys, texts, icons and tags built from the project and the channel
// views, selection, and the menus' enable rules.
#include "screenshots.h"
#include "windowstestsupport.h"

#include <editorwindows/frmhardwaretree.h>
#include <model/clstargetsystem.h>

#include <QAction>
#include <QApplication>
#include <QTreeWidget>

namespace tav::editor::testing {
namespace {

// Each test gets its own main window and its own tree joined to it. The tree reads the shared
// project in editorState(), so a test changes the project first and then calls TreeView_Refresh()
// to see the effect.
class HardwareTreeTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        makeMain();
        main->resize(1600, 1000);
        main->show();
        tree = std::make_unique<frmHardwareTree>(hooks);
        tree->setMainWindow(main.get());
        editorState().gintZoomFactor = 100;
    }
    void TearDown() override {
        // The tree holds a pointer to the main window, so it goes before the base fixture takes
        // its parts down.
        tree.reset();
        WindowsTest::TearDown();
    }
    // The VD30 box PC with two channels: device, CPU board and protocols chosen.
    void twoChannelProject() {
        // This writes the project only; the nodes and the channel views follow at the next
        // refresh. The interface array is indexed by channel number, so its entries for the two
        // channels are 1 and 2.
        udtProject& p = editorState().gudtProject;
        p.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        p.Settings.strDeviceID = QStringLiteral("VD30-BOX2");
        p.Settings.strCPUBoardID = QStringLiteral("VD30-CPU-E");
        p.Settings.strLinkInterface[1] = QStringLiteral("ORV50DL");
        p.Settings.strLinkInterface[2] = QStringLiteral("ZUK");
        p.Data.lngLinkConnectors = 2;
    }
    QString iconOf(const QString& key) const {
        const QTreeWidgetItem* item = tree->node(key);
        // A missing node gives "?", which keeps it apart from a node whose icon key is empty.
        return item ? item->data(0, frmHardwareTree::IconKeyRole).toString() : QStringLiteral("?");
    }
    std::unique_ptr<frmHardwareTree> tree;
};

// The project is filled step by step, and each refresh may show one level more: nothing without a
// target system, the root with one, the CPU board once a device is chosen, and the channels once a
// CPU board is chosen too.
TEST_F(HardwareTreeTest, RootCpuBoardAndChannelsByWhatIsChosen) {
    tree->TreeView_Refresh();
    EXPECT_EQ(tree->TreeView()->topLevelItemCount(), 0); // no target system

    udtProject& p = editorState().gudtProject;
    p.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
    tree->TreeView_Refresh();
    // Several devices, none chosen: the root alone with the "F" icon.
    ASSERT_NE(tree->node(QStringLiteral("ROOT")), nullptr);
    EXPECT_EQ(tree->node(QStringLiteral("ROOT"))->childCount(), 0);
    EXPECT_EQ(iconOf(QStringLiteral("ROOT")), QStringLiteral("VD30F"));
    EXPECT_EQ(tree->node(QStringLiteral("ROOT"))->text(0),
              QStringLiteral("VD30 Box PC (") + text(10664) + QStringLiteral(")"));

    // A device but no CPU board: root and CPU board, no channels.
    p.Settings.strDeviceID = QStringLiteral("VD30-BOX2");
    tree->TreeView_Refresh();
    // The root loses its trailing F once the device is chosen, while the CPU board now carries one
    // because its own choice is still open.
    EXPECT_EQ(iconOf(QStringLiteral("ROOT")), QStringLiteral("VD30"));
    EXPECT_EQ(iconOf(QStringLiteral("CPUBOARD")), QStringLiteral("CPUBOARDF"));
    EXPECT_EQ(tree->node(QStringLiteral("CHANNEL1")), nullptr);

    twoChannelProject();
    tree->TreeView_Refresh();
    // The project stores VD30-CPU-E but the node shows VD30-CPU-E1, so the text in brackets is not
    // simply the stored ID.
    EXPECT_EQ(tree->node(QStringLiteral("CPUBOARD"))->text(0),
              text(10638) + QStringLiteral(" (VD30-CPU-E1)"));
    ASSERT_NE(tree->node(QStringLiteral("CHANNEL1")), nullptr);
    EXPECT_EQ(tree->node(QStringLiteral("CHANNEL1"))->parent(),
              tree->node(QStringLiteral("CPUBOARD")));
    EXPECT_EQ(tree->node(QStringLiteral("CHANNEL1"))->text(0),
              text(10608) + QStringLiteral(" (ORV50DL)"));
    EXPECT_EQ(iconOf(QStringLiteral("CHANNEL2")), QStringLiteral("CONNECTION"));
    // twoChannelProject() sets neither the connector nor the device limit; the refresh fills both
    // into the project and passes the connector on to the channel's view.
    EXPECT_EQ(p.Data.strLinkConnector[2], QStringLiteral("CVLINK"));
    EXPECT_EQ(p.Data.lngMaxDevicesAtLinkConnector[2], 8);
    EXPECT_EQ(control(2).LinkConnector(), QStringLiteral("CVLINK"));
    // The channel's document takes its caption from the node text, so the two have to change
    // together.
    EXPECT_EQ(main->gobjDocWindowSystemCreatorChannel(1)->caption(),
              tree->node(QStringLiteral("CHANNEL1"))->text(0));

    // Without multi-panel support the tree is a stand-alone one.
    p.Settings.strTargetSystem = QStringLiteral("BS1214 Operator Panel");
    tree->TreeView_Refresh();
    EXPECT_TRUE(tree->m_bStandAlone);
}

TEST_F(HardwareTreeTest, UnitNodesWithTheirKeysTextsAndTags) {
    twoChannelProject();
    tree->TreeView_Refresh();
    const QString tvd = sampleTvd("TX14-121-INT.tvd");
    // Channel 1 gets two plain units at addresses 1 and 2, then a third one with an option below;
    // channel 2 starts counting at address 1 again.
    addUnit(control(1), tvd);
    addUnit(control(1), tvd);
    std::int32_t address = 0;
    // The option file in the last argument is what gives this unit the extra node EXTUNIT3CH1
    // checked below.
    ASSERT_EQ(control(1).AddPanel(tvd, 100, -1, -1, address, true, 3, -1, 0, 0, 0, 0, 240, 120, 0,
                                  true, sampleTvd("EO-4K-KS.tvd")),
              0);
    addUnit(control(2), tvd);
    tree->TreeView_Refresh();
    // A node key is built from the kind, the unit's address and the channel, so DISPLAY2CH1 is the
    // unit with address 2 on channel 1.
    const QTreeWidgetItem* display = tree->node(QStringLiteral("DISPLAY2CH1"));
    ASSERT_NE(display, nullptr);
    const QString order = control(1).GetZukPanelViewerInfoByDeviceAddress(2).PanelType;
    EXPECT_EQ(display->text(0), order + QStringLiteral(" (2/1)"));
    // The tag holds the bare address, so code that has a node need not take its key apart.
    EXPECT_EQ(display->data(0, frmHardwareTree::TagRole).toInt(), 2);
    // The second number in the brackets is not the channel: channel 2 shows 8, the same value the
    // first test reads from lngMaxDevicesAtLinkConnector[2].
    EXPECT_EQ(tree->node(QStringLiteral("DISPLAY1CH2"))->text(0), order + QStringLiteral(" (1/8)"));
    // The option node carries the unit's address, below the unit.
    const QTreeWidgetItem* option = tree->node(QStringLiteral("EXTUNIT3CH1"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->parent(), tree->node(QStringLiteral("DISPLAY3CH1")));
    EXPECT_EQ(option->data(0, frmHardwareTree::TagRole).toInt(), 3);
    EXPECT_EQ(option->data(0, frmHardwareTree::IconKeyRole).toString(),
              QStringLiteral("EXTENSIONUNIT"));
}

TEST_F(HardwareTreeTest, SelectionMenusAndTheKeypadPortView) {
    twoChannelProject();
    addUnit(control(1), sampleTvd("TX14-121-INT.tvd"));
    tree->TreeView_Refresh();
    EXPECT_EQ(tree->SelectedNode(QStringLiteral("DISPLAY1CH1")), 0);
    EXPECT_EQ(tree->TreeView()->currentItem(), tree->node(QStringLiteral("DISPLAY1CH1")));
    // An unknown key returns 1 and leaves the current node alone; here only the letter case
    // differs.
    EXPECT_EQ(tree->SelectedNode(QStringLiteral("display1ch1")), 1); // keys compare exactly
    EXPECT_EQ(tree->TreeView()->currentItem(), tree->node(QStringLiteral("DISPLAY1CH1")));
    editorState().gudtProject.Data.blnVextraPortView = kTrue;
    // While the port view is on, SelectedNode() returns 0 yet the current node stays, so a result
    // of 0 does not prove that the selection moved.
    EXPECT_EQ(tree->SelectedNode(QStringLiteral("ROOT")), 0);
    EXPECT_EQ(tree->TreeView()->currentItem(), tree->node(QStringLiteral("DISPLAY1CH1")));
    editorState().gudtProject.Data.blnVextraPortView = kFalse;

    // A left click on a unit selects it in its channel.
    tree->NodeClicked(tree->node(QStringLiteral("DISPLAY1CH1")), Qt::LeftButton);
    EXPECT_EQ(main->docking().activeDocument(), main->gobjDocWindowSystemCreatorChannel(1));
    EXPECT_EQ(control(1).ActualSelectedDeviceAddress(), 1);

    // Right click on channel 2 shows channel 2's menu only.
    QMenu* shown = nullptr;
    // The last argument receives the menu that belongs to the node, which lets the test compare
    // menus by address.
    tree->NodeClicked(tree->node(QStringLiteral("CHANNEL2")), Qt::RightButton, &shown);
    EXPECT_EQ(shown, &tree->MNU_POPUP_CHANNEL(2));
    // The add actions are indexed from 0 and the channel menus from 1, so entry 1 here belongs to
    // channel 2 and entry 0 below to channel 1.
    EXPECT_TRUE(tree->MNU_POPUP_ADDDISPLAY[1]->isEnabled());
    editorState().gudtProject.Settings.strLinkInterface[1] = QStringLiteral("DVI");
    // The new interface reaches the action through this call; changing the project alone would
    // leave the menu as it was.
    tree->EnableChannelMenu(1);
    EXPECT_FALSE(tree->MNU_POPUP_ADDDISPLAY[0]->isEnabled());

    // The display menu: lock only with a lock time; delete on a BSLINK channel refused.
    tree->NodeClicked(tree->node(QStringLiteral("DISPLAY1CH1")), Qt::RightButton, &shown);
    EXPECT_EQ(shown, &tree->MNU_POPUP_DISPLAY());
    EXPECT_FALSE(tree->MNU_POPUP_DISPLAY_LOCK->isEnabled());
    EXPECT_TRUE(tree->MNU_POPUP_DISPLAY_DELETE->isEnabled());
    // The expected state is read from the unit itself, so the check holds whether or not the
    // sample file brings legend strips.
    EXPECT_EQ(tree->MNU_POPUP_DISPLAY_LEGENDSTRIPS->isEnabled(),
              !control(1).GetZukPanelViewerInfoByDeviceAddress(1).LegendStrips.isEmpty());
    // Two rules change before a single menu update: the lock time turns the lock on, and the
    // BSLINK connector turns delete and cut off.
    editorState().gudtProject.Settings.lngPanelLockTime = 100;
    control(1).setLinkConnector(QStringLiteral("BSLINK"));
    tree->EnableDisplayMenu(tree->node(QStringLiteral("DISPLAY1CH1")));
    EXPECT_TRUE(tree->MNU_POPUP_DISPLAY_LOCK->isEnabled());
    EXPECT_FALSE(tree->MNU_POPUP_DISPLAY_DELETE->isEnabled());
    EXPECT_FALSE(tree->MNU_POPUP_DISPLAY_CUT->isEnabled());

    // The record is emptied so that it holds just what the two triggers below cause.
    calls.clear();
    tree->MNU_POPUP_DISPLAY_LOCK->trigger();
    tree->MNU_POPUP_DISPLAY_DELETE->trigger();
    // The refused delete does nothing.
    EXPECT_EQ(calls, QStringList({QStringLiteral("DefineLockedPanels(1)")}));
}

TEST_F(HardwareTreeTest, ADeviceChangeAnsweredYesRemovesEveryUnit) {
    twoChannelProject();
    addUnit(control(1), sampleTvd("TX14-121-INT.tvd"));
    addUnit(control(2), sampleTvd("TX14-121-INT.tvd"));
    HardwareTreeDialogs dialogs;
    QString offered;
    // The replacement dialog notes the device it was opened with and answers through m_DeviceID,
    // as the tree expects. An emptied m_DeviceID means cancel, which the last part of the test
    // uses.
    dialogs.OrderNumber = [&offered](frmHardwareTree& t, QWidget*, const QString& device) {
        offered = device;
        t.m_DeviceID = QStringLiteral("VD30-BOX3");
    };
    tree->setDialogs(dialogs);
    tree->TreeView_Refresh();
    EXPECT_TRUE(tree->MNU_POPUP_ORDERNUMBER->isEnabled());

    // The local variable dialogs hides the fixture's member of the same name, hence this->. The
    // answer has to be queued before ChooseDevice(), which asks its question during the call.
    this->dialogs().answerMessage(tav::dialogs::Button::No);
    tree->ChooseDevice();
    EXPECT_EQ(offered, QStringLiteral("VD30-BOX2"));
    EXPECT_EQ(editorState().gudtProject.Settings.strDeviceID, QStringLiteral("VD30-BOX2"));
    // After No, the project and its units are untouched although the dialog had already put a new
    // ID into m_DeviceID.
    EXPECT_EQ(control(1).Panels(), 1);

    this->dialogs().answerMessage(tav::dialogs::Button::Yes);
    tree->ChooseDevice();
    EXPECT_EQ(this->dialogs().asked().back().text, text(10650));
    const udtProject& p = editorState().gudtProject;
    EXPECT_EQ(p.Settings.strDeviceID, QStringLiteral("VD30-BOX3"));
    // The connector count went from 2 to 3 with the new device, so it is derived from the device
    // and not kept from the old one.
    EXPECT_EQ(p.Data.lngLinkConnectors, 3);
    EXPECT_EQ(control(1).Panels(), 0);
    EXPECT_EQ(control(2).Panels(), 0);
    // CPU board and interfaces are emptied along with the units, which puts the project back to
    // the stage where a device is chosen and the rest is open.
    EXPECT_TRUE(p.Settings.strCPUBoardID.isEmpty());
    EXPECT_TRUE(p.Settings.strLinkInterface[1].isEmpty());
    // Cancel in the dialog keeps everything.
    dialogs.OrderNumber = [](frmHardwareTree& t, QWidget*, const QString&) {
        t.m_DeviceID.clear();
    };
    tree->setDialogs(dialogs);
    tree->ChooseDevice();
    EXPECT_EQ(p.Settings.strDeviceID, QStringLiteral("VD30-BOX3"));
}

TEST_F(HardwareTreeTest, TheBuiltInUnitIsAddedOnce) {
    udtProject& p = editorState().gudtProject;
    p.Settings.strTargetSystem = QStringLiteral("Tolex 14");
    p.Settings.strDeviceID = QStringLiteral("TX14-121");
    p.Settings.strCPUBoardID = QStringLiteral("TX14-CPU-ATOM");
    p.Settings.strLinkInterface[1] = QStringLiteral("LVDS");
    p.Data.lngLinkConnectors = 1;
    // The flag blnFixedPanel is worked out from the target system and the choices above, so these
    // must be in the project before this call.
    ASSERT_EQ(UpdateFixedPanel(editorState(), tav::model::clsTargetSystem()), 0);
    ASSERT_EQ(p.Data.blnFixedPanel, kTrue);
    tree->TreeView_Refresh();
    ASSERT_NE(tree->node(QStringLiteral("CHANNEL1")), nullptr);
    // Refresh and click together leave exactly one unit on the channel, although the test itself
    // adds none.
    tree->NodeClicked(tree->node(QStringLiteral("CHANNEL1")), Qt::LeftButton);
    ASSERT_EQ(control(1).Panels(), 1);
    EXPECT_FALSE(control(1).GetZukPanelViewerInfoByDeviceAddress(1).bDeleteable);
    // A result of 2 reports that the unit is already there, and the count stays at 1; this is what
    // keeps repeated clicks on the channel from adding it again.
    EXPECT_EQ(tree->InsertFixedPanel(), 2);
    EXPECT_EQ(control(1).Panels(), 1);
    // The built-in unit cannot be deleted or cut from the tree.
    tree->TreeView_Refresh();
    tree->EnableDisplayMenu(tree->node(QStringLiteral("DISPLAY1CH1")));
    EXPECT_FALSE(tree->MNU_POPUP_DISPLAY_DELETE->isEnabled());
}

TEST_F(HardwareTreeTest, KeywordTexts) {
    // Keywords are found whatever their letter case, unlike node keys. An unknown connector gives
    // an empty text, whereas an unknown interface below gives an error text.
    EXPECT_EQ(frmHardwareTree::LinkConnectorDescrKeyWord2DescrStr(QStringLiteral("cvlink")),
              text(10609));
    EXPECT_EQ(frmHardwareTree::LinkConnectorDescrKeyWord2DescrStr(QStringLiteral("X")), QString());
    EXPECT_EQ(frmHardwareTree::LinkInterfaceKeyWord2DescrStr(QStringLiteral("disabled")),
              text(10911));
    // An interface name that is known but has no text of its own comes back unchanged.
    EXPECT_EQ(frmHardwareTree::LinkInterfaceKeyWord2DescrStr(QStringLiteral("ZUK")),
              QStringLiteral("ZUK"));
    EXPECT_EQ(frmHardwareTree::LinkInterfaceKeyWord2DescrStr(QStringLiteral("FOO")),
              QStringLiteral("Error Link Interface unknown"));
    // Families 21 and 25 share this icon, and 8 is a gap in the family table.
    EXPECT_EQ(frmHardwareTree::FamilyIconKey(25), QStringLiteral("VD60"));
    EXPECT_EQ(frmHardwareTree::FamilyIconKey(8), QString());
}

TEST_F(HardwareTreeTest, ScreenshotOfATwoChannelProject) {
    twoChannelProject();
    const QString cv4 = sampleTvd("CV4-121-32K.tvd");
    std::int32_t m = 0;
    ASSERT_EQ(control(1).AddPanel(cv4, 100, 0, 0, m, true, 1, -1, 0, 0, 0, 0, 240, 120, 0, true),
              0);
    std::int32_t e = 0;
    // This call takes m from the one before it, so the main unit has to be added first and its
    // extension second.
    ASSERT_EQ(control(1).AddPanel(sampleTvd("EU-16K-L.tvd"), 100, 900, 0, e, true, 2, 0, m, 0, 0, 0,
                                  240, 120, 0, true),
              0);
    std::int32_t o = 0;
    ASSERT_EQ(control(2).AddPanel(sampleTvd("TX14-121-INT.tvd"), 100, -1, -1, o, true, 3, -1, 0, 0,
                                  0, 0, 240, 120, 0, true, sampleTvd("EO-4K-KS.tvd")),
              0);
    tree->TreeView_Refresh();
    // An attached extension unit appears under the same EXTUNIT key form as an option, here with
    // address 2.
    ASSERT_NE(tree->node(QStringLiteral("EXTUNIT2CH1")), nullptr);
    tree->resize(320, 260);
    tree->show();
    tree->SelectedNode(QStringLiteral("DISPLAY1CH1"));
    // Pending layout and paint events are worked off before the tree is grabbed.
    QApplication::processEvents();
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    // The test checks that the picture could be saved; what it shows is left to the eye.
    EXPECT_TRUE(tree->grab().save(folder + QStringLiteral("/hardwaretree.png")));
}

} // namespace
} // namespace tav::editor::testing
