/*
 * Drives a real main window through load, document activation, zoom, docking, status bar, close
 * and restart, and checks the commands, dock places, captions and stored user values that result.
 * A test replaces single steps by handing callbacks to the constructor in a MainWindowParts; they
 * must be set before Load, which already calls some of them. User values and layout files are
 * likewise written before the Load that reads them. Project data lives in the shared
 * editorState(), so tests change it there and then call the update under test. The last group also
 * saves pictures of the windows.
 */
#include "fakechannel.h"
#include "shelltestsupport.h"

#include <editorapp/editorparts.h>
#include <editorshell/frmmain.h>
#include <editorshell/frmsplash.h>
#include <editorshell/pictures.h>
#include <editorshell/usersettings.h>
#include <editorstate/tempfolder.h>
#include <model/clslanguage.h>
#include <platform/launcher.h>

#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

namespace tav::editor {
namespace {

namespace fs = std::filesystem;
using testing::FakeChannel;
constexpr const char* kPositions = "SOFTWARE\\ORVEL\\TAVORA\\WINDOWPOSITIONS";

// Looks the expected text up by its id, so the comparisons follow the language tables and not a
// fixed wording.
QString text(int id) {
    return tav::model::clsLanguage().LoadLanguageStringX(id);
}

class MainWindowTest : public testing::ShellTest {
protected:
    // The base fixture goes first. A failed assertion here makes the test framework skip the test
    // body, so no window is loaded without its settings.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(InitUserSettings(), 0);
    }
    // Parts whose project close counts its calls and answers `result`.
    static MainWindowParts closeAnswering(int& calls, std::int32_t result) {
        // The counter is captured by reference and has to outlive the window, while the result is
        // copied. In these tests 0 lets the window close, and 4 or 5 keeps it open.
        MainWindowParts parts;
        parts.closeProject = [&calls, result](frmMain&, std::int32_t) {
            ++calls;
            return result;
        };
        return parts;
    }
    // Takes the numbers in the stored unit, fifteen to a pixel, and writes them as text: a left of
    // 300 is read back as pixel 20.
    void storePosition(int left, int top, int width, int height, int state) {
        setUserValue(kPositions, "frmMainLeft", std::to_string(left));
        setUserValue(kPositions, "frmMainTop", std::to_string(top));
        setUserValue(kPositions, "frmMainWidth", std::to_string(width));
        setUserValue(kPositions, "frmMainHeight", std::to_string(height));
        setUserValue(kPositions, "frmMainState", std::to_string(state));
    }
};

TEST_F(MainWindowTest, LoadRunsItsStepsInOrder) {
    ASSERT_TRUE(CreateProjectTempFolder());
    const QString temp = *ProjectTempFolder();
    // Left in the folder before the load, so that its absence afterwards proves the folder was
    // emptied. The folder itself must survive, which the detect step checks.
    writeFile(QFile::encodeName(temp).toStdString() + "left-over.txt", "x");
    std::vector<std::string> steps;
    // The clipboard step receives no window, and its lambda is written before the window exists.
    // The pointer is filled after construction and before Load, the earliest moment the step may
    // use it.
    frmMain* self = nullptr;
    MainWindowParts parts;
    parts.clearClipboard = [&] {
        // Step 5 comes after step 4 disabled the commands and before step 8 enables New.
        EXPECT_FALSE(self->commands().m_objFileNewProject->isEnabled());
        // The zoom box is still empty here and holds its 20 entries by the time of the device
        // detection.
        EXPECT_EQ(self->docking().zoomBox()->count(), 0);
        steps.push_back("clipboard");
    };
    parts.detectDevices = [&](frmMain& window) {
        EXPECT_TRUE(window.commands().m_objFileNewProject->isEnabled());
        EXPECT_EQ(window.docking().zoomBox()->count(), 20);
        EXPECT_TRUE(QFileInfo(temp).isDir());
        // Set from inside the detection, so the status text checked after the load shows that the
        // status bar is refreshed after this step. With both flags set the CE name has to win.
        auto& connection = editorState().gudtProject.Connection;
        connection.blnHPXConnection = kTrue;
        connection.blnCEConnection = kTrue;
        connection.strCESystem = QStringLiteral("VD30 Box PC");
        steps.push_back("detect");
    };
    parts.chooseConnectedSystem = [&](frmMain&) { steps.push_back("choose"); };
    frmMain window(parts);
    self = &window;
    window.Load();

    // The exact list also proves that no step ran twice.
    EXPECT_EQ(steps, (std::vector<std::string>{"clipboard", "detect", "choose"}));
    EXPECT_EQ(window.windowTitle(), text(6002)) << "translated";
    EXPECT_EQ(window.docking().statusPanel(QStringLiteral("Panel_ConnectedSystem"))->text(),
              QStringLiteral("VD30 Box PC ") + text(10692));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("left-over.txt")));
    EXPECT_TRUE(window.commands().m_objHelpHelp->isEnabled());
    EXPECT_FALSE(window.commands().m_objFileSaveProject->isEnabled());
    EXPECT_FALSE(window.commands().m_objViewShowAllKeys->isEnabled()) << "option off";
    EXPECT_EQ(editorState().gintZoomFactor, 100);
    EXPECT_EQ(window.docking().zoomBox()->currentText(), QStringLiteral("100%"));
    // Documents are numbered from 1, and key, caption and tag carry the same number.
    for (int n = 1; n <= 3; ++n) {
        DocumentWindow* document = window.gobjDocWindowSystemCreatorChannel(n);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->key(), QStringLiteral("SYSTEMCREATOR%1").arg(n));
        EXPECT_EQ(document->caption(), QStringLiteral("Document%1").arg(n));
        EXPECT_EQ(document->tag(), n);
    }
    EXPECT_EQ(window.gobjDockWindowHardwareTree()->windowTitle(), text(10600));
    EXPECT_EQ(window.gobjDockWindowDebug()->windowTitle(), text(5850));
}

