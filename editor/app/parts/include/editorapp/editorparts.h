// The parts of the editor that this build has, put together for the main window.
#pragma once

#include <editorshell/frmmain.h>

namespace tav::editor {

// The main window's parts as far as the build has them: with the editor's windows, each channel
// document hosts its channel window and the output dock the output window; without them the
// documents show empty work spaces.
MainWindowParts EditorParts();

} // namespace tav::editor
