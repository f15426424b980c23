#include "editorapp/editorparts.h"

#ifdef TAV_HAVE_EDITOR_WINDOWS
#include <editorwindows/editorwindows.h>
#endif

namespace tav::editor {

MainWindowParts EditorParts() {
    MainWindowParts parts;
#ifdef TAV_HAVE_EDITOR_WINDOWS
    // The channel windows keep their hooks alive through the parts' own copies.
    AddEditorWindows(parts);
#endif
    return parts;
}

} // namespace tav::editor
