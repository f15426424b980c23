/*
 * Carries out the command for a new project and opens two further dialogs, for locking panels and
 * for the project settings. The command closes the open project, empties the temp folder and
 * resets the state. It then shows either the wizard or the template dialog. Both leave their
 * result in state.gudtNewProject, which ApplyAnswers reads afterwards to cancel, to open a
 * template or to set up an empty project. The host's callbacks are optional, so each one is tested
 * before it is called here.
 */
#include "editordialogs/frmnewprojectwizardcommand.h"

#include "clipboard/creationtexts.h"
#include "clipboard/editorclipboard.h"
#include "editordialogs/frmlockpanels.h"
#include "editordialogs/frmnewprojectwizard.h"
#include "editordialogs/frmprojectsettings.h"
#include "editordialogs/frmtemplates.h"

#include <editorstate/tempfolder.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>

namespace tav::editordialogs {

namespace {
// Writes the answers into the project data before the first host callback, so the refreshes that
// follow find the new target system, connectors and name in place.
void ApplyNewEmptyProject(editor::ProjectCreationHost& host, editor::EditorState& state,
                          bool fromTemplateDialog) {
    auto& project = state.gudtProject;
    const auto& answers = state.gudtNewProject;
    project.Data.blnProjectOpen = editor::kTrue;
    project.Settings.strTargetSystem = answers.strTargetSystem;
    project.Settings.lngHPXEnabled = answers.blnHPXEnabled == editor::kTrue ? 1 : 0;
    const model::clsTargetSystem targets;
    project.Data.lngLinkConnectors =
        targets.CountLinkConnectors(project.Settings.strTargetSystem, QString(), QString());
    // The channels' keywords, as the hardware tree reads them: the lock dialog, the paste and
    // the panel numbers need them before the tree is ever shown.
    for (std::size_t n = 1; n <= 4; ++n) {
        QString type;
        std::int32_t count = 0;
        QStringList interfaces;
        const bool defined =
            targets.LinkConnectorInfo_Generic(
                project.Settings.strTargetSystem, project.Settings.strDeviceID.trimmed(),
                project.Settings.strCPUBoardID.trimmed(), static_cast<std::int32_t>(n), type, count,
                interfaces) == 0;
        // An undefined channel gets an empty keyword and a device count of 0, so nothing set
        // earlier in these slots survives.
        project.Data.strLinkConnector[n] = defined ? type.toUpper() : QString();
        project.Data.lngMaxDevicesAtLinkConnector[n] =
            defined ? targets.GetMaxDevicesForLinkConnector(project.Settings.strTargetSystem,
                                                            type.toUpper())
                    : 0;
    }
    if (fromTemplateDialog) {
        // The dialog has no name page: the first save asks for a file.
        project.Data.strProjectName = model::clsLanguage().LoadLanguageStringX(5019);
    }
    if (host.RefreshAllSystemCreators) {
        host.RefreshAllSystemCreators();
    }
    // The caption is updated once per run: here for the wizard, or after the tree has been docked
    // for the template dialog.
    if (!fromTemplateDialog && host.UpdateProjectNameInCaption) {
        host.UpdateProjectNameInCaption();
    }
    if (host.TreeViewRefresh) {
        host.TreeViewRefresh();
    }
    if (host.SetHardwareTreeDockState) {
        const bool multiPanel = targets.MultiPanelSupport(project.Settings.strTargetSystem) != 0;
        // A target system with multi-panel support passes dock state 0, one without passes 2.
        host.SetHardwareTreeDockState(multiPanel ? 0 : 2, project.Settings.strTargetSystem);
    }
    if (fromTemplateDialog && host.UpdateProjectNameInCaption) {
        host.UpdateProjectNameInCaption();
    }
    if (host.UpdateStatusBar) {
        host.UpdateStatusBar();
    }
    if (host.ProcessEvents) {
        host.ProcessEvents();
    }
    if (host.SetGUIState) {
        host.SetGUIState(-1, -1, -1);
    }
}

// Expects the dialog to be closed and its answers complete. The unfinished case is tested first,
// so the other answers count for nothing after a cancel.
void ApplyAnswers(editor::ProjectCreationHost& host, editor::EditorState& state,
                  bool fromTemplateDialog) {
    const auto& answers = state.gudtNewProject;
    if (answers.blnFinished != editor::kTrue) {
        state.gudtProject.Data.blnProjectOpen = editor::kFalse;
        if (host.UpdateStatusBar) {
            host.UpdateStatusBar();
        }
        if (host.ProcessEvents) {
            host.ProcessEvents();
        }
        if (host.SetGUIState) {
            host.SetGUIState(0, -1, -1);
        }
        if (host.EnableFileCommands) {
            host.EnableFileCommands();
        }
        return;
    }
    if (answers.blnFromTemplate == editor::kTrue) {
        if (host.CloseProject) {
            host.CloseProject(true);
        }
        // For a template this field holds the path to open. It is copied because answers refers
        // into the state that is handed around, and the copy stays the same whatever happens to
        // it.
        const QString path = answers.strProjectName;
        if (host.OpenProject) {
            host.OpenProject(path);
        }
        // A template opens as a project without a file: the first save asks for one, and a
        // build never writes into the templates folder.
        state.gudtProject.Data.strProjectPath.clear();
        state.gudtProject.Data.strOutputFilePath.clear();
        if (host.HardwareTreeShown && host.HardwareTreeShown() && host.TreeViewRefresh) {
            host.TreeViewRefresh();
        }
        return;
    }
    ApplyNewEmptyProject(host, state, fromTemplateDialog);
}
} // namespace

void NewProjectCommand(editor::ProjectCreationHost& host, editor::EditorState& state) {
    // Without a callback the result counts as 1, which lies outside the range tested next, so the
    // command goes on.
    const std::int32_t closed = host.CloseProject ? host.CloseProject(true) : 1;
    // Results 2 to 5 end the command before anything below has been reset.
    if (closed >= 2 && closed <= 5) {
        return;
    }
    // A host callback replaces the built-in emptying, and its outcome is not looked at. The
    // message below belongs to the built-in one.
    if (host.EmptyTempFolder) {
        host.EmptyTempFolder();
    } else if (editor::EmptyTempFolder() != 0) {
        // Every failure of the emptying is a path or file access error.
        editor::ShowText(host.Window ? host.Window() : nullptr, dialogs::Icon::Critical,
                         editor::kTitle6002, 5824);
    }
    auto& data = state.gudtProject.Data;
    auto& settings = state.gudtProject.Settings;
    data.strOutputFilePath.clear();
    data.strProjectPath.clear();
    data.strProjectName.clear();
    data.strFixedPanelHWCFile.clear();
    data.strFixedPanelLinkConnector.clear();
    settings.strProjectNotes.clear();
    settings.strTargetSystem.clear();
    settings.strCPUBoardID.clear();
    settings.strOutputFileUserInfo.clear();
    data.blnModified = editor::kFalse;
    data.blnCompiled = editor::kFalse;
    data.blnFixedPanel = editor::kFalse;
    settings.lngLayerMode = 0;
    // This start value matches answers.blnHPXEnabled below. ApplyNewEmptyProject later overwrites
    // it with the answer.
    settings.lngHPXEnabled = 1;
    settings.strOutputFileMajorVersion = QStringLiteral("01");
    settings.strOutputFileMinorVersion = QStringLiteral("00");
    settings.lngPanelLockTime = 0;

    const model::clsRegistry registry;
    auto& answers = state.gudtNewProject;
    answers.strTargetSystem.clear();
    answers.blnHPXEnabled = editor::kTrue;
    answers.blnInsertMainDisplay = editor::kFalse;
    answers.lngImportStandardKeyConfiguration =
        registry.LoadTavoraUserSpecificOption(model::enumImportDefaultKeyConfiguration) ? 1 : 0;

    if (registry.LoadTavoraUserSpecificOption(model::enumUseProjectWizard)) {
        NewProjectByWizard(host, state);
    } else {
        NewProjectFromTemplateDialog(host, state);
    }
    // Runs whatever the outcome of the dialog was, since neither call above reports back. A
    // channel whose view is null is skipped.
    if (editor::gudtEditorClipboard().blnValid == editor::kTrue && host.Channel) {
        for (int n = 1; n <= 3; ++n) {
            if (editor::SystemViewAccess* view = host.Channel(n)) {
                view->setEnablePasteInPopupMenu(true);
            }
        }
    }
}

// The result of the dialog is not used, because ApplyAnswers goes by blnFinished. The inner block
// destroys the wizard before the answers are applied.
void NewProjectByWizard(editor::ProjectCreationHost& host, editor::EditorState& state) {
    {
        frmNewProjectWizard first(host, state);
        first.Load();
        dialogs::execDialog(first);
    }
    ApplyAnswers(host, state, false);
}

void NewProjectFromTemplateDialog(editor::ProjectCreationHost& host, editor::EditorState& state) {
    {
        frmNewProjectfromTemplate dialog(state, host.Window ? host.Window() : nullptr);
        dialog.Load();
        if (dialogs::execDialog(dialog) != QDialog::Accepted) {
            // Any result but Accepted is turned into an unfinished answer, which sends
            // ApplyAnswers down its cancel path. On Accepted the flag stays as it is in the state.
            state.gudtNewProject.blnFinished = editor::kFalse;
        }
    }
    ApplyAnswers(host, state, true);
}

// Returns 1 without showing the dialog when its Load fails, and 0 once the dialog has been closed,
// whichever way that happened.
std::int32_t ShowLockPanels(const editor::ProjectCreationHost& host, QWidget* owner,
                            std::int32_t address, std::int32_t channel) {
    frmLockPanels dialog(host, editor::editorState(), owner);
    // Address and channel are set before Load, so that they are in place when it runs.
    dialog.m_DeviceAddress = address;
    dialog.m_LinkConnectorNumber = channel;
    if (!dialog.Load()) {
        return 1;
    }
    dialogs::execDialog(dialog);
    return 0;
}

void ShowProjectSettings(const editor::ProjectCreationHost& host, QWidget* owner) {
    frmProjectSettings dialog(host, editor::editorState(), owner);
    dialog.Load();
    dialogs::execDialog(dialog);
}

} // namespace tav::editordialogs