// Loads with the parts of the real editor and then activates a document, which must not enable the
// commands that the load left disabled.
TEST_F(MainWindowTest, AfterTheLoadNewOpenHelpAndRecentFilesStayUsable) {
    frmMain window(EditorParts());
    window.Load();
    window.show();
    QApplication::processEvents();
    window.gobjDocWindowSystemCreatorChannel(2)->activate();
    QApplication::processEvents();
    const CommandObjects& c = window.commands();
    for (QAction* action :
         {c.m_objFileNewProject, c.m_objFileOpenProject, c.m_objHelpHelp, c.m_objFileRecentFiles}) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    for (QAction* action : {c.m_objFileSaveProject, c.m_objInsertNewDisplayUnit,
                            c.m_objProjectBuildAll, c.m_objViewZoomPlus}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // With the commands enabled, activating a document applies the rules for its channel.
    window.SetGUIState(-1, -1, -1);
    // Raised after the call above, so that call could not have seen the count of 3. The overview
    // command has to come from the activation that follows.
    editorState().gudtProject.Data.lngLinkConnectors = 3;
    window.gobjDocWindowSystemCreatorChannel(3)->activate();
    EXPECT_TRUE(c.m_objViewDeviceOverviewTabbed->isEnabled());
}

// A value outside the range is replaced by 100, not moved to the nearest limit: 250 gives 100, not
// the upper end. Text without a number and an empty value give 100 as well, whereas a leading
// blank is accepted, so " 150" gives 150.
TEST_F(MainWindowTest, ZoomSettingsOutsideTheRangeGiveOneHundred) {
    struct Case {
        const char* stored;
        int zoom;
    };
    for (const Case c : {Case{" 150", 150}, Case{"0", 100}, Case{"250", 100}, Case{"x", 100},
                         Case{"", 100}, Case{"10", 10}}) {
        // Stored before the window of this round is built, because the load reads the setting.
        // Each case therefore gets a window of its own.
        setUserValue("SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS", "Zoomfactor", c.stored);
        frmMain window;
        window.Load();
        EXPECT_EQ(editorState().gintZoomFactor, c.zoom) << c.stored;
    }
}

// An empty value counts as off, and a leading blank before the 1 does not prevent it from counting
// as on.
TEST_F(MainWindowTest, ThemeColoursFollowTheUserOption) {
    for (const auto& [stored, on] : {std::pair{"1", true}, std::pair{"0", false},
                                     std::pair{"", false}, std::pair{" 1", true}}) {
        setUserValue("SOFTWARE\\ORVEL\\TAVORA\\OPTIONS", "UseThemeColors", stored);
        frmMain window;
        window.Load();
        EXPECT_EQ(window.docking().themeColors(), on) << stored;
    }
}

TEST_F(MainWindowTest, DockPlacingAndStates) {
    frmMain window;
    window.Load();
    window.show();
    DockingControl& docking = window.docking();
    QDockWidget* tree = window.gobjDockWindowHardwareTree();
    QDockWidget* output = window.gobjDockWindowDebug();
    // The tree is moved to the bottom first, so that the following placing with 0 has something to
    // change when it brings the tree back to the left.
    docking.placeDockWindow(tree, 3);
    EXPECT_EQ(window.dockWidgetArea(tree), Qt::BottomDockWidgetArea);
    docking.placeDockWindow(tree, 0);
    EXPECT_EQ(window.dockWidgetArea(tree), Qt::LeftDockWidgetArea);
    // Asked before any change: the load leaves the output window in state 0.
    EXPECT_EQ(docking.dockWindowState(output), 0);
    docking.setDockWindowState(output, 1);
    EXPECT_EQ(docking.dockWindowState(output), 1);
    docking.setDockWindowState(output, 2);
    EXPECT_EQ(docking.dockWindowState(output), 2);
    // Going back to state 0 from the hidden state 2 must also return the window to the bottom area
    // it was docked in before.
    docking.setDockWindowState(output, 0);
    EXPECT_EQ(docking.dockWindowState(output), 0);
    EXPECT_EQ(window.dockWidgetArea(output), Qt::BottomDockWidgetArea);
}

TEST_F(MainWindowTest, DocumentArrangementsAndTheWindowList) {
    frmMain window;
    window.Load();
    // Without a stored position the load maximises the window. That state is removed first so the
    // size given next can take effect.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    DockingControl& docking = window.docking();
    // Reads the geometry anew at each call, since every arrangement moves the documents.
    auto geometry = [&](int n) { return window.gobjDocWindowSystemCreatorChannel(n)->geometry(); };
    docking.arrange(4); // side by side
    for (int n = 2; n <= 3; ++n) {
        EXPECT_EQ(geometry(n).top(), geometry(1).top());
        EXPECT_EQ(geometry(n).height(), geometry(1).height());
        // QRect::right() is left + width - 1, so neighbours without a gap differ by one: a
        // document 300 wide at 0 has its right edge at 299, and the next starts at 300.
        EXPECT_EQ(geometry(n).left(), geometry(n - 1).right() + 1);
    }
    docking.arrange(5); // one above the other
    for (int n = 2; n <= 3; ++n) {
        EXPECT_EQ(geometry(n).left(), geometry(1).left());
        EXPECT_EQ(geometry(n).width(), geometry(1).width());
        // The same rule holds downwards, as QRect::bottom() is top + height - 1.
        EXPECT_EQ(geometry(n).top(), geometry(n - 1).bottom() + 1);
    }
    // The number 7 names no arrangement, so the 5 set before has to stay in force.
    docking.arrange(7);
    EXPECT_EQ(docking.arrangement(), 5) << "other numbers change nothing";
    docking.arrange(0);
    EXPECT_EQ(docking.workArea()->viewMode(), QMdiArea::TabbedView);

    // Hides the third document so the list can show that hidden documents are left out, then
    // activates the second so that a known entry carries the check mark.
    window.gobjDocWindowSystemCreatorChannel(3)->requestHide();
    window.gobjDocWindowSystemCreatorChannel(2)->activate();
    QMenu* menu = docking.menu(QStringLiteral("Window"));
    // The window list is brought up to date when the menu is about to show. Emitting the signal by
    // hand does this without opening the menu.
    emit menu->aboutToShow();
    QStringList listed;
    QString checked;
    bool afterAnchor = false;
    for (QAction* action : menu->actions()) {
        if (afterAnchor) {
            listed.append(action->text());
            if (action->isChecked()) {
                checked = action->text();
            }
        }
        // Updated at the end of the round, so the anchor itself is not listed. Whatever follows it
        // in the menu counts as a document entry.
        afterAnchor = afterAnchor || action->objectName() == QLatin1String("WindowList");
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Document1"), QStringLiteral("Document2")}));
    EXPECT_EQ(checked, QStringLiteral("Document2"));
}

// Checks what the load makes of each stored state. State 0 restores place and size, state 2
// maximises at the stored place, and state 1 maximises at the origin without using the stored
// place. With nothing stored the window is maximised too.
TEST_F(MainWindowTest, StoredWindowStates) {
    struct Case {
        int state; // -1: nothing stored
        bool maximised;
        QPoint pos;
        QSize size;
    };
    for (const Case c :
         {Case{0, false, QPoint(20, 30), QSize(600, 400)}, Case{1, true, QPoint(0, 0), QSize()},
          Case{2, true, QPoint(20, 30), QSize()}, Case{-1, true, QPoint(0, 0), QSize()}}) {
        if (c.state < 0) {
            // Removes the whole key, because the earlier rounds have already stored a position in
            // it.
            tav::registry::deleteKey(tav::registry::Hive::User, kPositions);
        } else {
            // At fifteen units to a pixel these are left 20, top 30, width 600 and height 400, the
            // figures the first row expects.
            storePosition(300, 450, 9000, 6000, c.state);
        }
        frmMain window;
        window.Load();
        EXPECT_EQ(window.windowState().testFlag(Qt::WindowMaximized), c.maximised) << c.state;
        // The size is compared just for the normal state, as a maximised window takes its size
        // from the screen. With nothing stored the place is not compared either.
        if (!c.maximised) {
            EXPECT_EQ(window.pos(), c.pos);
            EXPECT_EQ(window.size(), c.size);
        } else if (c.state >= 0) {
            EXPECT_EQ(window.pos(), c.pos) << c.state;
        }
    }
}

// The caption is the translated title alone while the project has no name; then " - " and the name
// are added, and a star once the project is modified. Changing the data does not suffice: the
// caption is checked after an explicit update.
TEST_F(MainWindowTest, CaptionShowsTheProjectAndItsChange) {
    frmMain window;
    window.Load();
    auto& data = editorState().gudtProject.Data;
    EXPECT_EQ(window.UpdateProjectNameInCaption(), 0);
    EXPECT_EQ(window.windowTitle(), text(6002));
    data.strProjectName = QStringLiteral("Plant");
    window.UpdateProjectNameInCaption();
    EXPECT_EQ(window.windowTitle(), text(6002) + QStringLiteral(" - Plant"));
    data.blnModified = kTrue;
    window.UpdateProjectNameInCaption();
    EXPECT_EQ(window.windowTitle(), text(6002) + QStringLiteral(" - Plant*"));
}

// When several connections are flagged, CE goes before local and local before HPX. A local
// connection has no name to show and shares text 5498 with the unconnected state, so the picture
// is what tells these two apart.
TEST_F(MainWindowTest, StatusBarPrecedence) {
    struct Case {
        const char* name;
        Flag ce, local, hpx;
        const char* shown; // "" for text 5498
        bool connected;
    };
    frmMain window;
    window.Load();
    auto& connection = editorState().gudtProject.Connection;
    // Both names stay filled in for all rows, so a wrong choice of connection shows up in the
    // text.
    connection.strCESystem = QStringLiteral("CE System");
    connection.strHPXSystem = QStringLiteral("HPX System");
    for (const Case c : {Case{"ce over all", kTrue, kTrue, kTrue, "CE System", true},
                         Case{"local over hpx (no name)", kFalse, kTrue, kTrue, "", true},
                         Case{"hpx", kFalse, kFalse, kTrue, "HPX System", true},
                         Case{"none", kFalse, kFalse, kFalse, "", false}}) {
        // The rows share one window and one connection record, so each row sets all three flags
        // and inherits nothing from the row before.
        connection.blnCEConnection = c.ce;
        connection.blnLocalSystem = c.local;
        connection.blnHPXConnection = c.hpx;
        window.UpdateStatusBar();
        StatusPanel* panel = window.docking().statusPanel(QStringLiteral("Panel_ConnectedSystem"));
        const QString expected =
            c.shown[0] == '\0' ? text(5498)
                               : QString::fromLatin1(c.shown) + QLatin1Char(' ') + text(10692);
        EXPECT_EQ(panel->text(), expected) << c.name;
        EXPECT_EQ(panel->picture(),
                  QLatin1String(c.connected ? kPictureConnected : kPictureNotConnected))
            << c.name;
    }
    StatusPanel* target = window.docking().statusPanel(QStringLiteral("Panel_TargetSystem"));
    // No target system has been set up to this point, so the panel shows its substitute text.
    EXPECT_EQ(target->text(), text(5499));
    editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("Tolex 14");
    window.UpdateStatusBar();
    EXPECT_EQ(target->text(), QStringLiteral("Tolex 14"));
}

TEST_F(MainWindowTest, CloseIsRefusedInOnlineModeAndInTheKeypadPortView) {
    int closes = 0;
    frmMain window(closeAnswering(closes, 0));
    window.Load();
    window.show();
    auto& data = editorState().gudtProject.Data;
    // Online mode refuses the close without asking or telling the user anything.
    data.blnOnLineMode = kTrue;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(dialogs().asked().empty()) << "silently";
    // Cleared before the second attempt, so that this refusal, which does show a message, can be
    // traced to the port view alone.
    data.blnOnLineMode = kFalse;
    data.blnVextraPortView = kTrue;
    EXPECT_FALSE(window.close());
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked()[0].text, text(10713));
    // Both refusals come before the project is asked to close, so the counter is still untouched.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, CancelAtTheSaveQuestionKeepsTheWindowWithThePositionSaved) {
    MainWindowParts parts;
    parts.closeProject = [](frmMain&, std::int32_t argument) {
        // The window's own close passes -1 to the project step.
        EXPECT_EQ(argument, -1);
        // A result other than 0 stops the close. The position has been stored by then, which the
        // last checks rely on.
        return 4;
    };
    frmMain window(parts);
    window.Load();
    // Leaves the maximised state of a first load, since otherwise neither the size nor the stored
    // state 0 would come out as expected.
    window.setWindowState(Qt::WindowNoState);
    window.show();
    window.move(40, 50);
    window.resize(700, 500);
    QApplication::processEvents();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(userValue(kPositions, "frmMainState"), "0");
    // Pixels are stored times fifteen: 700 becomes 10500 and the height of 500 becomes 7500.
    EXPECT_EQ(userValue(kPositions, "frmMainWidth"), std::to_string(700 * 15));
    EXPECT_EQ(userValue(kPositions, "frmMainHeight"), std::to_string(500 * 15));
}

TEST_F(MainWindowTest, AFailingPositionSaveStillAsksAboutTheProject) {
    int closes = 0;
    frmMain window(closeAnswering(closes, 5));
    window.Load();
    window.show();
    // Without the key the position cannot be stored.
    tav::registry::deleteKey(tav::registry::Hive::User, kPositions);
    EXPECT_FALSE(window.close());
    // The count of 1 shows that the failed save did not end the close early: the project was still
    // asked, and its answer of 5 is what kept the window open.
    EXPECT_EQ(closes, 1);
}

TEST_F(MainWindowTest, FileCloseClosesTheWindowAndSavesTheLayout) {
    int closes = 0;
    frmMain window(closeAnswering(closes, 0));
    window.Load();
    window.show();
    // Removed first, so a layout file found at the end must have been written by this close.
    fs::remove(userLayout());
    // The menu command has to take the same route as closing the window: ask the project once,
    // hide the window and save the layout.
    window.commands().m_objFileClose->trigger();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(fs::exists(userLayout()));
}

TEST_F(MainWindowTest, ClosingAToolbarIsReported) {
    frmMain window;
    window.Load();
    window.show();
    QApplication::processEvents();
    QStringList hidden;
    QObject::connect(&window.docking(), &DockingControl::toolbarHidden, &window,
                     [&](const QString& key) { hidden.append(key); });
    // This is Qt's own show and hide action of the toolbar, so the bar disappears as it does when
    // the user switches it off.
    window.commands().m_objToolbarZoom->toggleViewAction()->trigger();
    EXPECT_EQ(hidden, QStringList{QStringLiteral("ToolBar_Zoom")});
    // Minimising hides no bar on the user's behalf.
    window.showMinimized();
    QApplication::processEvents();
    // Still the one entry from before. If minimising were reported too, a listener would take the
    // bars for closed by the user.
    EXPECT_EQ(hidden.size(), 1);
}

// This window has no close step for projects. It must not close over an open project that nobody
// can close, but may do so once none is open.
TEST_F(MainWindowTest, AnOpenProjectWithoutTheCloseStepKeepsTheWindow) {
    frmMain window;
    window.Load();
    window.show();
    editorState().gudtProject.Data.blnProjectOpen = kTrue;
    EXPECT_FALSE(window.close());
    editorState().gudtProject.Data.blnProjectOpen = kFalse;
    EXPECT_TRUE(window.close());
}

TEST_F(MainWindowTest, AMovedDockAndAHiddenToolbarSurviveARestart) {
    {
        // The inner block destroys the first window before the second is built, so what the second
        // one shows can only come from what was stored at the close.
        frmMain window;
        window.Load();
        window.setWindowState(Qt::WindowNoState);
        window.show();
        QApplication::processEvents();
        // The output window is docked at the bottom after a plain load; the right side is a place
        // that only the restored layout can explain.
        window.addDockWidget(Qt::RightDockWidgetArea, window.gobjDockWindowDebug());
        // The bar and the check mark of its menu command are set separately, and both are checked
        // again after the restart.
        window.commands().m_objToolbarDraw->hide();
        window.commands().m_objViewToolbarDraw->setChecked(false);
        window.commands().m_objEditLockPosition->setChecked(true);
        window.docking().arrange(5);
        // The newest file goes to the top, so after the restart B is expected before A.
        window.docking().addRecentFile(QStringLiteral("/projects/A.tvp"));
        window.docking().addRecentFile(QStringLiteral("/projects/B.tvp"));
        QApplication::processEvents();
        // A refused close would save no layout and make the checks below meaningless, so the test
        // stops here in that case.
        ASSERT_TRUE(window.close());
    }
    frmMain window;
    window.Load();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.dockWidgetArea(window.gobjDockWindowDebug()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(window.commands().m_objToolbarDraw->isHidden());
    // A bar that was left alone has to come back visible, which rules out that the restore hides
    // bars in general.
    EXPECT_FALSE(window.commands().m_objToolbarStandard->isHidden());
    EXPECT_FALSE(window.commands().m_objViewToolbarDraw->isChecked());
    EXPECT_FALSE(window.commands().m_objEditLockPosition->isChecked())
        << "stored unchecked at close";
    EXPECT_EQ(window.docking().arrangement(), 5);
    EXPECT_EQ(window.docking().recentFiles(),
              (QStringList{QStringLiteral("/projects/B.tvp"), QStringLiteral("/projects/A.tvp")}));
}

TEST_F(MainWindowTest, ABrokenLayoutFileGivesTheBuiltInArrangement) {
    // Written before the load that reads it. The load has to fall back to tree on the left, output
    // at the bottom, visible bars and arrangement 0.
    writeFile(userLayout(), "this is no layout\n");
    frmMain window;
    window.Load();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.dockWidgetArea(window.gobjDockWindowHardwareTree()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(window.gobjDockWindowDebug()), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(window.commands().m_objToolbarZoom->isHidden());
    EXPECT_EQ(window.docking().arrangement(), 0);
}

TEST_F(MainWindowTest, RecentFilesKeepEightWithAListedPathMovedToTheTop) {
    frmMain window;
    window.Load();
    DockingControl& docking = window.docking();
    // Ten paths go in and eight stay, newest first: 10, 9, 8, 7, 6, 5, 4, 3.
    for (int i = 1; i <= 10; ++i) {
        docking.addRecentFile(QStringLiteral("/p/%1.tvp").arg(i));
    }
    // Moves 5 to the top, giving 5, 10, 9, 8, 7, 6, 4, 3. Had it been added a second time, 3 would
    // have dropped out and 4 would be last.
    docking.addRecentFile(QStringLiteral("/p/5.tvp"));
    const QStringList files = docking.recentFiles();
    ASSERT_EQ(files.size(), 8);
    EXPECT_EQ(files.first(), QStringLiteral("/p/5.tvp"));
    EXPECT_EQ(files.count(QStringLiteral("/p/5.tvp")), 1);
    EXPECT_EQ(files.last(), QStringLiteral("/p/3.tvp"));
}

TEST_F(MainWindowTest, ARecentFileOpensItsProject) {
    QStringList opened;
    MainWindowParts parts;
    parts.openProject = [&](frmMain&, const QString& path) { opened.append(path); };
    frmMain window(parts);
    window.Load();
    // The ampersand matters: Qt reads a single one in a menu text as the mark of a shortcut
    // letter, so the text must double it while the path stays as it is.
    window.docking().addRecentFile(QStringLiteral("/p/R&D.tvp"));
    QAction* entry = nullptr;
    for (QAction* action : window.docking().menu(QStringLiteral("File"))->actions()) {
        // The entry is found by the path in its data, because the visible text carries a number
        // and the doubled ampersand.
        if (action->data().toString() == QLatin1String("/p/R&D.tvp")) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("&1 /p/R&&D.tvp"));
    EXPECT_TRUE(entry->isEnabled()) << "the list is enabled after the load";
    window.SetGUIState(0, -1, -1);
    EXPECT_FALSE(entry->isEnabled()) << "and follows its command";
    // Entries follow the recent files command, so enabling that command makes the entry usable
    // again before it is triggered.
    window.commands().m_objFileRecentFiles->setEnabled(true);
    entry->trigger();
    // The project is opened with the plain path, not with the text of the menu entry.
    EXPECT_EQ(opened, QStringList{QStringLiteral("/p/R&D.tvp")});
}

// A standard combo box would move its selection on the arrow, Home and End keys and search for
// typed text. The zoom box has to ignore all of these.
TEST_F(MainWindowTest, TheZoomBoxTakesNoTypedKey) {
    frmMain window;
    window.Load();
    ZoomBox* box = window.docking().zoomBox();
    const int before = box->currentIndex();
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_5, Qt::Key_End, Qt::Key_Home}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("5"));
        // Sent straight to the box, so the test needs neither the keyboard focus nor a visible
        // window.
        QApplication::sendEvent(box, &press);
    }
    EXPECT_EQ(box->currentIndex(), before);
}

