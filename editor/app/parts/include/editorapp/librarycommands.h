// The commands that keep the installation's library and make files from the project: File > Save
// as template, Project > Export empty file and Setup disk, Extras > Add display unit to the
// hardware library and Import target system file. User-interface thread only.
#pragma once

#include <memory>

namespace tav::editor {

class EditorProject;
struct MainWindowParts;

// Adds the five commands' handlers to `parts`; the project gives the save and the build.
void AddLibraryCommands(MainWindowParts& parts, std::shared_ptr<EditorProject> project);

} // namespace tav::editor
