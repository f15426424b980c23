// Creating a project in the assembled editor: File New through the wizard, the clipboard between
// two units, the project settings and the symbol library of the insert command.
#include "shelltestsupport.h"

#include <clipboard/editorclipboard.h>
#include <editorapp/editorparts.h>
#include <editordialogs/frmnewprojectwizard.h>
#include <editordialogs/frmprojectsettings.h>
#include <editordialogs/frmsymbollibrary.h>
#include <editorshell/frmmain.h>
#include <editorwindows/frmhardwaretree.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <model/clshardwarelib.h>
#include <model/clsregistry.h>
#include <panelview/ctltavpanelviewer.h>
#include <systemview/ctltavsystemcreator.h>

#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace tav::editor::testing {
namespace {

using namespace tav::editordialogs;

// Takes a node with a non-empty tag as a unit and passes over the rest, such as grouping nodes.
// Returns null when there is none, so callers test the result before using it.
QTreeWidgetItem* FirstUnitNode(QTreeWidget& tree) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (!model::clsHardwareLib::NodeTag(*it).isEmpty()) {
            return *it;
        }
    }
    return nullptr;
}

// Builds a complete main window from the real editor parts for each test. Clipboard and editor
// state are global, so they are prepared here instead of being carried over from an earlier test.
class CreationCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gudtEditorClipboard() = {};
        // A zero delay keeps the symbol library from holding back the filling of its tree, which
        // the tests would otherwise have to wait for.
        frmSymbolLibrary::FillDelay() = 0;
        window = std::make_unique<frmMain>(EditorParts());
        window->Load();
        window->resize(1280, 800);
        window->show();
        editorState().gintZoomFactor = 50;
    }
    void TearDown() override {
        // The window goes first, while the global state it may use is still in place; the
        // clipboard and the base fixture follow.
        window.reset();
        gudtEditorClipboard() = {};
        ShellTest::TearDown();
    }
    // An open two-channel project with channel 1 active.
    void OpenMultiPanelProject() {
        // The record is written directly, without any dialog, and must be complete before the
        // refresh calls below bring the windows and the tree in line with it.
        udtProject& p = editorState().gudtProject;
        p.Data.blnProjectOpen = kTrue;
        p.Data.strProjectName = QStringLiteral("Plant");
        p.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        p.Settings.lngHPXEnabled = 1;
        p.Data.lngLinkConnectors = 2;
        RefreshAllSystemCreators(*window);
        tree()->TreeView_Refresh();
        // The edit and insert commands work on the active channel, so it is fixed here rather than
        // left to the order in which windows were opened.
        window->gobjDocWindowSystemCreatorChannel(1)->activate();
        QApplication::processEvents();
    }
    frmHardwareTree* tree() const {
        return qobject_cast<frmHardwareTree*>(window->gobjDockWindowHardwareTree()->widget());
    }
    // Dereferences the channel window without a test, so channel n must already have one.
    systemview::ctlTAVSystemCreator& control(int n) {
        return *ChannelWindow(*window, n)->ctlZukWinSystemCreator1();
    }
    void click(const char* key) {
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        QAction* command = window->docking().command(QLatin1String(key));
        ASSERT_NE(command, nullptr) << key;
        // Qt ignores trigger on a disabled action. Enabling it by force means a click proves
        // nothing about the enabled state, which a test has to check separately beforehand.
        command->setEnabled(true);
        command->trigger();
    }
    std::unique_ptr<frmMain> window;
};