TEST_F(MainWindowTest, DocumentsAndDocksCanRefuseToHideAndNoDocumentMayBeActive) {
    frmMain window;
    window.Load();
    window.show();
    DockingControl& docking = window.docking();
    // Both handlers below capture this flag by reference, so clearing it later lets documents and
    // docks hide without connecting anything again.
    bool refuse = true;
    QObject::connect(&docking, &DockingControl::documentHiding, &window,
                     [&](DocumentWindow*, bool* cancel) { *cancel = refuse; });
    QObject::connect(&docking, &DockingControl::dockWindowHiding, &window,
                     [&](QDockWidget*, bool* cancel) { *cancel = refuse; });
    DocumentWindow* first = window.gobjDocWindowSystemCreatorChannel(1);
    // Closing a document and asking it to hide both have to respect the refusal.
    EXPECT_FALSE(first->close());
    EXPECT_FALSE(first->requestHide());
    EXPECT_FALSE(docking.setDockWindowVisible(window.gobjDockWindowDebug(), false));
    EXPECT_TRUE(window.gobjDockWindowDebug()->isVisible());
    refuse = false;
    EXPECT_TRUE(docking.setDockWindowVisible(window.gobjDockWindowDebug(), false));
    // State 2 is the hidden state of a dock window.
    EXPECT_EQ(docking.dockWindowState(window.gobjDockWindowDebug()), 2);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(window.gobjDocWindowSystemCreatorChannel(n)->requestHide());
    }
    // With the three documents hidden none is left to take over, so callers must expect a null
    // active document.
    EXPECT_EQ(docking.activeDocument(), nullptr);
}

