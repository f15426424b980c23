// Pictures of the project creation dialogs as the user sees them, saved for review: the five
// wizard pages, the template dialog, the four tabs of the project settings and the lock panels
// dialog.
#include "editordialogs/frmlockpanels.h"
#include "editordialogs/frmnewprojectwizard.h"
#include "editordialogs/frmprojectsettings.h"
#include "editordialogs/frmsymbollibrary.h"
#include "editordialogs/frmtemplates.h"

#include "creationtestsupport.h"

#include <model/clshardwarelib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using namespace tav::editordialogs;

// The dialog is shown, drawn and hidden again, so the same one can be photographed several times,
// as the settings tabs are. Load must have run before, since nothing is filled in here.
void Shoot(QDialog& dialog, const QString& name) {
    dialog.show();
    // Layout and pending paint events have to be handled before the picture is taken, or it could
    // show an unfinished dialog.
    QApplication::processEvents();
    const QString path = SaveDialogPicture(dialog, name);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    dialog.hide();
}

class CreationScreenshot : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the private hive and installation are in place
    // before options are set and templates added. The global editor state is shared between tests
    // and is reset first; the answers given here are what the wizard pages start from.
    void SetUp() override {
        editorState().reset();
        auto& answers = editorState().gudtNewProject;
        answers.strProjectName = QStringLiteral("Plant");
        answers.strProjectFolder = QStringLiteral("/home/user/Projects");
        answers.strTargetSystem = QStringLiteral("BS1214 Operator Panel");
        answers.blnHPXEnabled = kTrue;
        answers.blnInsertMainDisplay = kTrue;
        answers.lngImportStandardKeyConfiguration = 1;
        install.AddTemplate(QStringLiteral("Packaging line.tvp"));
        install.AddTemplate(QStringLiteral("Press.tvp"));
        SetOption(model::enumFixProjectFolder, false);
    }
    PrivateUserHive hive;
    PrivateInstallation install;
    ProjectCreationHost host;
    dialogs::ScriptedDialogs script;
};

