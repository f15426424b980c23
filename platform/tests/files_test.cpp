#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesizelimit.h"

namespace fs = std::filesystem;
using namespace tav::files;
using tav::testing::FileSizeLimit;

// While nonzero, rename() fails with this error number. The test program's own rename stands in
// front of the C library's, so a replace can be made to fail after its temporary file is written.
int g_renameFails = 0;

extern "C" int rename(const char* from, const char* to) {
    if (g_renameFails != 0) {
        errno = g_renameFails;
        return -1;
    }
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace {

fs::path freshDir(const char* name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / name;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string read(const fs::path& p) {
    std::error_code ec;
    return readAll(p, ec).value_or("<unreadable>");
}

} // namespace

TEST(AtomicWrite, CreatesAndReplacesKeepingMode) {
    const fs::path dir = freshDir("atomic_replace");
    const fs::path f = dir / "a.ini";
    std::error_code ec;
    ASSERT_TRUE(atomicWrite(f, std::string("one\r\n\0two", 10), ec)) << ec.message();
    EXPECT_EQ(read(f), std::string("one\r\n\0two", 10));
    ::chmod(f.c_str(), 0640);
    ASSERT_TRUE(atomicWrite(f, "new", ec));
    EXPECT_EQ(read(f), "new");
    struct stat st {};
    ::stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, FailureLeavesOriginalByteIdentical) {
    const fs::path dir = freshDir("atomic_fail");
    const fs::path f = dir / "keep.lyt";
    const std::string original = "\x00\xFF original bytes";
    std::ofstream(f, std::ios::binary) << original;

    // A read-only target is refused.
    ::chmod(f.c_str(), 0444);
    std::error_code ec;
    EXPECT_TRUE(isReadOnly(f));
    EXPECT_FALSE(atomicWrite(f, "replacement", ec));
    EXPECT_EQ(ec.value(), EACCES);
    EXPECT_EQ(read(f), original);

    // A folder that refuses new files (no write bit) fails before the rename; root ignores mode
    // bits on folders, so there the folder is replaced by a path through a regular file.
    ::chmod(f.c_str(), 0644);
    const fs::path blocked = geteuid() == 0 ? f / "x" : f;
    if (geteuid() != 0) {
        ::chmod(dir.c_str(), 0555);
    }
    EXPECT_FALSE(atomicWrite(blocked, "replacement", ec));
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(read(f), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A folder in place of the target is refused.
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(atomicWrite(dir / "sub", "x", ec));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

// Failures once the temporary file exists, whoever runs the test: the disk filling part-way
// through the new content, and the rename over the target. Each leaves the target byte for byte
// and no temporary file behind, and reports its error.
TEST(AtomicWrite, FailureAfterTheTemporaryFileIsWrittenLeavesTheOriginal) {
    const fs::path dir = freshDir("atomic_fail_late");
    const fs::path f = dir / "keep.reg";
    const std::string original = "REGEDIT4\r\n\xE9 original";
    std::ofstream(f, std::ios::binary) << original;
    std::error_code ec;
    {
        const FileSizeLimit limit(64);
        EXPECT_FALSE(atomicWrite(f, std::string(4096, 'x'), ec));
    }
    EXPECT_EQ(ec.value(), EFBIG);
    EXPECT_EQ(read(f), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    g_renameFails = EXDEV;
    EXPECT_FALSE(atomicWrite(f, "replacement", ec));
    g_renameFails = 0;
    EXPECT_EQ(ec.value(), EXDEV);
    EXPECT_EQ(read(f), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A new file that cannot be renamed into place does not appear.
    g_renameFails = EIO;
    EXPECT_FALSE(atomicWrite(dir / "new.reg", "content", ec));
    g_renameFails = 0;
    EXPECT_EQ(ec.value(), EIO);
    EXPECT_FALSE(fs::exists(dir / "new.reg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    ASSERT_TRUE(atomicWrite(f, "replacement", ec)) << ec.message();
    EXPECT_EQ(read(f), "replacement");
}

TEST(AtomicWrite, SavesUnderTheLongestNameTheFileSystemTakes) {
    const fs::path dir = freshDir("atomic_long_name");
    const fs::path f = dir / (std::string(250, 'n') + ".lyt");
    std::error_code ec;
    ASSERT_TRUE(atomicWrite(f, "one", ec)) << ec.message();
    ASSERT_TRUE(atomicWrite(f, "two", ec)) << ec.message();
    EXPECT_EQ(read(f), "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(ReadAll, RefusesFoldersAndMissingFiles) {
    const fs::path dir = freshDir("read_all");
    std::error_code ec;
    EXPECT_FALSE(readAll(dir, ec));
    EXPECT_EQ(ec.value(), EISDIR);
    EXPECT_FALSE(readAll(dir / "none", ec));
    EXPECT_EQ(ec.value(), ENOENT);
    std::ofstream(dir / "big") << std::string(100, 'x');
    EXPECT_FALSE(readAll(dir / "big", ec, 99));
    EXPECT_TRUE(readAll(dir / "big", ec, 100));
}
