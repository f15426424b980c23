// Every command, menu, tool bar and status panel as the window's design has it: caption text,
// shortcut and place in its bars, checked against the built main window.
#include "shelltestsupport.h"

#include <editorshell/commandtable.h>
#include <editorshell/frmmain.h>
#include <editorshell/usersettings.h>
#include <model/clslanguage.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

namespace tav::editor {
namespace {

// One row per command outside the numbered zoom levels. The key is the name used for the lookup,
// and the menu and tool bar lists further down use the same names. An empty shortcut states that
// the command must have none.
struct Expected {
    const char* key;
    int textId; // 0: literal
    const char* literal;
    const char* shortcut;
};

// Written out from the window's design table.
const Expected kCommands[] = {
    {"FileNew", 113, "", "Ctrl+N"},
    {"FileOpenProject", 114, "", "Ctrl+O"},
    {"FileCloseProject", 150, "", ""},
    {"FileSaveProject", 136, "", "Ctrl+S"},
    {"FileSaveAsProject", 137, "", ""},
    {"FileSaveAsTemplate", 143, "", ""},
    {"FileOpenExplorer", 152, "", ""},
    {"MRUFileList1", 0, "(List of Recently Used Files)", ""},
    {"FileClose", 104, "", ""},
    {"EditAlignTop", 126, "", ""},
    {"EditCopy", 159, "", "Ctrl+C"},
    {"EditPaste", 160, "", "Ctrl+V"},
    {"EditCut", 161, "", "Ctrl+X"},
    {"EditFitTogether", 128, "", ""},
    {"EditAlignBottom", 127, "", ""},
    {"EditLockPosition", 129, "", ""},
    {"EditDeleteDisplayUnit", 139, "", ""},
    {"ViewMagnifier", 10769, "", ""},
    {"ViewZoomPlus", 130, "", ""},
    {"ViewZoomMinus", 131, "", ""},
    {"ViewZoom", 132, "", ""},
    {"ViewFitToPage", 147, "", ""},
    {"ViewFitToHeight", 148, "", ""},
    {"ViewFitToWidth", 149, "", ""},
    {"ViewOnlineMode", 124, "", ""},
    {"ViewVextraport", 125, "", "Ctrl+A"},
    {"ViewToolbarsCustomize", 146, "", ""},
    {"ViewToolbarsStandard", 5805, "", ""},
    {"ViewToolbarsDraw", 5806, "", ""},
    {"ViewToolbarsZoom", 5804, "", ""},
    {"ViewHardwareTree", 157, "", ""},
    {"ViewDebugWindow", 151, "", ""},
    {"ViewShowAllKeys", 141, "", ""},
    {"ViewDeviceOverviewTabbed", 10804, "", ""},
    {"ViewDeviceOverviewHorizontal", 10805, "", ""},
    {"ViewDeviceOverviewVertical", 10806, "", ""},
    {"InsertNewDisplayunit", 119, "", ""},
    {"DeviceExportLegendStrip", 10777, "", ""},
    {"DeviceDefineLockedDevices", 10776, "", ""},
    {"ProjectCreate", 121, "", ""},
    {"ProjectTransfer", 122, "", "Ctrl+F5"},
    {"ProjectSettings", 123, "", ""},
    {"ProjectSetup", 140, "", ""},
    {"ProjectExportEmptyFile", 10818, "", ""},
    {"ExtrasOptionen", 116, "", ""},
    {"ExtrasAddDisplayUnitToHardwarelibrary", 156, "", ""},
    {"ExtrasImportTargetSystemFile", 158, "", ""},
    {"HelpHelp", 105, "", ""},
    {"HelpOrvInternet", 133, "", ""},
    {"HelpAbout", 106, "", ""},
    {"cmbZoom", 10740, "", ""},
};

// An id of 0 selects the literal, as for the Help menu's "?"; otherwise the text comes from the
// same language source as the program's, so the tests hold for whichever language is loaded.
QString expectedCaption(int textId, const char* literal) {
    return textId != 0 ? tav::model::clsLanguage().LoadLanguageStringX(textId)
                       : QString::fromLatin1(literal);
}

// The entries of a menu or tool bar as keys, separators as "-".
QStringList entriesOf(const QList<QAction*>& actions) {
    QStringList keys;
    for (QAction* action : actions) {
        // Hidden actions are left out, so an entry that should show but is hidden makes the
        // comparison fail. The recent-files entry and the window list are exempt, because the
        // expected lists name them whether or not they are visible.
        if (!action->isVisible() && action->objectName() != QLatin1String("MRUFileList1") &&
            action->objectName() != QLatin1String(kWindowListKey)) {
            continue;
        }
        keys.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    }
    return keys;
}

// Splits at every single blank. The lists are built from adjacent string literals, so each piece
// but the last needs its trailing blank; without it two keys would join into one, and a doubled
// blank would add an empty entry.
QStringList split(const char* list) {
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

// Gives each test its own loaded main window, with user settings prepared beforehand as
// Startup::Main does it.
class CommandTableTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // m_window empty because the settings failed.
        ASSERT_EQ(InitUserSettings(), 0);
        m_window = std::make_unique<frmMain>();
        m_window->Load();
    }
    std::unique_ptr<frmMain> m_window;
};

// Checks in both directions: each row must be found in the window, and the count at the end shows
// that the window has no command the table lacks.
TEST_F(CommandTableTest, EveryCommandHasItsCaptionAndShortcut) {
    DockingControl& docking = m_window->docking();
    for (const Expected& e : kCommands) {
        QAction* action = docking.command(QLatin1String(e.key));
        ASSERT_NE(action, nullptr) << e.key;
        const QString caption = expectedCaption(e.textId, e.literal);
        // Without this check, a missing language text could pass unnoticed as an empty caption
        // matching an empty action text.
        EXPECT_FALSE(caption.isEmpty()) << e.key << ": text " << e.textId << " missing";
        EXPECT_EQ(action->text(), caption) << e.key;
        // An empty string makes an empty key sequence, so rows without a shortcut also fail if the
        // action has one.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.key;
    }
    // Covers the twenty levels 10, 20 and so on up to 200. Only %1 is replaced in the expected
    // text, and the last percent sign stays, giving "10%" for the first.
    for (int level = 10; level <= 200; level += 10) {
        QAction* action = docking.command(QStringLiteral("ViewZoom%1").arg(level));
        ASSERT_NE(action, nullptr) << level;
        EXPECT_EQ(action->text(), QStringLiteral("%1%").arg(level));
    }
    // Every command of the table is bound, and no command exists twice.
    const CommandObjects& c = m_window->commands();
    EXPECT_NE(c.m_objZoomCombo, nullptr);
    // Index 19 is the last of the twenty zoom levels, so this also shows that the binding reached
    // the end of that array.
    EXPECT_NE(c.m_objViewZoom[19], nullptr);
    EXPECT_NE(c.m_objPanelConnectedSystem, nullptr);
    EXPECT_NE(c.m_objToolbarZoom, nullptr);
    // The table has 51 rows, and with the 20 zoom levels the window must hold 71 commands. A new
    // command therefore needs a row here as well.
    EXPECT_EQ(docking.commandKeys().size(), std::size(kCommands) + 20);
    // removeDuplicates returns how many keys it took out, so 0 means they were all different.
    EXPECT_EQ(docking.commandKeys().removeDuplicates(), 0);
    EXPECT_TRUE(dialogs().asked().empty()) << "no missing command, no untranslated marker";
}

// Compares whole lists, so an added, missing or moved entry fails just like a wrong separator.
// Submenus appear in their parent's list under their own key and have a row of their own for their
// content.
TEST_F(CommandTableTest, MenusHoldTheirEntriesInOrder) {
    struct Bar {
        const char* key;
        int textId;
        const char* literal;
        const char* entries;
    };
    // ViewZoom, ViewToolbars and ViewDeviceOverview are submenus of View and so do not appear in
    // the menu bar list checked below. The zoom levels run downwards from 200 to 10.
    const Bar menus[] = {
        {"File", 108, "",
         "FileNew FileOpenProject FileCloseProject - FileSaveProject FileSaveAsProject "
         "FileSaveAsTemplate - FileOpenExplorer - MRUFileList1 - FileClose"},
        {"Edit", 107, "",
         "EditCut EditCopy EditPaste - EditAlignTop EditAlignBottom EditFitTogether - "
         "EditLockPosition"},
        {"View", 117, "",
         "ViewZoomPlus ViewZoomMinus ViewZoom ViewMagnifier ViewFitToHeight ViewFitToWidth "
         "ViewFitToPage - ViewVextraport ViewOnlineMode - ViewToolbars ViewDeviceOverview - "
         "ViewHardwareTree ViewDebugWindow ViewShowAllKeys"},
        {"ViewZoom", 132, "",
         "ViewZoom200 ViewZoom190 ViewZoom180 ViewZoom170 ViewZoom160 ViewZoom150 ViewZoom140 "
         "ViewZoom130 ViewZoom120 ViewZoom110 ViewZoom100 ViewZoom90 ViewZoom80 ViewZoom70 "
         "ViewZoom60 ViewZoom50 ViewZoom40 ViewZoom30 ViewZoom20 ViewZoom10"},
        {"ViewToolbars", 145, "",
         "ViewToolbarsStandard ViewToolbarsDraw ViewToolbarsZoom - ViewToolbarsCustomize"},
        {"ViewDeviceOverview", 10803, "",
         "ViewDeviceOverviewTabbed ViewDeviceOverviewHorizontal ViewDeviceOverviewVertical"},
        {"Insert", 118, "",
         "InsertNewDisplayunit EditDeleteDisplayUnit - ExtrasAddDisplayUnitToHardwarelibrary - "
         "DeviceExportLegendStrip - DeviceDefineLockedDevices"},
        {"Project", 120, "",
         "ProjectCreate ProjectTransfer ProjectSetup ProjectExportEmptyFile - ProjectSettings"},
        {"Extras", 115, "", "ExtrasImportTargetSystemFile - ExtrasOptionen"},
        {"Window", 10877, "",
         "ViewDeviceOverviewVertical ViewDeviceOverviewHorizontal ViewDeviceOverviewTabbed - "
         "WindowList"},
        {"Help", 0, "?", "HelpHelp - HelpOrvInternet - HelpAbout"},
    };
    QStringList menuBar;
    for (QAction* action : m_window->menuBar()->actions()) {
        menuBar.append(action->objectName());
    }
    EXPECT_EQ(menuBar, split("File Edit View Insert Project Extras Window Help"));
    for (const Bar& bar : menus) {
        QMenu* menu = m_window->docking().menu(QLatin1String(bar.key));
        // Stops the test here, since the checks that follow use the pointer.
        ASSERT_NE(menu, nullptr) << bar.key;
        EXPECT_EQ(menu->title(), expectedCaption(bar.textId, bar.literal)) << bar.key;
        EXPECT_EQ(entriesOf(menu->actions()), split(bar.entries)) << bar.key;
    }
}

// Tool bars are compared like the menus. Status panels are compared by their position on screen,
// which needs the window to be shown.
TEST_F(CommandTableTest, ToolbarsAndStatusBarHoldTheirEntriesInOrder) {
    // There is no literal here, unlike in the menu table: each tool bar has a text id, so an empty
    // literal is passed to expectedCaption.
    struct Bar {
        const char* key;
        int textId;
        const char* entries;
    };
    const Bar toolbars[] = {
        {"ToolBar_Standard", 5805,
         "FileNew FileOpenProject FileSaveProject ProjectSetup FileOpenExplorer - "
         "InsertNewDisplayunit ViewVextraport DeviceDefineLockedDevices - ProjectCreate "
         "ProjectTransfer - HelpHelp"},
        {"Toolbar_Draw", 5806,
         "EditAlignTop EditAlignBottom EditFitTogether EditLockPosition - "
         "ViewDeviceOverviewTabbed ViewDeviceOverviewHorizontal ViewDeviceOverviewVertical"},
        {"ToolBar_Zoom", 5804,
         "ViewZoomMinus cmbZoom ViewZoomPlus - ViewFitToHeight ViewFitToWidth ViewMagnifier - "
         "ViewFitToPage"},
    };
    for (const Bar& bar : toolbars) {
        QToolBar* toolbar = m_window->docking().toolbar(QLatin1String(bar.key));
        ASSERT_NE(toolbar, nullptr) << bar.key;
        EXPECT_EQ(toolbar->windowTitle(), expectedCaption(bar.textId, "")) << bar.key;
        EXPECT_EQ(entriesOf(toolbar->actions()), split(bar.entries)) << bar.key;
    }
    // Status panels in order, left to right.
    QStringList panels;
    // findChildren follows the object tree, which says nothing about the place on screen, so the
    // names are sorted by each panel's x position.
    for (QObject* child : m_window->statusBar()->findChildren<StatusPanel*>()) {
        panels.append(child->objectName());
    }
    std::sort(panels.begin(), panels.end(), [this](const QString& a, const QString& b) {
        return m_window->docking().statusPanel(a)->x() < m_window->docking().statusPanel(b)->x();
    });
    // The layout gives the panels their final positions once the window is shown and its events
    // are processed, so the order that counts is the one sorted after this.
    m_window->show();
    QApplication::processEvents();
    std::sort(panels.begin(), panels.end(), [this](const QString& a, const QString& b) {
        return m_window->docking().statusPanel(a)->x() < m_window->docking().statusPanel(b)->x();
    });
    // Comparing the full list also fixes the number of panels at three.
    EXPECT_EQ(panels, split("Panel_DummyPanel Panel_ConnectedSystem Panel_TargetSystem"));
}

// Removes one command and binds again. The binding is expected to report a single critical message
// and stop at the gap, leaving earlier commands bound and later ones null.
TEST_F(CommandTableTest, AMissingCommandStopsTheBindingWithAMessage) {
    // Deleting a QAction also removes it from the menus and tool bars that show it, so the command
    // is really gone when the binding looks for it.
    delete m_window->docking().command(QStringLiteral("EditCut"));
    // SetUp has already loaded the window, so this is a repeated binding; the null checks below
    // also require that it leaves no pointer from the first one behind.
    m_window->InitCommandObjects();
    // Has to be fatal, because the next lines read the first recorded dialog.
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked()[0].text, tav::model::clsLanguage().LoadLanguageStringX(10951));
    EXPECT_EQ(dialogs().asked()[0].icon, tav::dialogs::Icon::Critical);
    // EditCopy is bound before EditCut and HelpAbout after it, so the three checks pin down where
    // the binding stops. Changing the binding order can break them.
    EXPECT_NE(m_window->commands().m_objEditCopy, nullptr) << "bound before the gap";
    EXPECT_EQ(m_window->commands().m_objEditCut, nullptr);
    EXPECT_EQ(m_window->commands().m_objHelpAbout, nullptr) << "the rest stay empty";
}

} // namespace
} // namespace tav::editor
