// The commands that create and fill a project: File > New (wizard or template dialog), the Edit
// clipboard commands with the channel windows' and the hardware tree's clipboard members, Project
// > Settings and the symbol library of the insert command. User-interface thread only.
#pragma once

#include <memory>

namespace tav::editor {

class DisplayUnitCommands;
class EditorProject;
struct ChannelWindowHooks;
struct MainWindowParts;

// Adds these commands' handlers and the clipboard's parts to `parts` and `hooks`; the unit
// commands add the units, the project closes and opens the project files.
void AddCreationCommands(MainWindowParts& parts, const std::shared_ptr<ChannelWindowHooks>& hooks,
                         std::shared_ptr<DisplayUnitCommands> units,
                         std::shared_ptr<EditorProject> project);

} // namespace tav::editor