TEST_F(MainWindowTest, ActivatingADocumentClearsTheUnitSelectionWhileTheTreeIsShown) {
    std::array<FakeChannel*, 3> channels{};
    std::vector<int> treeSelections;
    MainWindowParts parts;
    parts.createChannel = [&](int n) -> std::unique_ptr<ChannelView> {
        auto channel = std::make_unique<FakeChannel>();
        // The window side receives the channel, and the test keeps a plain pointer that is valid
        // only as long as that channel lives. Channels count from 1, the array from 0.
        channels[static_cast<std::size_t>(n - 1)] = channel.get();
        return channel;
    };
    parts.selectTreeChannel = [&](frmMain&, int n) { treeSelections.push_back(n); };
    frmMain window(parts);
    window.Load();
    window.show();
    // The checked button is what makes the tree count as shown, which is the condition for
    // clearing the selection.
    window.commands().m_objViewHardwareTreeButton->setChecked(true);
    channels[1]->selected = 3;
    window.docking().workArea()->setActiveSubWindow(window.gobjDocWindowSystemCreatorChannel(2));
    // Compares the last entry, since earlier activations, such as those during the load, may have
    // added their own.
    EXPECT_EQ(treeSelections.back(), 2);
    // A lower bound, because repeated activations may each ask the channel to deselect. What
    // counts is that the selection ends at -1.
    EXPECT_GE(channels[1]->deselects, 1);
    EXPECT_EQ(channels[1]->selected, -1);
}

