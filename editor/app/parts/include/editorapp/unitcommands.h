// The hardware tree in its dock and the display unit commands of the main window: the command
// handlers, the channel windows' unit and tree members, the tree's device dialogs and the lock
// panels dialog. User-interface thread only.
#pragma once

#include <memory>

namespace tav::editor {

struct ChannelWindowHooks;
struct MainWindowParts;
class DisplayUnitCommands;

// Adds the tree form, the commands' handlers and the channel windows' unit and tree members to
// `parts` and `hooks`. The object returned serves the other parts that add units (its main
// window is set when the tree is docked or a command runs).
std::shared_ptr<DisplayUnitCommands>
AddDisplayUnits(MainWindowParts& parts, const std::shared_ptr<ChannelWindowHooks>& hooks);

} // namespace tav::editor
