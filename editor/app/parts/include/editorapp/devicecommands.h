// The main window's commands that reach the device: Transfer (Ctrl+F5, also the build-ready
// dialog's Transfer button) and Online Mode, over the project's channels and output window.
#pragma once

#include <memory>

namespace tav::editor {

class EditorProject;
struct MainWindowParts;

// Sets the handlers of ProjectTransfer and ViewOnlineMode in `parts`.
void AddDeviceCommands(MainWindowParts& parts, std::shared_ptr<EditorProject> project);

} // namespace tav::editor
