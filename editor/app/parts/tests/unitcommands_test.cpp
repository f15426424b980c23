// The hardware tree and the display unit commands in the assembled editor.
#include "shelltestsupport.h"

#include <editorapp/editorparts.h>
#include <editorshell/frmmain.h>
#include <editorwindows/frmhardwaretree.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <systemview/ctltavsystemcreator.h>

#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace tav::editor::testing {
namespace {

// The fixture shows the main window and fills in an open project by hand, so the hardware tree and
// channel commands have something to work on without a project file being read. The helpers reach
// the hosted forms through the window's docks and documents, which means they work only between
// SetUp and TearDown.
class UnitCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = std::make_unique<frmMain>(EditorParts());
        window->Load();
        window->resize(1280, 800);
        window->show();
        udtProject& p = editorState().gudtProject;
        // The project fields are written straight into the shared editor state after Load, so
        // nothing on screen has followed them yet. A test that needs tree nodes has to call
        // TreeView_Refresh first.
        p.Data.blnProjectOpen = kTrue;
        p.Data.strProjectName = QStringLiteral("Plant");
        p.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        p.Settings.strDeviceID = QStringLiteral("VD30-BOX2");
        p.Settings.strCPUBoardID = QStringLiteral("VD30-CPU-E");
        p.Settings.strLinkInterface[1] = QStringLiteral("ORV50DL");
        p.Settings.strLinkInterface[2] = QStringLiteral("ZUK");
        p.Settings.lngHPXEnabled = 1;
        // The project uses two link connectors, yet the window still has three channel documents,
        // which is why the loops in the tests run from 1 to 3.
        p.Data.lngLinkConnectors = 2;
        editorState().gintZoomFactor = 100;
    }
    void TearDown() override {
        // The window goes first because it was built on top of what the base fixture set up.
        window.reset();
        ShellTest::TearDown();
    }
    // Gives nullptr when the dock hosts some other widget, so the tree test asserts on it before
    // using it.
    frmHardwareTree* tree() const {
        return qobject_cast<frmHardwareTree*>(window->gobjDockWindowHardwareTree()->widget());
    }
    // Channels are numbered from 1. The result is dereferenced unchecked, so n has to name an
    // existing channel.
    tav::systemview::ctlTAVSystemCreator& control(int n) {
        return *ChannelWindow(*window, n)->ctlZukWinSystemCreator1();
    }
    // Enabling the command by force keeps the test independent of the window's own enabling rules,
    // since trigger() does nothing on a disabled action. Only the clicked command is touched; the
    // state of the others still comes from the editor.
    void click(const char* key) {
        QAction* command = window->docking().command(QLatin1String(key));
        ASSERT_NE(command, nullptr) << key;
        command->setEnabled(true);
        command->trigger();
    }
    std::unique_ptr<frmMain> window;
};

TEST_F(UnitCommandsTest, TheTreeIsDockedAndTheKeypadPortViewRunsFromItsCommand) {
    ASSERT_NE(tree(), nullptr);
    tree()->TreeView_Refresh();
    ASSERT_NE(tree()->node(QStringLiteral("CHANNEL1")), nullptr);
    // Places three units of the same type on channel 1. The calls differ only in the i * 450
    // argument, which gives 0, 450 and 900, so the units do not share a position.
    for (int i = 0; i < 3; ++i) {
        std::int32_t address = 0;
        ASSERT_EQ(control(1).AddPanel(
                      QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/TX14-121-INT.tvd"),
                      50, i * 450, 40, address, true, 1, 0, 0, 0, 0, 0, 240, 120, 0, true),
                  0);
    }
    editorState().gintZoomFactor = 50;
    // A left click on a channel's node has to bring that channel's document to the front.
    tree()->NodeClicked(tree()->node(QStringLiteral("CHANNEL1")), Qt::LeftButton);
    EXPECT_EQ(window->docking().activeDocument(), window->gobjDocWindowSystemCreatorChannel(1));
    // The units were added directly to the control, so the tree is refreshed before their nodes
    // are looked up. Finding the node of the third one shows that the whole row arrived.
    tree()->TreeView_Refresh();
    EXPECT_NE(tree()->node(QStringLiteral("DISPLAY3CH1")), nullptr);

    window->commands().m_objViewHardwareTreeButton->setChecked(true); // the tree is shown
    click("ViewVextraport");
    ASSERT_EQ(editorState().gudtProject.Data.blnVextraPortView, kTrue);
    EXPECT_TRUE(control(1).ShowVextraPort());
    // The tree is locked for as long as the keypad port view is on, and the second click below has
    // to release it again.
    EXPECT_FALSE(tree()->isEnabled());
    // The other channels' tabs are gone with their documents.
    const auto* tabs = window->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    // Pending layout and paint events are handled first, so the picture shows the switched view.
    QApplication::processEvents();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/editor-keypad-port-view.png")));

    click("ViewVextraport");
    EXPECT_EQ(editorState().gudtProject.Data.blnVextraPortView, kFalse);
    EXPECT_TRUE(tree()->isEnabled());
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByDeviceAddress(2).PanelLockGroup, 65533);
}

