// The folders the suite finds its installation, its user data and its temporary files in. Every
// folder text ends with '/'. Environment variables are read on each call, so tests can point them
// elsewhere with setenv.
#pragma once

#include <optional>
#include <string>

namespace tav::folders {

// Shell folder numbers the callers pass to specialFolder.
inline constexpr int CSIDL_APPDATA = 26;        // the user's application data
inline constexpr int CSIDL_COMMON_APPDATA = 35; // the installation's data
inline constexpr int CSIDL_SYSTEM = 37;         // where the suite's programs and libraries lie

// The installation root: $TAVORA_ROOT when set and not empty, else the repository's data/ folder
// that the build was configured with.
std::string installationRoot();

// The user's application data: $XDG_DATA_HOME/Tavora/ (default ~/.local/share/Tavora/). Not
// created here.
std::string userAppDataFolder();

// The folder of the user's settings hive: $XDG_CONFIG_HOME/Tavora/ (default ~/.config/Tavora/).
// Not created here.
std::string userConfigFolder();

// The folder of the running program, which holds the suite's programs and shared libraries.
std::string systemFolder();

// The folder for a shell folder number: 35 the installation root, 26 the user's application data,
// 37 the system folder; "" for any other number.
std::string specialFolder(int csidl);

// The user's private temporary folder, created with mode 0700 when missing: Tavora/ under
// $XDG_RUNTIME_DIR, else Tavora-<uid>/ under $TMPDIR (default /tmp). nullopt, with the reason in
// `error`, when it cannot be created or when what is there is a symbolic link, not a folder, owned
// by another user or open to group or others; such a folder is left exactly as it is. This is the
// one place that hands out temporary paths.
std::optional<std::string> privateTempFolder(std::string* error = nullptr);

} // namespace tav::folders
