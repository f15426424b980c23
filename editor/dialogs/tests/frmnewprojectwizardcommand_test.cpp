// File > New: what it closes, empties and resets, and how it applies the wizard's and the
// template dialog's answers.
#include "editordialogs/frmnewprojectwizardcommand.h"

#include "clipboard/editorclipboard.h"
#include "editordialogs/frmnewprojectwizard.h"
#include "editordialogs/frmtemplates.h"

#include "creationtestsupport.h"

#include <common/file.h>
#include <platform/dialogs.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using namespace tav::editordialogs;

// Runs NewProjectCommand() against a host whose callbacks note their calls in calls, while script
// answers the dialogs in the order in which the answers were queued. SetUp() leaves an old,
// modified project in the shared editor state, so that a case can tell a field that was reset from
// one that was left alone. Answers have to be queued before the command runs, because they are
// needed while it is still running. Afterwards a case reads the outcome from the editor state,
// from calls and from script.
class NewCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        editorState().reset();
        // The clipboard lives outside the fixture, so a case that fills it would otherwise hand it
        // on to the next one.
        gudtEditorClipboard() = {};
        SetOption(model::enumUseProjectWizard, true);
        SetOption(model::enumFixProjectFolder, true);
        auto& project = editorState().gudtProject;
        // The name, the modified flag and the lock time differ from what an emptied project holds.
        // That is what lets the cases below tell "kept" from "reset".
        project.Data.strProjectName = QStringLiteral("Old.tvp");
        project.Data.blnModified = kTrue;
        project.Settings.strTargetSystem = QStringLiteral("Tolex 14");
        project.Settings.lngPanelLockTime = 250;
        // The return value decides how the command goes on: with 0 it continues, with the values 2
        // to 5 it stops. The bool is noted as a number, so a call with true reads "close 1".
        host.CloseProject = [this](bool save) {
            calls << QStringLiteral("close %1").arg(save);
            return closeAnswer;
        };
        // Stands in for loading a file and leaves behind what the template case expects to be
        // cleared again. The output path swaps the last three characters: "Press.tvp" loses "tvp"
        // and becomes "Press.lyt".
        host.OpenProject = [this](const QString& path) {
            calls << QStringLiteral("open ") + QFileInfo(path).fileName();
            auto& data = editorState().gudtProject.Data;
            data.blnProjectOpen = kTrue;
            data.strProjectPath = path;
            data.strOutputFilePath = path.chopped(3) + QStringLiteral("lyt");
        };
        // Of the three arguments the first alone is noted; a change in the other two goes unseen
        // in this fixture.
        host.SetGUIState = [this](std::int32_t b, std::int32_t, std::int32_t) {
            calls << QStringLiteral("gui %1").arg(b);
        };
        host.EnableFileCommands = [this] { calls << QStringLiteral("file commands"); };
        host.SetHardwareTreeDockState = [this](std::int32_t s, const QString& caption) {
            calls << QStringLiteral("dock %1 %2").arg(s).arg(caption);
        };
        // Channel numbers start at 1 and the array at 0, so channel 3 is views[2]. Numbers outside
        // 1 to 3 give a null pointer.
        host.Channel = [this](int n) -> SystemViewAccess* {
            return n >= 1 && n <= 3 ? &views[static_cast<std::size_t>(n - 1)] : nullptr;
        };
    }
    // Queues one answer for each of the wizard's four pages, in the order in which they appear:
    // start page, name and folder, target system, last page. The casts are unchecked, so this
    // order has to match the wizard's.
    void ScriptWizard(const QString& target) {
        script.answerDialog(
            [](QDialog& d) { static_cast<frmNewProjectWizard&>(d).cmdForward->click(); });
        script.answerDialog([this](QDialog& d) {
            auto& page = static_cast<frmNewProject&>(d);
            page.txtProjectName->setText(QStringLiteral("Plant"));
            page.txtPath2Project->setText(work.path());
            page.cmdForward->click();
        });
        script.answerDialog([target](QDialog& d) {
            auto& page = static_cast<frmNewProjectTargetSystem&>(d);
            page.cmbTargetSystems->setCurrentIndex(page.cmbTargetSystems->findText(target));
            // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so it
            // is sent by hand to run what depends on such a choice.
            emit page.cmbTargetSystems->activated(page.cmbTargetSystems->currentIndex());
            page.cmdForward->click();
        });
        script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdForward->click(); });
    }

    PrivateUserHive hive;
    PrivateInstallation install;
    QTemporaryDir runtime;
    // Takes its path from runtime and therefore has to be declared after it, since members are
    // initialised in order of declaration.
    tav::testing::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
    QTemporaryDir work;
    std::array<FakeView, 3> views{FakeView(QStringLiteral("PANELMONITOR")),
                                  FakeView(QStringLiteral("CVLINK")),
                                  FakeView(QStringLiteral("HLXLINK"))};
    ProjectCreationHost host;
    std::int32_t closeAnswer = 0;
    QStringList calls;
    dialogs::ScriptedDialogs script;
};