// Only channel 1 is active, yet the lock has to reach all three channels.
TEST_F(UnitCommandsTest, PositionLockTogglesEveryChannelAndTheAlignCommands) {
    window->gobjDocWindowSystemCreatorChannel(1)->activate();
    click("EditLockPosition");
    EXPECT_TRUE(window->commands().m_objEditLockPosition->isChecked());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(control(n).PositionLocked()) << n;
    }
    // click() enabled only the lock command itself, so this state comes from the editor's reaction
    // to the lock.
    EXPECT_FALSE(window->commands().m_objEditAlignTop->isEnabled());
    click("EditLockPosition");
    EXPECT_FALSE(window->commands().m_objEditLockPosition->isChecked());
    // Channel 2 was not the active one, so it shows that unlocking also goes beyond the active
    // document.
    EXPECT_FALSE(control(2).PositionLocked());
    EXPECT_TRUE(window->commands().m_objEditAlignTop->isEnabled());
}

TEST_F(UnitCommandsTest, MagnifierAndMarksOfAllKeys) {
    // No active channel: the no-channel message and the command stays unchecked.
    for (int n = 1; n <= 3; ++n) {
        window->gobjDocWindowSystemCreatorChannel(n)->requestHide();
    }
    // requestHide() can be cancelled by a documentHiding handler, so the no-channel case is
    // checked only when no document is active after the loop.
    if (window->docking().activeDocument() == nullptr) {
        click("ViewMagnifier");
        EXPECT_FALSE(window->commands().m_objViewMagnifier->isChecked());
        ASSERT_FALSE(dialogs().asked().empty());
        EXPECT_EQ(dialogs().asked().back().text,
                  tav::model::clsLanguage().LoadLanguageStringX(10667));
    }
    // The magnifier belongs to the active channel, so activating channel 2 decides which control
    // the command switches.
    window->gobjDocWindowSystemCreatorChannel(2)->activate();
    click("ViewMagnifier");
    EXPECT_TRUE(window->commands().m_objViewMagnifier->isChecked());
    EXPECT_TRUE(control(2).MagnifierActive());
    click("ViewMagnifier");
    EXPECT_FALSE(window->commands().m_objViewMagnifier->isChecked());
    EXPECT_FALSE(control(2).MagnifierActive());

    // The user's options, as the start-up makes them.
    const tav::model::clsRegistry registry;
    registry.CopyRegTree(
        tav::model::HKEY_LOCAL_MACHINE, QString::fromLatin1(tav::model::clsRegistry::KeyOptions),
        tav::model::HKEY_CURRENT_USER, QString::fromLatin1(tav::model::clsRegistry::KeyOptions));
    // The state is read before the click because the expected value is its opposite: an unchecked
    // command must leave true in the stored option. A fresh registry object reads it back, so the
    // value must have been written and not just shown.
    const bool before = window->commands().m_objViewShowAllKeys->isChecked();
    click("ViewShowAllKeys");
    EXPECT_EQ(
        tav::model::clsRegistry().LoadTavoraUserSpecificOption(tav::model::enumShowXPermanent),
        !before);
}

} // namespace
} // namespace tav::editor::testing
