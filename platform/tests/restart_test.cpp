// The restart after a download: recorded in the simulated panel's folder and refused, unless the
// installation names a restart command, which then runs as an argument list.
#include "platform/restart.h"

#include "platform/files.h"

#include <fstream>
#include <gtest/gtest.h>

#include "scopedenv.h"

namespace fs = std::filesystem;
using namespace tav::restart;
using tav::testing::ScopedEnv;

namespace {

fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "restart" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// An installation whose machine hive names `command` (none when empty).
fs::path installation(const std::string& name, const std::string& command) {
    // The tests pass the name they gave freshDir themselves, so this empties their folder a second
    // time; call it before anything is created there.
    const fs::path root = freshDir(name) / "root";
    fs::create_directories(root / "Registry");
    // The command goes into the quoted hive value unchanged, so quotes and backslashes in it must
    // already carry the hive's escapes. An empty command still writes the value, with empty data.
    std::ofstream(root / "Registry" / "HKLM.reg", std::ios::binary)
        << "REGEDIT4\r\n[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n\"RestartCommand\"=\"" << command
        << "\"\r\n";
    return root;
}

// Counts line ends: a missing file gives 0, and a last line without one is not counted.
std::size_t lines(const fs::path& file) {
    std::error_code ec;
    const std::string content = tav::files::readAll(file, ec).value_or("");
    return static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
}

TEST(RestartTest, WithoutCommandIsRecordedAndRefused) {
    const fs::path panel = freshDir("norestart") / "panel";
    ScopedEnv device("TAVORA_PANEL_DEVICE", panel);
    ScopedEnv root("TAVORA_ROOT", installation("norestart", ""));
    std::string detail;
    EXPECT_EQ(requestRestart(&detail), Result::Refused);
    EXPECT_EQ(requestRestart(), Result::Refused);
    // Each refused request adds one line, and the second call shows that the detail pointer may be
    // omitted.
    EXPECT_EQ(lines(panel / kRequestFile), 2u);
    EXPECT_NE(detail.find("refused"), std::string::npos) << detail;
}

TEST(RestartTest, TheBundledInstallationNamesNoCommand) {
    const fs::path panel = freshDir("bundled") / "panel";
    ScopedEnv device("TAVORA_PANEL_DEVICE", panel);
    EXPECT_EQ(requestRestart(), Result::Refused);
    EXPECT_EQ(lines(panel / kRequestFile), 1u);
}

TEST(RestartTest, DefaultFolderIsTheUsersPanelDevice) {
    ScopedEnv device("TAVORA_PANEL_DEVICE", nullptr);
    ScopedEnv data("XDG_DATA_HOME", "/tmp/xdg-data");
    // The trailing slash counts: as paths, Panel/ and Panel compare unequal.
    EXPECT_EQ(panelDeviceFolder(), fs::path("/tmp/xdg-data/Tavora/Devices/Panel/"));
}

TEST(RestartTest, ConfiguredCommandRunsAsArguments) {
    const fs::path dir = freshDir("command");
    const fs::path marker = dir / "it ran; rm -rf x";
    ScopedEnv device("TAVORA_PANEL_DEVICE", dir / "panel");
    // The hive's escaped quotes become plain ones in the command line. They hold the path with its
    // spaces together, so the marker appears under its full name only when touch gets it as one
    // argument.
    ScopedEnv root("TAVORA_ROOT", installation("command", "touch \\\"" + marker.string() + "\\\""));
    EXPECT_EQ(requestRestart(), Result::Requested);
    // Checked right after the call, so requestRestart has to wait for the command to finish.
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(lines(dir / "panel" / kRequestFile), 1u);
}

TEST(RestartTest, FailingOrMissingCommandIsRefused) {
    // The first command starts and exits with a failure status; the second cannot be started at
    // all.
    for (const char* command : {"false", "/nonexistent/restart-now"}) {
        SCOPED_TRACE(command);
        const fs::path dir = freshDir("failing");
        ScopedEnv device("TAVORA_PANEL_DEVICE", dir / "panel");
        ScopedEnv root("TAVORA_ROOT", installation("failing", command));
        std::string detail;
        EXPECT_EQ(requestRestart(&detail), Result::Refused);
        EXPECT_NE(detail.find(command), std::string::npos) << detail;
    }
}

TEST(RestartTest, SplitsCommandLines) {
    using Args = std::vector<std::string>;
    // Blanks separate arguments outside quotes, and a doubled quote inside quotes stands for one
    // quote. An empty pair of quotes gives one empty argument, where blanks alone give none.
    // Characters such as ; and | have no special meaning.
    const std::pair<std::string, Args> cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"systemctl reboot", {"systemctl", "reboot"}},
        {"  a\t b  ", {"a", "b"}},
        {"\"/opt/my tools/restart\" --now", {"/opt/my tools/restart", "--now"}},
        {"say \"a \"\"quoted\"\" word\"", {"say", "a \"quoted\" word"}},
        {"\"\"", {""}},
        {"a;b|c $(d)", {"a;b|c", "$(d)"}},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(splitCommandLine(line), expected) << line;
    }
}

} // namespace