TEST_F(MainWindowTest, OpenExplorerOpensTheProjectFolderAsAnAddress) {
    tav::launcher::RecordingLauncher launcher;
    frmMain window;
    window.Load();
    // Called directly while the project has no path: nothing may be opened.
    window.FileOpenExplorer();
    EXPECT_TRUE(launcher.opened().empty()) << "no project path";
    // Blanks and a semicolon in the name show that the folder travels as one address and is not
    // cut up as a command line.
    const fs::path folder = home() / "my projects; rm -rf x";
    fs::create_directories(folder);
    // The path names the project file, while the folder that holds it is what should open.
    editorState().gudtProject.Data.strProjectPath =
        QFile::decodeName((folder / "Plant.tvp").c_str());
    window.commands().m_objFileOpenExplorer->setEnabled(true);
    window.commands().m_objFileOpenExplorer->trigger();
    ASSERT_EQ(launcher.opened().size(), 1u);
    // Both sides are cleaned, so a trailing slash or a different separator does not matter.
    EXPECT_EQ(QDir::cleanPath(launcher.opened()[0].toLocalFile()),
              QDir::cleanPath(QFile::decodeName(folder.c_str())));
}

TEST_F(MainWindowTest, SplashFadesInAndHandsOverAtTheSixtyEighthTick) {
    int handOvers = 0;
    frmSplash splash([&] { ++handOvers; });
    std::vector<double> opacities;
    int ticks = 0;
    // The ticks are given by hand instead of by a timer. The limit of 200 ends the loop if the
    // hand-over never happens.
    while (handOvers == 0 && ticks < 200) {
        splash.tick();
        ++ticks;
        if (ticks <= 18) {
            opacities.push_back(splash.windowOpacity());
        }
    }
    EXPECT_EQ(ticks, 68);
    EXPECT_EQ(handOvers, 1);
    ASSERT_EQ(opacities.size(), 18u);
    for (std::size_t i = 0; i < opacities.size(); ++i) {
        // The opacity grows by 15 of 255 per tick, starting at 0: the second tick gives 15/255,
        // about 0.059, and the eighteenth 17 * 15 = 255, fully opaque. The tolerance leaves room
        // for rounding and stays well below one step.
        EXPECT_NEAR(opacities[i], static_cast<double>(i * 15) / 255.0, 0.01) << i;
    }
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    // One more tick after the hand-over must not call the callback again.
    splash.tick();
    EXPECT_EQ(handOvers, 1) << "once";
}