TEST_F(CreationCommandsTest, FileNewThroughTheWizardMakesTheProjectWithItsUnitScreenshot) {
    QTemporaryDir work;
    // The machine's options as the user's, with the wizard on.
    const model::clsRegistry registry;
    registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, model::clsRegistry::KeyOptions,
                         model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions);
    // Written after the copy, which would otherwise overwrite it with the machine's value.
    registry.WriteValue(model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions,
                        model::clsRegistry::OptionValueName(model::enumUseProjectWizard),
                        QStringLiteral("1"));
    // The answers are queued before the click because the dialogs open while the command is still
    // running. Each answer casts to a fixed page type, so their order must match the order of the
    // wizard's pages.
    auto& script = dialogs();
    script.answerDialog(
        [](QDialog& d) { static_cast<frmNewProjectWizard&>(d).cmdForward->click(); });
    script.answerDialog([&work](QDialog& d) {
        auto& page = static_cast<frmNewProject&>(d);
        page.txtProjectName->setText(QStringLiteral("Plant"));
        page.txtPath2Project->setText(work.path());
        page.cmdForward->click();
    });
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectTargetSystem&>(d);
        const int at = page.cmbTargetSystems->findText(QStringLiteral("BS1214 Operator Panel"));
        ASSERT_GE(at, 0);
        page.cmbTargetSystems->setCurrentIndex(at);
        // Setting the index from code does not emit activated, which Qt reserves for a user's
        // choice, so the test emits it for the page.
        emit page.cmbTargetSystems->activated(at);
        page.cmdForward->click();
    });
    // Declared outside the answer and captured by reference, because it is filled during the click
    // and checked after it.
    QString unitName;
    script.answerDialog([&unitName](QDialog& d) {
        auto& page = static_cast<frmNewProjectInsertMainDisplay&>(d);
        QTreeWidgetItem* unit = FirstUnitNode(*page.trvHWCFileTreeView);
        ASSERT_NE(unit, nullptr);
        unitName = unit->text(0);
        page.trvHWCFileTreeView->setCurrentItem(unit);
        // Making an item current from code is not a click, so the click handler is called
        // explicitly.
        page.Tree_Click();
        page.cmdForward->click();
    });
    // The last page needs only its forward button, so the cast to the common page class is enough.
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdForward->click(); });
    click("FileNew");
    EXPECT_EQ(script.unanswered(), 0);
    EXPECT_TRUE(script.drained());

    const udtProject& p = editorState().gudtProject;
    EXPECT_EQ(p.Data.blnProjectOpen, kTrue);
    // The name was entered as Plant; the project record holds it with the extension added.
    EXPECT_EQ(p.Data.strProjectName, QStringLiteral("Plant.tvp"));
    EXPECT_EQ(p.Settings.strTargetSystem, QStringLiteral("BS1214 Operator Panel"));
    EXPECT_EQ(p.Data.strLinkConnector[1], QStringLiteral("BSLINK"));
    EXPECT_EQ(control(1).Panels(), 1);
    EXPECT_FALSE(unitName.isEmpty());
    // A single-panel system works without the tree, in its one channel under its name.
    EXPECT_FALSE(window->commands().m_objViewHardwareTreeButton->isChecked());
    EXPECT_EQ(window->gobjDocWindowSystemCreatorChannel(1)->windowTitle(),
              QStringLiteral("BS1214 Operator Panel"));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Plant")));

    QApplication::processEvents();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/editor-after-file-new.png")));
}

