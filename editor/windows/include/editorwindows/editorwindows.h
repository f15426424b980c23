// The editor's windows for the main window: a channel window in each of the three channel
// documents and the output window in its dock.
#pragma once

#include "editorwindows/channelhooks.h"

#include <memory>

namespace tav::editor {

struct MainWindowParts;

// Sets the channel and output window parts of `parts`. The channel windows route to the hooks
// returned; set them before the main window loads or at any time after.
std::shared_ptr<ChannelWindowHooks> AddEditorWindows(MainWindowParts& parts);

} // namespace tav::editor