// Each of the four answers has to stop the command right after the close request, before a dialog
// is shown or a field is reset.
TEST_F(NewCommandTest, OnlineModeOrACancelledCloseLeaveEverythingAsItWas) {
    for (const std::int32_t answer : {2, 3, 4, 5}) {
        closeAnswer = answer;
        // The list lives as long as the fixture, so without this the second round would also hold
        // the entry of the first.
        calls.clear();
        NewProjectCommand(host);
        // Comparing the whole list also shows that no other recording callback ran after the
        // refused close.
        EXPECT_EQ(calls, QStringList{QStringLiteral("close 1")});
        EXPECT_EQ(editorState().gudtProject.Data.strProjectName, QStringLiteral("Old.tvp"));
        EXPECT_EQ(editorState().gudtProject.Settings.lngPanelLockTime, 250);
        EXPECT_TRUE(script.asked().empty());
    }
}

// Cancelling the wizard does not bring the old project back: it has been closed, its fields are
// emptied and the defaults are set.
TEST_F(NewCommandTest, ACancelledWizardLeavesNoProjectAndAnEmptyTempFolder) {
    const QString temp = common::File().GetTempDirectory() + QStringLiteral("TavoraTemp/");
    QDir().mkpath(temp);
    QFile leftover(temp + QStringLiteral("Description.txt"));
    // Stops the case if the file can't be made. Otherwise the later check that it is gone would
    // pass without anything having been deleted.
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    editorState().gudtProject.Data.blnProjectOpen = kTrue;
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdCancel->click(); });
    NewProjectCommand(host);
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("Description.txt")));
    const auto& project = editorState().gudtProject;
    EXPECT_EQ(project.Data.blnProjectOpen, kFalse);
    EXPECT_TRUE(project.Data.strProjectName.isEmpty());
    EXPECT_EQ(project.Data.blnModified, kFalse);
    // The old project's 250 is gone. The next three values are not empty but defaults which a new
    // project starts with.
    EXPECT_EQ(project.Settings.lngPanelLockTime, 0);
    EXPECT_EQ(project.Settings.lngHPXEnabled, 1);
    EXPECT_EQ(project.Settings.strOutputFileMajorVersion, QStringLiteral("01"));
    EXPECT_EQ(project.Settings.strOutputFileMinorVersion, QStringLiteral("00"));
    // The file commands are refreshed last, after the state was set with 0 for "no project". A
    // finished wizard ends with "gui -1" instead.
    EXPECT_TRUE(calls.endsWith(QStringLiteral("file commands")));
    EXPECT_TRUE(calls.contains(QStringLiteral("gui 0")));
}

