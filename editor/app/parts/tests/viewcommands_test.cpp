// The View and Help commands of the assembled editor: zoom table, zoom box, fit commands, tool bar
// and dock toggles, device overviews, help and web pages, and the Options command.
#include "shelltestsupport.h"

#include <editorapp/editorparts.h>
#include <editorapp/viewcommands.h>
#include <editordialogs/frmoptions.h>
#include <editorshell/frmmain.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <model/clslanguage.h>
#include <platform/launcher.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>

namespace tav::editor::testing {
namespace {

QString Text(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// The fixture keeps one loaded but unshown main window per test. Tests that check isVisible() must
// call show() themselves, because a child of a hidden window is not visible whatever its own
// state. The helpers read the zoom back from different places, so a command that updates only some
// of them is noticed.
class ViewCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = std::make_unique<frmMain>(EditorParts());
        window->Load();
    }
    void TearDown() override {
        // The window is destroyed while the base fixture's environment still exists.
        window.reset();
        ShellTest::TearDown();
    }
    // Forces the command on before triggering it, as a disabled action would swallow the click and
    // a test expecting no change would pass for the wrong reason.
    void click(const char* key) {
        QAction* command = window->docking().command(QLatin1String(key));
        ASSERT_NE(command, nullptr) << key;
        command->setEnabled(true);
        command->trigger();
    }
    // Reads the factor from the channel's own control and not from the editor state, so it shows
    // whether a zoom change was passed on.
    std::int16_t channelZoom(int n) const {
        return ChannelWindow(*window, n)->ctlZukWinSystemCreator1()->ZoomFactor();
    }
    // Collects every checked level instead of stopping at the first. Comparing the result with a
    // one-entry list therefore also proves that the previous level was unchecked. Empty slots in
    // the array are skipped.
    QStringList checkedZoomLevels() const {
        QStringList checked;
        for (QAction* level : window->commands().m_objViewZoom) {
            if (level && level->isChecked()) {
                checked << level->objectName();
            }
        }
        return checked;
    }
    QStringList messages() {
        QStringList texts;
        for (const auto& asked : dialogs().asked()) {
            if (asked.kind == tav::dialogs::Asked::Kind::Message) {
                texts << asked.text;
            }
        }
        return texts;
    }
    std::unique_ptr<frmMain> window;
};

TEST_F(ViewCommandsTest, ZoomTable) {
    // Plus and minus move by 10 and stop at the ends: 190 becomes 200 and 200 stays, 20 becomes 10
    // and 10 stays. A fixed level ignores the start, so 30 goes straight to 150.
    const struct {
        int start;
        const char* command;
        int zoom;
    } cases[] = {{200, "ViewZoomPlus", 200}, {190, "ViewZoomPlus", 200}, {10, "ViewZoomMinus", 10},
                 {20, "ViewZoomMinus", 10},  {100, "ViewZoom100", 100},  {30, "ViewZoom150", 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + std::to_string(c.start));
        // Only the shared factor is set here; the menu, the zoom box and the channels still show
        // the previous case until the click brings them all to the new level.
        editorState().gintZoomFactor = static_cast<std::int16_t>(c.start);
        click(c.command);
        EXPECT_EQ(editorState().gintZoomFactor, c.zoom);
        EXPECT_EQ(checkedZoomLevels(), QStringList{QStringLiteral("ViewZoom%1").arg(c.zoom)});
        EXPECT_EQ(window->docking().zoomBox()->currentText(), QStringLiteral("%1%").arg(c.zoom));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(channelZoom(n), c.zoom) << "channel " << n;
        }
        EXPECT_EQ(window->GetGUIState(), -1);
    }
}

