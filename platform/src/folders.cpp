/*
 * Works out the folders the program uses: installation root, per-user data and configuration, the
 * running program's own folder and a private temporary one. Paths come from environment variables
 * with fallbacks and are returned with a trailing slash. Only privateTempFolder creates anything,
 * and it accepts its folder only after checking type, owner and mode.
 */
#include "platform/folders.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TAV_DEFAULT_ROOT
#error "TAV_DEFAULT_ROOT must name the installation root a build-tree run uses"
#endif

namespace fs = std::filesystem;

namespace tav::folders {
namespace {

constexpr std::string_view kSuiteFolder = "Tavora";

// An environment variable that holds an absolute path; XDG says relative ones are to be ignored.
std::optional<std::string> absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || v[0] != '/') {
        return std::nullopt;
    }
    return std::string(v);
}

// Tries HOME, then the user's entry in the password database, and last "/", so the result is never
// empty.
std::string homeFolder() {
    if (auto home = absoluteEnv("HOME")) {
        return *home;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

// With the variable unset and HOME=/home/u, ".config" gives "/home/u/.config/Tavora/".
std::string xdgFolder(const char* variable, std::string_view fallbackBelowHome) {
    const std::string base =
        absoluteEnv(variable).value_or(paths::join(homeFolder(), fallbackBelowHome));
    return paths::withTrailingSlash(paths::join(base, kSuiteFolder));
}

// Follows links, unlike the lstat check in privateTempFolder.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Masked to four octal digits, so the text and its end mark fit the buffer.
std::string octal(mode_t mode) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
    return buf;
}

} // namespace

// An empty TAVORA_ROOT counts as unset. A relative root is taken from the current directory, and
// ".." is resolved in the text alone: "/opt/a/../b" becomes "/opt/b/".
std::string installationRoot() {
    const char* v = std::getenv("TAVORA_ROOT");
    const std::string root = v != nullptr && v[0] != '\0' ? std::string(v) : TAV_DEFAULT_ROOT;
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec);
    return paths::withTrailingSlash(ec ? root : absolute.lexically_normal().string());
}

std::string userAppDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string userConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

// The folder of the running executable, or "" when the link can't be read.
std::string systemFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) {
        return "";
    }
    return paths::withTrailingSlash(exe.parent_path().string());
}

// An unknown id gives "", so callers must check before joining a name to it.
std::string specialFolder(int csidl) {
    switch (csidl) {
    case CSIDL_COMMON_APPDATA:
        return installationRoot();
    case CSIDL_APPDATA:
        return userAppDataFolder();
    case CSIDL_SYSTEM:
        return systemFolder();
    default:
        return "";
    }
}

// Returns nullopt when the folder is refused, with the reason in error unless that is null. With
// neither variable set, user 1000 gets "/tmp/Tavora-1000/".
std::optional<std::string> privateTempFolder(std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };

    std::string folder;
    if (auto runtime = absoluteEnv("XDG_RUNTIME_DIR"); runtime && isFolder(*runtime)) {
        folder = paths::join(*runtime, kSuiteFolder);
    } else {
        const std::string base = absoluteEnv("TMPDIR").value_or("/tmp");
        // A shared folder: the user id in the name keeps users apart; the checks below keep
        // out a folder that another user planted under that name.
        folder = paths::join(base, std::string(kSuiteFolder) + "-" + std::to_string(::geteuid()));
    }

    // mkdir makes the folder or fails in one step, so success proves that it is new. An existing
    // entry is not an error yet; it has to pass the checks below.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken the owner's bits; the folder is ours, so set them exactly.
        if (::chmod(folder.c_str(), 0700) != 0) {
            return fail(folder + ": cannot set the folder's mode: " + std::strerror(errno));
        }
    } else if (errno != EEXIST) {
        return fail(folder + ": cannot create the temporary folder: " + std::strerror(errno));
    }

    // Everything is checked on the entry itself, never following a link, and nothing in a
    // refused folder is touched.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        return fail(folder + ": cannot examine the temporary folder: " + std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode)) {
        return fail(folder + ": refused as temporary folder: it is a symbolic link");
    }
    if (!S_ISDIR(st.st_mode)) {
        return fail(folder + ": refused as temporary folder: it is not a folder");
    }
    if (st.st_uid != ::geteuid()) {
        return fail(folder + ": refused as temporary folder: it belongs to user " +
                    std::to_string(st.st_uid));
    }
    // Any bit for group or others refuses it: 0755 & 077 is 055, while 0700 leaves 0.
    if ((st.st_mode & 077) != 0) {
        return fail(folder + ": refused as temporary folder: it is open to group or others (mode " +
                    octal(st.st_mode) + ")");
    }
    return paths::withTrailingSlash(folder);
}

} // namespace tav::folders
