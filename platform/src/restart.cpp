/*
 * Records a restart request and then runs the configured restart command. requestRestart drives
 * the rest: record adds a line to a file in panelDeviceFolder, the command line comes from the
 * machine hive, splitCommandLine cuts it into arguments, and run starts the program and waits for
 * it. A failure to record does not stop the command, and the result depends on the command alone.
 * Messages of the steps gather in detail, one per line, if the caller passes a string.
 */
#include "platform/restart.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. run passes it on, so the command gets this
// process's environment.
extern char** environ;

namespace tav::restart {

namespace {

constexpr std::string_view kGeneralKey = "SOFTWARE\\ORVEL\\TAVORA\\GENERAL";
constexpr std::string_view kCommandValue = "RestartCommand";

void say(std::string* detail, const std::string& text) {
    if (detail != nullptr) {
        if (!detail->empty()) {
            *detail += '\n';
        }
        *detail += text;
    }
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Appends one line to the request file, replacing the file atomically.
bool record(std::string* detail) {
    const std::filesystem::path folder = panelDeviceFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        say(detail, "cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    const std::filesystem::path file = folder / kRequestFile;
    std::string content;
    if (std::filesystem::exists(file, ec)) {
        // atomicWrite replaces the whole file, so the old lines are read first. Giving up when
        // that fails keeps them from being overwritten.
        std::optional<std::string> old = files::readAll(file, ec);
        if (!old) {
            say(detail, "cannot read " + file.string() + ": " + ec.message());
            return false;
        }
        content = std::move(*old);
    }
    content += timestamp() + " restart requested (process " + std::to_string(::getpid()) + ")\n";
    if (!files::atomicWrite(file, content, ec)) {
        say(detail, "cannot write " + file.string() + ": " + ec.message());
        return false;
    }
    say(detail, "recorded in " + file.string());
    return true;
}

// Runs the command and waits for it; true when it exited with 0.
bool run(const std::vector<std::string>& arguments, std::string* detail) {
    std::vector<char*> argv;
    // The pointers refer to the strings in arguments, which must stay unchanged until the spawn is
    // done. The list must not be empty, which requestRestart checks.
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawned != 0) {
        say(detail, "cannot start " + arguments[0] + ": " + std::strerror(spawned));
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait; without the retry a child still running would be reported
    // as a failure.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            say(detail,
                std::string("cannot wait for the restart command: ") + std::strerror(errno));
            return false;
        }
    }
    // The exit code has meaning only after a normal exit, so a child ended by a signal counts as
    // failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        say(detail, "restart command " + arguments[0] + " ran");
        return true;
    }
    say(detail, "restart command " + arguments[0] + " failed");
    return false;
}

} // namespace

std::filesystem::path panelDeviceFolder() {
    const char* configured = std::getenv("TAVORA_PANEL_DEVICE");
    // An empty variable counts as unset, which also makes back() valid below.
    if (configured != nullptr && *configured != '\0') {
        std::string folder = configured;
        if (folder.back() != '/') {
            folder += '/';
        }
        return folder;
    }
    return folders::userAppDataFolder() + "Devices/Panel/";
}

// Splits at spaces and tabs outside quotes. The line run "a ""b"" c" gives run and a "b" c. A
// backslash is an ordinary character, and a quote left open takes in the rest of the line.
std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char ch = commandLine[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
                    current += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += ch;
            }
        } else if (ch == ' ' || ch == '\t') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                // A moved-from string has unspecified content, so it is cleared before the next
                // argument.
                current.clear();
                inArgument = false;
            }
        } else if (ch == '"') {
            quoted = true;
            // Set by the quote itself, so that "" gives an empty argument instead of none.
            inArgument = true;
        } else {
            current += ch;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

Result requestRestart(std::string* detail) {
    if (detail != nullptr) {
        detail->clear();
    }
    record(detail);
    const std::optional<std::string> command =
        registry::readValue(registry::Hive::Machine, kGeneralKey, kCommandValue);
    const std::vector<std::string> arguments =
        command ? splitCommandLine(cp1252::toUtf8(*command)) : std::vector<std::string>{};
    // A missing value, a hive that cannot be read and a blank command all end here.
    if (arguments.empty()) {
        say(detail, "no restart command configured: refused");
        return Result::Refused;
    }
    return run(arguments, detail) ? Result::Requested : Result::Refused;
}

} // namespace tav::restart
