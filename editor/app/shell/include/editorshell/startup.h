// The editor's start: one instance per user session, the user's settings brought up to date,
// the language catalogue checked, then the splash window or the main window, and a project file
// from the command line opened a second later.
#pragma once

#include "editorshell/frmmain.h"
#include "editorshell/frmsplash.h"
#include "editorshell/usersettings.h"

#include <QString>

#include <memory>
#include <optional>

namespace tav::editor {

// The project a command line names: the line trimmed, without the double quotes around it,
// when its extension (the last three characters, before the closing quote when quoted) is
// "tvp" in any case; nullopt for any other line.
std::optional<QString> CommandLineProject(const QString& commandLine);

class Startup {
public:
    explicit Startup(MainWindowParts parts = {});
    ~Startup();

    // Runs the start; true when the program goes on into its event loop (a window is shown),
    // false when it ends (a message has told the user why).
    bool Main(const QString& commandLine);

    frmMain* mainWindow() const { return m_main.get(); }
    frmSplash* splash() const { return m_splash.get(); }

    // Loads and shows the main window (once).
    void ShowMainWindow();

    // The wait before a command-line project opens.
    static constexpr int kOpenDelayMs = 1000;

private:
    MainWindowParts m_parts;
    SingleInstance m_instance;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmSplash> m_splash;
};

} // namespace tav::editor
