/*
 * Registers the project export commands and two dialogs for the hardware library and target system
 * files. An export command builds a ProjectExportHost for the window it was called from and hands
 * it to the library function, which saves, builds, counts units and enables the window again
 * through its callbacks. The dialog commands need no project: they create, load and run their
 * dialog.
 */
#include "editorapp/librarycommands.h"

#include "editorapp/editorproject.h"
#include "editorapp/viewcommands.h"

#include <compiler/compiler.h>
#include <editordialogs/builddialogs.h>
#include <editordialogs/frmaddhwcfile.h>
#include <editordialogs/frmimporttargetsystemfile.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/mainwindowchannels.h>
#include <library/projectexports.h>
#include <platform/dialogs.h>
#include <project/projectfiles.h>
#include <systemview/ctltavsystemcreator.h>

namespace tav::editor {

namespace {

// The listing when the main window hosts no output window: the build still runs.
class NoListing : public compiler::CompilerListing {
public:
    void SelectListingTab() override {}
    void SetListingText(const QString&) override {}
};

library::ProjectExportHost ExportHost(frmMain& main,
                                      const std::shared_ptr<EditorProject>& project) {
    library::ProjectExportHost host;
    // The callbacks hold the window as a plain pointer and the project as a shared one. The host
    // therefore keeps the project alive but must not outlive the window.
    frmMain* window = &main;
    host.Window = [window]() -> QWidget* { return window; };
    host.SaveProject = [window, project] { return project->Files(*window).SaveProject(); };
    host.CompileOutputFile = [window, project] {
        // The listing and the dialogs are declared before the compiler that works with them, so
        // they are destroyed after it.
        NoListing noListing;
        frmOutputWindow* output = OutputWindow(*window);
        compiler::CompilerListing& listing =
            output ? static_cast<compiler::CompilerListing&>(*output) : noListing;
        editordialogs::BuildDialogs dialogs(window, nullptr);
        compiler::clsCompiler compiler({project->CompilerChannels(*window),
                                        listing,
                                        project->CompilerWindow(*window),
                                        dialogs,
                                        compiler::OrvLytBinding::Shared(),
                                        editorState(),
                                        {}});
        // The build command passes kTrue to get the ready dialog at the end; an export passes
        // kFalse and takes the result as the return value instead.
        Flag waitForUser = kFalse;
        return compiler.CompileOutputFile(waitForUser);
    };
    host.Panels = [window, project](int channel) -> std::int32_t {
        // The main window has no view for the fourth channel, so its units come from the project.
        // For other numbers, a missing view counts as 0 units.
        if (channel == 4) {
            return project->FourthChannel().Panels();
        }
        const ChannelView* view = window->channel(channel);
        return view ? view->Panels() : 0;
    };
    host.EnableMainWindow = [window] {
        // Enabled before it is activated, because a disabled window takes no input even when it is
        // in front. The commands are refreshed last, once the window is usable.
        window->setEnabled(true);
        window->activateWindow();
        window->SetGUIState(-1, -1, -1);
    };
    return host;
}

} // namespace

void AddLibraryCommands(MainWindowParts& parts, std::shared_ptr<EditorProject> project) {
    auto& handlers = parts.commandHandlers;
    handlers.insert(QStringLiteral("FileSaveAsTemplate"), [project](frmMain& main) {
        // The host is built at each click, so its callbacks belong to the window that sent the
        // command.
        library::m_objFileSaveasTemplate_Click(ExportHost(main, project));
    });
    handlers.insert(QStringLiteral("ProjectExportEmptyFile"), [project](frmMain& main) {
        library::m_objProjectExportEmptyFile_Click(ExportHost(main, project));
    });
    handlers.insert(QStringLiteral("ProjectSetup"), [project](frmMain& main) {
        library::m_objProjectSetupDisk_Click(ExportHost(main, project));
    });
    handlers.insert(QStringLiteral("ExtrasAddDisplayUnitToHardwarelibrary"), [](frmMain& main) {
        editordialogs::frmAddHWCFile dialog(&main, OpenOnlineHelp);
        dialog.Load();
        dialogs::execDialog(dialog);
    });
    handlers.insert(QStringLiteral("ExtrasImportTargetSystemFile"), [](frmMain& main) {
        editordialogs::frmImportTargetSystemFile dialog(&main, OpenOnlineHelp);
        // Set before Load, so that loading already runs with the check switched on.
        dialog.CheckTSYForTVDFile = true;
        dialog.Load();
        dialogs::execDialog(dialog);
    });
}

} // namespace tav::editor
