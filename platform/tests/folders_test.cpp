/*
 * Finds the program's folders from environment variables and checks the private temporary folder.
 * The tests point HOME, TMPDIR and the XDG variables at freshly made folders through ScopedEnv, so
 * the result depends on the test and not on the machine. The temporary folder is created with mode
 * 0700 or reused, and anything already in its place that is a link, a plain file, open to others
 * or owned by another user is refused and left as it was.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scopedenv.h"

namespace fs = std::filesystem;
using namespace tav::folders;

using tav::testing::ScopedEnv;

namespace {

// Errors while clearing go into ec and are ignored, but create_directories is called without one
// and throws, so a test does not carry on without its folder.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "folders" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// lstat describes a link itself and not its target, so the mode of a planted link and that of the
// folder behind it can be checked apart. The mask drops the file type and keeps the permission
// bits.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(Folders, InstallationRootAndSpecialFolders) {
    const fs::path home = freshDir("home");
    const ScopedEnv homeVar("HOME", home);
    const ScopedEnv data("XDG_DATA_HOME", nullptr);
    // A relative path in an XDG variable does not count, so the configuration folder below is the
    // default one under HOME.
    const ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    {
        const ScopedEnv root("TAVORA_ROOT", nullptr);
        EXPECT_EQ(installationRoot(), std::string(TAV_SOURCE_DATA_DIR) + "/");
    }
    const ScopedEnv root("TAVORA_ROOT", "/opt/tavora");
    EXPECT_EQ(installationRoot(), "/opt/tavora/");

    // On Linux this link names the running program, here the test program itself.
    const std::string exeFolder = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    // 36 lies between two known numbers and -1 below them all; both must give an empty string, not
    // a neighbour's folder.
    const struct {
        int csidl;
        std::string folder;
    } cases[] = {
        {35, "/opt/tavora/"},
        {26, home.string() + "/.local/share/Tavora/"},
        {37, exeFolder},
        {0, ""},
        {36, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(specialFolder(c.csidl), c.folder) << c.csidl;
    }
    EXPECT_EQ(userConfigFolder(), home.string() + "/.config/Tavora/");

    // The value already ends in a slash, and the result must not contain a double one.
    const ScopedEnv data2("XDG_DATA_HOME", "/xdg/data/");
    EXPECT_EQ(specialFolder(26), "/xdg/data/Tavora/");
}

TEST(PrivateTempFolder, IsCreatedPrivateUnderTheRuntimeFolder) {
    const fs::path runtime = freshDir("runtime");
    const ScopedEnv var("XDG_RUNTIME_DIR", runtime);
    // With 0277 masked out, a folder requested as 0700 would come out as 0500 and its owner could
    // not write to it, yet 0700 is expected below. The mask applies to the whole process, so it is
    // put back before the first ASSERT can leave the test.
    const mode_t oldMask = ::umask(0077 | 0200); // even a hostile umask gives a usable folder
    std::string error;
    const auto folder = privateTempFolder(&error);
    ::umask(oldMask);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, (runtime / "Tavora").string() + "/");
    EXPECT_EQ(modeOf(runtime / "Tavora"), 0700u);
    EXPECT_EQ(privateTempFolder(), folder); // the same folder next time
}

TEST(PrivateTempFolder, FallsBackToTheSharedFolderWithTheUserIdInItsName) {
    const fs::path tmp = freshDir("tmp");
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv tmpdir("TMPDIR", tmp);
    // The user id keeps the folders of different users apart when they share one temporary folder.
    const std::string expected = (tmp / ("Tavora-" + std::to_string(::geteuid()))).string() + "/";
    EXPECT_EQ(privateTempFolder(), expected);

    // A runtime folder that does not exist is passed over as well.
    const ScopedEnv gone("XDG_RUNTIME_DIR", tmp / "missing");
    EXPECT_EQ(privateTempFolder(), expected);
}

TEST(PrivateTempFolder, RefusesPlantedFoldersAndTouchesNothingInThem) {
    const fs::path base = freshDir("planted");
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv tmpdir("TMPDIR", base);
    const fs::path planted = base / ("Tavora-" + std::to_string(::geteuid()));
    const fs::path victim = base / "victim";
    fs::create_directory(victim);
    std::ofstream(victim / "keep.txt") << "keep";

    // Taken before the planting starts, to show at the end that no refusal changed the folder
    // behind the link.
    const mode_t victimMode = modeOf(victim);

    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
        fs::path kept; // a file that must survive the refusal
    };
    // The mode is set by a separate chmod because the umask would cut bits from a mode given at
    // creation; 0770 could become 0750.
    auto openFolder = [&](mode_t mode) {
        fs::create_directory(planted);
        ::chmod(planted.c_str(), mode);
        std::ofstream(planted / "keep.txt") << "keep";
    };
    const std::vector<Case> cases = {
        {"link", [&] { fs::create_directory_symlink(victim, planted); }, "symbolic link",
         victim / "keep.txt"},
        {"open folder", [&] { openFolder(0755); }, "open to group or others (mode 0755)",
         planted / "keep.txt"},
        {"group folder", [&] { openFolder(0770); }, "open to group or others (mode 0770)",
         planted / "keep.txt"},
        {"other-writable folder", [&] { openFolder(0702); }, "(mode 0702)", planted / "keep.txt"},
        {"file", [&] { std::ofstream(planted) << "x"; }, "not a folder", planted},
    };
    for (const auto& c : cases) {
        // remove_all deletes a link without following it, so the victim folder outlives the link
        // case.
        fs::remove_all(planted);
        c.plant();
        const mode_t plantedMode = modeOf(planted);
        std::string error;
        EXPECT_EQ(privateTempFolder(&error), std::nullopt) << c.what;
        EXPECT_NE(error.find(planted.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(fs::exists(c.kept)) << c.what;
        // A folder that is too open must be refused, not repaired: one planted as 0755 still has
        // to be 0755 afterwards.
        EXPECT_EQ(modeOf(planted), plantedMode) << c.what;
    }
    EXPECT_EQ(modeOf(victim), victimMode);

    fs::remove_all(planted);
    // Giving a folder to another user takes root, so other users stop here with the five cases
    // above already checked.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of another user can only be planted by root";
    }
    // The folder takes over the attributes of base and is then set to 0700, so that its owner is
    // the one ground left for refusing it.
    fs::create_directory(planted, base);
    ::chmod(planted.c_str(), 0700);
    std::ofstream(planted / "keep.txt") << "keep";
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_EQ(privateTempFolder(&error), std::nullopt);
    EXPECT_NE(error.find("belongs to user 65534"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(planted / "keep.txt"));
}
