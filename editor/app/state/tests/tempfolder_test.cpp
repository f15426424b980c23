/*
 * Runs the temp folder functions against real folders below the test binary folder, with
 * XDG_RUNTIME_DIR pointing there. SetUp prepares an empty runtime folder for each test before the
 * functions are called, since they derive their path from that variable. The tests cover creation,
 * selective emptying, a link in the folder's place and a private folder with too wide permissions.
 */
#include <editorstate/tempfolder.h>

#include "scopedenv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tav::editor {
namespace {

namespace fs = std::filesystem;

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not meet each other's files.
        m_runtime = fs::path(TAV_TEST_BINARY_DIR) / "tempfolder-runtime" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A former run may have left files, links or wide permissions behind.
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all, fs::perm_options::replace);
        m_env.emplace("XDG_RUNTIME_DIR", m_runtime);
    }
    // The expected path is spelled out here and not asked from the code under test.
    fs::path folder() const { return m_runtime / "Tavora" / "TavoraTemp"; }

    fs::path m_runtime;
    // Optional because the value to set is known only once SetUp has built the path.
    std::optional<tav::testing::ScopedEnv> m_env;
};

TEST_F(TempFolderTest, LiesInThePrivateFolderAndIsCreatedPrivate) {
    const auto path = ProjectTempFolder();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->toStdString(), folder().string() + "/");
    EXPECT_EQ(EmptyTempFolder(), 0) << "a missing folder is empty";
    ASSERT_TRUE(CreateProjectTempFolder());
    // Masking with perms::all leaves the nine access bits, which must equal 0700.
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(CreateProjectTempFolder()) << "an existing folder is fine";
}

TEST_F(TempFolderTest, EmptyingDeletesOnlyRegularFilesAndFollowsNoLink) {
    ASSERT_TRUE(CreateProjectTempFolder());
    const fs::path outside = m_runtime / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(folder() / "Description.txt") << "x";
    std::ofstream(folder() / "001.key") << "y";
    fs::create_directories(folder() / "sub");
    std::ofstream(folder() / "sub" / "inner.txt") << "z";
    fs::create_symlink(outside / "keep.txt", folder() / "link.txt");
    fs::create_directory_symlink(outside, folder() / "linkdir");

    EXPECT_EQ(EmptyTempFolder(), 0);

    EXPECT_FALSE(fs::exists(folder() / "Description.txt"));
    EXPECT_FALSE(fs::exists(folder() / "001.key"));
    // Emptying does not descend, so a file one level down survives along with its folder.
    EXPECT_TRUE(fs::exists(folder() / "sub" / "inner.txt"));
    // is_symlink looks at the link itself; exists would follow it and test the target.
    EXPECT_TRUE(fs::is_symlink(folder() / "link.txt"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(TempFolderTest, ALinkInTheFoldersPlaceIsRefused) {
    const fs::path outside = m_runtime / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "keep";
    ASSERT_TRUE(ProjectTempFolder().has_value()); // creates the private folder
    fs::create_directories(folder().parent_path());
    // The link's parent must exist by now, as this call creates no folders on the way.
    fs::create_directory_symlink(outside, folder());

    QString error;
    EXPECT_FALSE(CreateProjectTempFolder(&error));
    EXPECT_FALSE(error.isEmpty());
    // The refused open reports something other than a missing folder, so the result is 1 and not
    // 0.
    EXPECT_EQ(EmptyTempFolder(&error), 1);
    EXPECT_TRUE(fs::exists(outside / "victim.txt"));
}

TEST_F(TempFolderTest, ARefusedPrivateFolderIsAFailure) {
    fs::permissions(m_runtime, fs::perms::owner_all | fs::perms::others_all,
                    fs::perm_options::replace);
    fs::create_directories(m_runtime / "Tavora");
    // Mode 0777 lets others write into the private folder, which makes it unacceptable as a base.
    fs::permissions(m_runtime / "Tavora", fs::perms::all, fs::perm_options::replace);
    QString error;
    EXPECT_FALSE(ProjectTempFolder(&error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // Called without an error pointer, which must be accepted on the failure path too.
    EXPECT_FALSE(CreateProjectTempFolder());
    EXPECT_EQ(EmptyTempFolder(), 1);
}

} // namespace
} // namespace tav::editor