TEST_F(ViewCommandsTest, ZoomBoxTakesOnlyAChoiceFromItsList) {
    ZoomBox* box = window->docking().zoomBox();
    ASSERT_NE(box, nullptr);
    click("ViewZoom100");
    // A disabled box would ignore keys anyway, so it is enabled to show that the box itself turns
    // them away.
    box->setEnabled(true);
    // In an ordinary combo box these keys could select the 50% entry and then the one after it;
    // here the level has to stay at 100.
    QTest::keyClicks(box, QStringLiteral("50"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(editorState().gintZoomFactor, 100);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    const int entry = box->findText(QStringLiteral("70%"));
    ASSERT_GE(entry, 0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand to stand for a pick from the list.
    emit box->activated(entry);
    EXPECT_EQ(editorState().gintZoomFactor, 70);
    EXPECT_EQ(channelZoom(2), 70);
    EXPECT_EQ(checkedZoomLevels(), QStringList{QStringLiteral("ViewZoom70")});
}

TEST_F(ViewCommandsTest, FitWithoutAnActiveChannelTellsAndEnablesTheCommandsAgain) {
    for (DocumentWindow* document : window->docking().documents()) {
        // hide() is called directly because requestHide() asks handlers that may refuse.
        document->hide();
    }
    // Hiding the windows is not relied on to clear the active one, so the work area is told
    // explicitly that none is active.
    window->docking().workArea()->setActiveSubWindow(nullptr);
    ASSERT_EQ(window->docking().activeDocument(), nullptr);
    for (const char* key : {"ViewFitToPage", "ViewFitToWidth", "ViewFitToHeight"}) {
        click(key);
        // The early exit must undo the whole busy state. A skipped step would leave the window
        // locked, unpainted or under a wait cursor.
        EXPECT_EQ(window->GetGUIState(), -1) << key;
        EXPECT_TRUE(window->updatesEnabled()) << key;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << key;
    }
    // One message for each of the three commands, and no others.
    EXPECT_EQ(messages(), QStringList(3, Text(10667)));
}

TEST_F(ViewCommandsTest, DeviceOverviewShowsTheChannelsOfTheTargetSystem) {
    // The number of link connectors decides how many channels appear, and the command decides the
    // arrangement. For example, two connectors with the horizontal overview give two visible
    // documents in arrangement 5.
    const struct {
        int channels;
        const char* command;
        int arrangement;
        int shown;
    } cases[] = {{1, "ViewDeviceOverviewTabbed", 0, 1},
                 {2, "ViewDeviceOverviewHorizontal", 5, 2},
                 {3, "ViewDeviceOverviewVertical", 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        for (int n = 1; n <= 3; ++n) {
            // All channels start hidden, so the count below comes from the command alone and not
            // from the case before.
            window->gobjDocWindowSystemCreatorChannel(n)->hide();
        }
        editorState().gudtProject.Data.lngLinkConnectors = c.channels;
        click(c.command);
        int shown = 0;
        for (int n = 1; n <= 3; ++n) {
            // isVisibleTo() is used because the main window is not shown in this test, and
            // isVisible() would be false for every document.
            shown +=
                window->gobjDocWindowSystemCreatorChannel(n)->isVisibleTo(window.get()) ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(window->gobjDocWindowSystemCreatorChannel(1)->isVisibleTo(window.get()));
        EXPECT_EQ(window->docking().arrangement(), c.arrangement);
    }
}

TEST_F(ViewCommandsTest, ToolbarAndDockToggles) {
    // The visibility checks below need a shown main window.
    window->show();
    CommandObjects& c = window->commands();
    ASSERT_NE(c.m_objToolbarDraw, nullptr);
    // The command and its bar are both put in the on state first, so the first click has to switch
    // them off together.
    c.m_objViewToolbarDraw->setChecked(true);
    c.m_objToolbarDraw->show();
    click("ViewToolbarsDraw");
    EXPECT_FALSE(c.m_objViewToolbarDraw->isChecked());
    EXPECT_FALSE(c.m_objToolbarDraw->isVisible());
    click("ViewToolbarsDraw");
    EXPECT_TRUE(c.m_objViewToolbarDraw->isChecked());
    EXPECT_TRUE(c.m_objToolbarDraw->isVisible());
    // The user closing the bar unchecks its command.
    c.m_objToolbarDraw->hide();
    EXPECT_FALSE(c.m_objViewToolbarDraw->isChecked());

    QDockWidget* output = window->gobjDockWindowDebug();
    // Starts from the unchecked state, so the first click must show the output window and the
    // second hide it.
    c.m_objViewDebugWindowButton->setChecked(false);
    click("ViewDebugWindow");
    EXPECT_TRUE(c.m_objViewDebugWindowButton->isChecked());
    EXPECT_TRUE(output->isVisible());
    click("ViewDebugWindow");
    EXPECT_FALSE(c.m_objViewDebugWindowButton->isChecked());
    EXPECT_FALSE(output->isVisible());

    // While the keypad-port view is on, the tree is neither shown nor hidden.
    const bool tree = c.m_objViewHardwareTreeButton->isChecked();
    // Only the project flag is set; no channel is switched to the view. That flag alone must block
    // the toggle.
    editorState().gudtProject.Data.blnVextraPortView = kTrue;
    click("ViewHardwareTree");
    EXPECT_EQ(c.m_objViewHardwareTreeButton->isChecked(), tree);
    // The log covers the whole test, so this also shows that the toggles before it asked nothing.
    EXPECT_EQ(messages(), QStringList{Text(10707)});
}

TEST_F(ViewCommandsTest, TreeDockStaysWhileTheActiveChannelShowsItsKeypadPorts) {
    window->show();
    QDockWidget* tree = window->gobjDockWindowHardwareTree();
    window->docking().setDockWindowVisible(tree, true);
    window->gobjDocWindowSystemCreatorChannel(1)->activate();
    // Here the project flag is left alone and the view is turned on in the active channel's
    // control, which must be enough to keep the tree docked.
    ChannelWindow(*window, 1)->ctlZukWinSystemCreator1()->setShowVextraPort(true);
    // The hide is cancelled on its way through dockWindowHiding, so the call reports false and the
    // dock stays visible.
    EXPECT_FALSE(window->docking().setDockWindowVisible(tree, false));
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(messages(), QStringList{Text(10707)});
    ChannelWindow(*window, 1)->ctlZukWinSystemCreator1()->setShowVextraPort(false);
    // Once the channel leaves the view, the same call goes through.
    EXPECT_TRUE(window->docking().setDockWindowVisible(tree, false));
}

TEST_F(ViewCommandsTest, HelpAndWebPagesAsTheLauncherSawThem) {
    // The launcher is not passed to anything: while it exists it records the addresses that would
    // otherwise be opened, so it has to be created before the first click.
    tav::launcher::RecordingLauncher launcher;
    click("HelpHelp");
    OpenOnlineHelp(5000);
    // The size is asserted before the entries are used. They come in call order: the two help
    // pages first, then the product page and the home page.
    ASSERT_EQ(launcher.opened().size(), 2u);
    for (const QUrl& url : launcher.opened()) {
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_TRUE(url.path().contains(QLatin1String("/Help/TavoraENGLISH/")))
            << url.toString().toStdString();
    }
    // The order number contains a space and a slash. They must arrive as %20 and %2F, since a bare
    // slash would split the number into two path segments.
    EXPECT_EQ(OpenORVWebPage(QStringLiteral("6AV 123/4")), 0);
    click("HelpOrvInternet");
    ASSERT_EQ(launcher.opened().size(), 4u);
    // The fully encoded form is compared because the default text of a QUrl may show the space
    // decoded.
    EXPECT_EQ(launcher.opened()[2].toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.example.com/en/product/6AV%20123%2F4"));
    EXPECT_EQ(launcher.opened()[3].toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.example.com"));
}

TEST_F(ViewCommandsTest, GermanProductPage) {
    // An installation whose language is German: only its machine hive is read here.
    const fs::path root = home() / "german";
    std::string hive = readFile(fs::path(TAV_SOURCE_DATA_DIR) / "Registry" / "HKLM.reg");
    const std::string english = "\"Language\"=\"ENGLISH\"";
    // Without this check a changed registry file would make replace() throw on npos instead of
    // failing with a clear message.
    ASSERT_NE(hive.find(english), std::string::npos);
    hive.replace(hive.find(english), english.size(), "\"Language\"=\"German\"");
    writeFile(root / "Registry" / "HKLM.reg", hive);
    // The root changes after the window was loaded, so the page's language has to be looked up
    // when the page is opened. The result is the "de" path where the test above gets "en".
    setInstallationRoot(root);
    tav::launcher::RecordingLauncher launcher;
    EXPECT_EQ(OpenORVWebPage(QStringLiteral("X1")), 0);
    ASSERT_EQ(launcher.opened().size(), 1u);
    EXPECT_EQ(launcher.opened()[0].toString(),
              QStringLiteral("https://www.example.com/de/product/X1"));
}

TEST_F(ViewCommandsTest, OptionsCommandShowsTheDialogOverTheMainWindowWithLiveStyles) {
    QWidget* parent = nullptr;
    // The answer runs while the dialog is open. An assertion that fails in it leaves only the
    // lambda, but the parent then stays null and the check after the click fails as well.
    dialogs().answerDialog([&](QDialog& shown) {
        auto* options = qobject_cast<editordialogs::frmOptions*>(&shown);
        ASSERT_NE(options, nullptr);
        parent = options->parentWidget();
        const int office97 = options->cmbVisualStyleToolbar->findText("Microsoft Office97");
        options->cmbVisualStyleToolbar->setCurrentIndex(office97);
        // setCurrentIndex() does not emit activated as a user's pick would, so the click handler
        // is called by hand.
        options->cmbVisualStyleToolbar_Click(office97);
        // The dialog is rejected on purpose: the style is applied as soon as it is picked, and the
        // checks below expect it to remain after the dialog closes.
        shown.reject();
    });
    click("ExtrasOptionen");
    EXPECT_EQ(parent, window.get());
    EXPECT_EQ(window->docking().toolbarStyle(), 1);
    EXPECT_FALSE(window->docking().themeColors());
}

} // namespace
} // namespace tav::editor::testing
