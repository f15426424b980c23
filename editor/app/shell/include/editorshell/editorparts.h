// The parts of the editor that this build has, put together for the main window.
#pragma once

#include "editorshell/frmmain.h"

namespace tav::editor {

// The main window's parts as far as the build has them: each channel document hosts the
// channel's system view when the system view control is part of the build.
MainWindowParts EditorParts();

} // namespace tav::editor