TEST_F(MainWindowTest, CommandPicturesByKey) {
    frmMain window;
    window.Load();
    for (const char* key :
         {kPictureLockedOn, kPictureLockedOff, kPictureConnected, kPictureNotConnected}) {
        EXPECT_FALSE(PictureByKey(QLatin1String(key)).isNull()) << key;
    }
    // Gives the command a picture first, so the next call has one to remove. An unknown key leaves
    // the command without an icon instead of keeping the former one.
    window.docking().setCommandPicture(QStringLiteral("EditLockPosition"),
                                       QLatin1String(kPictureLockedOn));
    EXPECT_FALSE(window.commands().m_objEditLockPosition->icon().isNull());
    window.docking().setCommandPicture(QStringLiteral("EditLockPosition"),
                                       QStringLiteral("no such picture"));
    EXPECT_TRUE(window.commands().m_objEditLockPosition->icon().isNull());
}

// The same fixture under another name, so the tests that save pictures form a suite that can be
// selected or left out by a filter.
class MainWindowScreenshot : public MainWindowTest {};

TEST_F(MainWindowScreenshot, CustomizeDialogShowsAndHidesToolbars) {
    frmMain window;
    window.Load();
    window.show();
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    // The answer is registered before the dialog is shown, because it has to act while the dialog
    // is open.
    dialogs().answerDialog([&](QDialog& dialog) {
        // Object names are matched exactly, including case: this key is written "Toolbar_Draw",
        // while the zoom bar's is "ToolBar_Zoom".
        auto* draw = dialog.findChild<QCheckBox*>(QStringLiteral("Toolbar_Draw"));
        ASSERT_NE(draw, nullptr);
        EXPECT_TRUE(draw->isChecked());
        EXPECT_EQ(draw->text(), text(5806));
        dialog.adjustSize();
        // Saved before the box is unchecked, so the picture shows the dialog as it opens.
        EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/editor-customize-toolbars.png")));
        draw->setChecked(false);
        dialog.accept();
    });
    window.docking().showCustomizeDialog(&window);
    EXPECT_TRUE(window.commands().m_objToolbarDraw->isHidden());
    EXPECT_FALSE(window.commands().m_objToolbarZoom->isHidden());
    // Cancel changes nothing.
    dialogs().answerDialog([](QDialog& dialog) {
        // The box is unchecked and the dialog rejected, so the zoom bar must stay visible: changes
        // are applied on accept, not on each click.
        dialog.findChild<QCheckBox*>(QStringLiteral("ToolBar_Zoom"))->setChecked(false);
        dialog.reject();
    });
    window.docking().showCustomizeDialog(&window);
    EXPECT_FALSE(window.commands().m_objToolbarZoom->isHidden());
}