TEST_F(NewCommandTest, TheWizardMakesAnEmptyMultiPanelProject) {
    // Entries are counted from 1. The target chosen below has two connectors, so this third entry
    // has to be emptied and not merely left out of the count.
    editorState().gudtProject.Data.strLinkConnector[3] = QStringLiteral("HLXLINK");
    ScriptWizard(QStringLiteral("VD30 Box PC"));
    NewProjectCommand(host);
    // Shows that the four queued pages were really asked for; a wizard that ended early would
    // leave answers over.
    EXPECT_EQ(script.unanswered(), 0);
    const auto& project = editorState().gudtProject;
    EXPECT_EQ(project.Data.blnProjectOpen, kTrue);
    EXPECT_EQ(project.Data.strProjectName, QStringLiteral("Plant.tvp"));
    EXPECT_EQ(project.Data.strProjectPath, work.path() + QStringLiteral("/Plant.tvp"));
    EXPECT_EQ(project.Settings.strTargetSystem, QStringLiteral("VD30 Box PC"));
    EXPECT_EQ(project.Settings.lngHPXEnabled, 1);
    EXPECT_EQ(project.Data.lngLinkConnectors, 2);
    // The channels' keywords come from the target system, a stale third one is gone.
    EXPECT_EQ(project.Data.strLinkConnector[1], QStringLiteral("PANELMONITOR"));
    EXPECT_EQ(project.Data.strLinkConnector[2], QStringLiteral("CVLINK"));
    EXPECT_EQ(project.Data.strLinkConnector[3], QString());
    EXPECT_EQ(project.Data.lngMaxDevicesAtLinkConnector[1], 4);
    EXPECT_EQ(project.Data.lngMaxDevicesAtLinkConnector[2], 8);
    // The caption is the target's name and the state is 0 for this multi-panel target; the
    // single-panel one below gets 2.
    EXPECT_TRUE(calls.contains(QStringLiteral("dock 0 VD30 Box PC")));
    EXPECT_EQ(calls.last(), QStringLiteral("gui -1"));
}

// A template is opened through the host like any project, which fills in both paths. The command
// has to clear them afterwards, so that the new project isn't tied to the template's own file.
TEST_F(NewCommandTest, ATemplateOpensWithoutFileNameOrOutputPath) {
    install.AddTemplate(QStringLiteral("Press.tvp"));
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectWizard&>(d);
        page.optTypeOfProject[1]->click();
        page.cmdForward->click();
    });
    NewProjectCommand(host);
    EXPECT_TRUE(calls.contains(QStringLiteral("open Press.tvp")));
    const auto& data = editorState().gudtProject.Data;
    EXPECT_EQ(data.blnProjectOpen, kTrue);
    EXPECT_TRUE(data.strProjectPath.isEmpty());
    EXPECT_TRUE(data.strOutputFilePath.isEmpty());
}

// With the wizard switched off, one dialog takes the place of its pages. It asks for no name or
// folder, so the project gets a text from the language table as its name, has no path and counts
// as unmodified.
TEST_F(NewCommandTest, TheTemplateDialogMakesAnUnnamedSinglePanelProject) {
    SetOption(model::enumUseProjectWizard, false);
    script.answerDialog([](QDialog& d) {
        auto& dialog = static_cast<frmNewProjectfromTemplate&>(d);
        dialog.cmbTargetSystems->setCurrentIndex(
            dialog.cmbTargetSystems->findText(QStringLiteral("BS1214 Operator Panel")));
        dialog.cmdOK->click();
    });
    NewProjectCommand(host);
    const auto& project = editorState().gudtProject;
    EXPECT_EQ(project.Data.blnProjectOpen, kTrue);
    EXPECT_EQ(project.Data.strProjectName, Text(5019));
    EXPECT_TRUE(project.Data.strProjectPath.isEmpty());
    EXPECT_EQ(project.Data.blnModified, kFalse);
    EXPECT_EQ(project.Data.lngLinkConnectors, 1);
    EXPECT_TRUE(calls.contains(QStringLiteral("dock 2 BS1214 Operator Panel")));
}

// The wizard is cancelled here, yet the three views still get their paste entry: it depends on the
// clipboard and not on whether a project was made.
TEST_F(NewCommandTest, AFilledClipboardOffersPasteInEveryChannel) {
    gudtEditorClipboard().blnValid = kTrue;
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdCancel->click(); });
    NewProjectCommand(host);
    for (const auto& view : views) {
        EXPECT_TRUE(view.pasteInMenu);
    }
}

} // namespace
} // namespace tav::editor::test
