/*
 * Puts together the MainWindowParts for the main window from the features this build has, each
 * switched on by its TAV_HAVE_ macro. The order of the calls follows what they hand on: the
 * channel windows give the hooks, the display units use the hooks, and the project is passed to
 * the device, library and creation commands.
 */
#include "editorapp/editorparts.h"

#include <editorstate/projectstate.h>

#ifdef TAV_HAVE_EDITOR_WINDOWS
#include <editorwindows/editorwindows.h>
#endif
#ifdef TAV_HAVE_EDITOR_ABOUT
#include <editordialogs/frmabout.h>
#include <platform/dialogs.h>
#endif
#ifdef TAV_HAVE_EDITOR_PROJECT
#include "editorapp/editorproject.h"
#endif
#ifdef TAV_HAVE_VIEW_COMMANDS
#include "editorapp/viewcommands.h"
#endif
#ifdef TAV_HAVE_DEVICE_COMMANDS
#include "editorapp/devicecommands.h"
#endif
#ifdef TAV_HAVE_LIBRARY_COMMANDS
#include "editorapp/librarycommands.h"
#endif
#ifdef TAV_HAVE_UNIT_COMMANDS
#include "editorapp/unitcommands.h"

#include <systemview/ctltavsystemcreator.h>
#include <units/displayunitcommands.h>
#endif
#ifdef TAV_HAVE_CREATION_COMMANDS
#include "editorapp/creationcommands.h"
#endif
#ifdef TAV_HAVE_EDITOR_DEVICES
#include <devices/devicedetection.h>
#include <devices/frmselectconnectedtargetsystem.h>
#endif

namespace tav::editor {

MainWindowParts EditorParts() {
    MainWindowParts parts;
#ifdef TAV_HAVE_EDITOR_WINDOWS
    // The channel windows keep their hooks alive through the parts' own copies.
    const auto channelHooks = AddEditorWindows(parts);
#ifdef TAV_HAVE_VIEW_COMMANDS
    AddViewCommands(parts, channelHooks);
#endif
#ifdef TAV_HAVE_UNIT_COMMANDS
    const auto units = AddDisplayUnits(parts, channelHooks);
#endif
#endif
#ifdef TAV_HAVE_EDITOR_PROJECT
    const auto project = AddEditorProject(parts);
#ifdef TAV_HAVE_UNIT_COMMANDS
    // The fourth channel has no window; its units count for the project's unit limit.
    units->setFourthChannelPanels([weak = std::weak_ptr<EditorProject>(project)]() {
        // Holds the project weakly, so the units do not keep it alive; once it is gone, the fourth
        // channel counts as 0 units.
        const auto p = weak.lock();
        return p ? p->FourthChannel().Panels() : 0;
    });
#endif
#ifdef TAV_HAVE_DEVICE_COMMANDS
    AddDeviceCommands(parts, project);
#endif
#ifdef TAV_HAVE_LIBRARY_COMMANDS
    AddLibraryCommands(parts, project);
#endif
#ifdef TAV_HAVE_CREATION_COMMANDS
    // Needs channelHooks and units from the blocks above, so a build with creation commands must
    // also define the macros for editor windows and unit commands.
    AddCreationCommands(parts, channelHooks, units, project);
#endif
#endif
#ifdef TAV_HAVE_EDITOR_DEVICES
    // The connection is fetched from the editor state when the callback runs, so it is the current
    // project's and not the one at start-up.
    parts.detectDevices = [](frmMain& window) {
        DetectConnectedSystems(editorState().gudtProject.Connection, &window);
    };
    parts.chooseConnectedSystem = [](frmMain& window) {
        ChooseConnectedTargetSystem(editorState().gudtProject.Connection, &window);
    };
#endif
#ifdef TAV_HAVE_EDITOR_ABOUT
    parts.commandHandlers.insert(QStringLiteral("HelpAbout"), [](frmMain& window) {
        frmAbout about(&window);
        tav::dialogs::execDialog(about);
    });
#endif
    return parts;
}

} // namespace tav::editor