TEST_F(CreationCommandsTest, EditCopyAndPasteCarryAKeyFromOneUnitToAnother) {
    OpenMultiPanelProject();
    // Both units come from the same file, so element 2 exists in each and the key can be pasted
    // onto its counterpart.
    for (int i = 0; i < 2; ++i) {
        std::int32_t address = 0;
        ASSERT_EQ(control(1).AddPanel(
                      QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/TX14-121-INT.tvd"),
                      50, i * 450, 40, address, true, 1, 0, 0, 0, 0, 0, 240, 120, 0, true),
                  0);
    }
    // The record is read, changed in one field and written back, which leaves the key's other
    // properties as they were.
    auto key = control(1).GetZukBaseElementInfo(1, 2);
    key.strLayer1PressString = QStringLiteral("Start");
    ASSERT_EQ(control(1).SetZukBaseElementInfo(1, 2, key), 0);
    // Index -1 clears the selection in both units, so that the copy takes only the key selected
    // next.
    for (int i = 1; i <= 2; ++i) {
        control(1).Unit(i)->setSelectedBaseElementIndex(-1);
    }
    control(1).Unit(1)->setSelectedBaseElementIndex(2);
    click("EditCopy");
    EXPECT_EQ(gudtEditorClipboard().blnValid, kTrue);
    // Shows that the clipboard holds keys and not whole display units.
    EXPECT_EQ(gudtEditorClipboard().blnDisplayUnits, kFalse);
    // Checked before the paste click, because the click helper enables the action itself and would
    // hide a failure here.
    EXPECT_TRUE(window->commands().m_objEditPaste->isEnabled());

    control(1).Unit(1)->setSelectedBaseElementIndex(-1);
    control(1).Unit(2)->setSelectedBaseElementIndex(2);
    // The target is still empty, so the text found after the paste can only have come from it.
    EXPECT_EQ(control(1).GetZukBaseElementInfo(2, 2).strLayer1PressString, QString());
    click("EditPaste");
    EXPECT_EQ(control(1).GetZukBaseElementInfo(2, 2).strLayer1PressString, QStringLiteral("Start"));
    // The source keeps its text: this was a copy, not a move.
    EXPECT_EQ(control(1).GetZukBaseElementInfo(1, 2).strLayer1PressString, QStringLiteral("Start"));

    // The channel's own Paste (its context menu) reaches the same clipboard.
    auto cleared = control(1).GetZukBaseElementInfo(2, 2);
    // Emptied first, otherwise the text left by the first paste would satisfy the last comparison.
    cleared.strLayer1PressString.clear();
    ASSERT_EQ(control(1).SetZukBaseElementInfo(2, 2, cleared), 0);
    control(1).Unit(2)->setSelectedBaseElementIndex(2);
    emit control(1).Paste();
    EXPECT_EQ(control(1).GetZukBaseElementInfo(2, 2).strLayer1PressString, QStringLiteral("Start"));
    // Neither copying nor pasting put a question or message to the user.
    EXPECT_TRUE(dialogs().asked().empty());
}

TEST_F(CreationCommandsTest, ProjectSettingsReachTheProjectRecord) {
    OpenMultiPanelProject();
    dialogs().answerDialog([](QDialog& d) {
        auto& settings = static_cast<frmProjectSettings&>(d);
        // The leading zero matters: the version is expected back as the text 03, not as a number.
        settings.txtMajorVersion->setText(QStringLiteral("03"));
        settings.txtNotes->setPlainText(QStringLiteral("Line A"));
        settings.cmdOK->click();
    });
    click("ProjectSettings");
    EXPECT_EQ(dialogs().unanswered(), 0);
    const udtProjectSettings& s = editorState().gudtProject.Settings;
    EXPECT_EQ(s.strOutputFileMajorVersion, QStringLiteral("03"));
    EXPECT_EQ(s.strProjectNotes, QStringLiteral("Line A"));
}

TEST_F(CreationCommandsTest, TheInsertCommandOpensTheSymbolLibraryWhichAddsTheUnit) {
    OpenMultiPanelProject();
    dialogs().answerDialog([](QDialog& d) {
        auto& library = static_cast<frmSymbolLibrary&>(d);
        // The timer's handler is called directly, so the tree is filled before its first unit is
        // looked up.
        library.timInitialTreeViewUpdate_Timer();
        QTreeWidgetItem* unit = FirstUnitNode(*library.trvTreeView);
        ASSERT_NE(unit, nullptr);
        library.trvTreeView->setCurrentItem(unit);
        library.Tree_Click();
        // Applying and closing are separate steps, so the unit is added while the library is still
        // open.
        library.ApplySelection();
        library.cmdClose->click();
    });
    click("InsertNewDisplayunit");
    // An ASSERT, because taking the front of an empty list on the next line would be undefined.
    ASSERT_FALSE(dialogs().asked().empty());
    EXPECT_EQ(dialogs().asked().front().text,
              QStringLiteral("tav::editordialogs::frmSymbolLibrary"));
    EXPECT_EQ(dialogs().unanswered(), 0);
    EXPECT_EQ(control(1).Panels(), 1);
    // The main window must be usable again once the library has closed.
    EXPECT_TRUE(window->isEnabled());
}

} // namespace
} // namespace tav::editor::testing
