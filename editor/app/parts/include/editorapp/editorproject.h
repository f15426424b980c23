// The main window's project: opening, saving and closing it through the project files over the
// channel windows' system views and a fourth system view without a window, and the File commands
// that run them. The same channel adapters serve the compiler, so a build reads the channels the
// way a save writes them.
#pragma once

#include <memory>

namespace tav::project {
class ProjectFiles;
}
namespace tav::compiler {
class CompilerProject;
class CompilerMainWindow;
} // namespace tav::compiler
namespace tav::systemview {
class ctlTAVSystemCreator;
}

namespace tav::editor {

class frmMain;
struct MainWindowParts;

// One per main window; it binds itself to the window given at its first use.
class EditorProject {
public:
    EditorProject();
    ~EditorProject();
    EditorProject(const EditorProject&) = delete;
    EditorProject& operator=(const EditorProject&) = delete;

    project::ProjectFiles& Files(frmMain& main);
    // The channels 1 to 4 and the main window as the compiler reads them.
    compiler::CompilerProject& CompilerChannels(frmMain& main);
    compiler::CompilerMainWindow& CompilerWindow(frmMain& main);
    // The build command: builds the output file and shows the ready dialog.
    void Build(frmMain& main);
    // The system view holding the units of a fourth channel; it is never shown.
    systemview::ctlTAVSystemCreator& FourthChannel();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Sets the project parts of `parts`: opening (command line, recent files, File Open), closing
// (File Close and the main window's shutdown), File Save and Save As, and the build command.
std::shared_ptr<EditorProject> AddEditorProject(MainWindowParts& parts);

} // namespace tav::editor