TEST_F(CreationScreenshot, WizardPages) {
    frmNewProjectWizard page1(host);
    page1.Load();
    Shoot(page1, QStringLiteral("wizard1_start"));

    frmNewProject page2(host, editorState());
    page2.Load();
    Shoot(page2, QStringLiteral("wizard2_name"));

    frmNewProjectTargetSystem page3(host, editorState());
    page3.Load();
    Shoot(page3, QStringLiteral("wizard3_targetsystem"));

    frmNewProjectInsertMainDisplay page4(host, editorState());
    page4.Load();
    // Stops at the first node with a file tag, passing over nodes without one, because the order
    // number below is expected for a node that stands for a file.
    for (QTreeWidgetItemIterator it(page4.trvHWCFileTreeView); *it; ++it) {
        if (!model::clsHardwareLib::NodeTag(*it).isEmpty()) {
            page4.trvHWCFileTreeView->setCurrentItem(*it);
            break;
        }
    }
    page4.trvHWCFileTreeView->expandAll();
    // Selecting an item in code does not produce a click, so the handler is called directly to
    // fill in the details.
    page4.Tree_Click();
    EXPECT_FALSE(page4.labOrderNumber->text().isEmpty());
    Shoot(page4, QStringLiteral("wizard4_maindisplay"));

    // Page 4 is never left with its forward button here, so the display name the summary needs is
    // set by hand.
    editorState().gudtNewProject.strMainDisplayName = QStringLiteral("BS1214-OP20");
    frmNewProjectSummary page5(host, editorState());
    page5.Load();
    Shoot(page5, QStringLiteral("wizard5_summary"));
    // No page may have opened a dialog of its own while loading, since the script holds no
    // answers.
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(CreationScreenshot, TemplateDialog) {
    frmNewProjectfromTemplate dialog;
    dialog.Load();
    Shoot(dialog, QStringLiteral("template_dialog"));
}

TEST_F(CreationScreenshot, ProjectSettingsTabs) {
    auto& s = editorState().gudtProject.Settings;
    s.strTargetSystem = QStringLiteral("Tolex 14");
    s.lngHPXEnabled = 1;
    s.strOutputFileMajorVersion = QStringLiteral("02");
    s.strOutputFileMinorVersion = QStringLiteral("01");
    s.strOutputFileUserInfo = QStringLiteral("Line 3, press hall");
    s.strProjectNotes = QStringLiteral("Keys of the operator desk.\r\nLayer 2: service functions.");
    s.lngLayerMode = 1;
    s.lngPanelLockTime = 250;
    frmProjectSettings dialog;
    dialog.Load();
    // The loop below has four names for four tabs, so a different count must stop the test before
    // the pictures are saved under wrong names.
    ASSERT_EQ(dialog.SSTab1->count(), 4);
    const char* names[] = {"settings_tab0_output", "settings_tab1_notes", "settings_tab2_layers",
                           "settings_tab3_locktime"};
    for (int i = 0; i < 4; ++i) {
        dialog.SSTab1->setCurrentIndex(i);
        Shoot(dialog, QString::fromLatin1(names[i]));
    }
}

TEST_F(CreationScreenshot, LockPanels) {
    auto& d = editorState().gudtProject.Data;
    d.lngLinkConnectors = 2;
    d.strLinkConnector[1] = QStringLiteral("PANELMONITOR");
    d.strLinkConnector[2] = QStringLiteral("CVLINK");
    FakeView ch1(QStringLiteral("PANELMONITOR"));
    FakeView ch2(QStringLiteral("CVLINK"));
    ch1.Add(QStringLiteral("CV4-121-32K"));
    ch1.Add(QStringLiteral("CV5-150-20K"));
    ch1.Add(QStringLiteral("TX14-121-INT"));
    ch2.Add(QStringLiteral("CV5-150-20K"));
    ch2.Add(QStringLiteral("LM45-HH16"));
    // Sets bits 1 and 8, which is 0x102, so the list is loaded from a mask that is neither empty
    // nor full.
    ch1.Unit(1).PanelLockGroup = (1 << 1) | (1 << 8);
    // The view is handed back through the reference and the connector number as the result. Both
    // functions refer to the local views, so the host must not call them after this test ends.
    host.GrabActiveLinkConnector = [&](SystemViewAccess*& v) {
        v = &ch1;
        return 1;
    };
    host.Channel = [&](int n) -> SystemViewAccess* {
        return n == 1 ? &ch1 : n == 2 ? &ch2 : nullptr;
    };
    frmLockPanels dialog(host);
    // The unit to edit has to be named before Load, which builds the list for it.
    dialog.m_DeviceAddress = 1;
    dialog.m_LinkConnectorNumber = 1;
    ASSERT_TRUE(dialog.Load());
    // Three units on the first channel and two on the second make five; the edited unit is not
    // listed, which leaves 4.
    EXPECT_EQ(dialog.lstLockPanels->topLevelItemCount(), 4);
    Shoot(dialog, QStringLiteral("lock_panels"));
}

TEST_F(CreationScreenshot, SymbolLibraryWithAUnitSelected) {
    // Assigns through the returned reference, so the value stays at 0 for later tests in the same
    // process. Without a delay, one pass through the event loop is enough to fill the tree.
    frmSymbolLibrary::FillDelay() = 0;
    editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
    SetOption(model::enumShowPanelsWithNoKeys, true);
    FakeView view(QStringLiteral("PANELMONITOR"));
    host.GrabActiveLinkConnector = [&](SystemViewAccess*& v) {
        v = &view;
        return 1;
    };
    frmSymbolLibrary dialog(host);
    dialog.Load();
    QApplication::processEvents();
    QTreeWidgetItem* chosen = nullptr;
    // The search runs to the end of the tree, so if several nodes carry this tag the last one is
    // used.
    for (QTreeWidgetItemIterator it(dialog.trvTreeView); *it; ++it) {
        if (model::clsHardwareLib::NodeTag(*it) == QStringLiteral("CV5-150-20K.tvd")) {
            chosen = *it;
        }
    }
    ASSERT_NE(chosen, nullptr);
    dialog.trvTreeView->expandAll();
    dialog.trvTreeView->setCurrentItem(chosen);
    dialog.Tree_Click();
    // The order number is shown without the .tvd ending that the node's tag carries.
    EXPECT_EQ(dialog.labOrderNumber->text(), QStringLiteral("CV5-150-20K"));
    Shoot(dialog, QStringLiteral("symbol_library"));
    dialog.reject();
}

} // namespace
} // namespace tav::editor::test
