// The restart after a download. A desktop or build machine must never restart because a dialog
// asked for it, so by default the request is only recorded in the simulated panel's folder and
// reported refused. Only an installation that names a restart command in its machine settings
// (value RestartCommand of SOFTWARE\ORVEL\TAVORA\GENERAL) gets one: that command is run as an
// argument list, never through a shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tav::restart {

// The file in the simulated panel's folder that gets one line per request.
inline constexpr const char* kRequestFile = "restart-requests.txt";

// The simulated panel's folder: $TAVORA_PANEL_DEVICE when set and not empty, else
// <user's application data>Devices/Panel/. Ends with '/'.
std::filesystem::path panelDeviceFolder();

// A command line split into its arguments: blanks and tabs separate them, double quotes group
// (a quote inside quotes is written as two), nothing else is special. Empty for a blank line.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

enum class Result {
    Refused,   // recorded only (no restart command), or the command failed or could not start
    Requested, // the restart command ran and exited with 0
};

// Records the request (creating the folder when missing), then runs the restart command when the
// installation names one and waits for it. `detail` (when given) receives what happened, for a
// log or a message.
Result requestRestart(std::string* detail = nullptr);

} // namespace tav::restart