TEST_F(MainWindowScreenshot, AfterStart) {
    frmMain window(EditorParts());
    window.Load();
    // Without this the window would stay maximised, and the size of the picture would depend on
    // the screen.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1180, 800);
    window.show();
    // Handling one event can post others, for layout and painting for instance, so several rounds
    // are run before the picture is taken.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    const QString file = folder + QStringLiteral("/editor-main-window.png");
    ASSERT_TRUE(window.grab().save(file));
    for (const char* name : {"File", "View", "Insert"}) {
        QMenu* menu = window.docking().menu(QLatin1String(name));
        // popup() returns at once, unlike exec(), so the open menu can be grabbed in the next
        // lines.
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->grab().save(
            folder + QStringLiteral("/editor-menu-%1.png").arg(QLatin1String(name))));
        menu->hide();
    }
    EXPECT_EQ(window.docking().documents().size(), 3);
    EXPECT_TRUE(window.gobjDockWindowHardwareTree()->isVisible());
    EXPECT_TRUE(window.gobjDockWindowDebug()->isVisible());
    EXPECT_TRUE(window.commands().m_objToolbarStandard->isVisible());
}

TEST_F(MainWindowScreenshot, SplashWindow) {
    frmSplash splash([] {});
    splash.Load();
    QApplication::processEvents();
    const auto* version = splash.findChild<QLabel*>(QStringLiteral("labVersion"));
    ASSERT_NE(version, nullptr);
    // Compares just the beginning, so the test holds for whatever number follows.
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Version ")));
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    const QImage picture = splash.grab().toImage();
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/editor-splash.png")));
    // The picture is drawn, not left blank: its corners and its middle differ.
    EXPECT_NE(picture.pixel(2, 2), picture.pixel(picture.width() / 2, picture.height() / 2));
    splash.close();
}

} // namespace
} // namespace tav::editor
