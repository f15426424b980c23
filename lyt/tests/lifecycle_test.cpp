// Opening, creating and closing: the one slot, handles, read-only files, saves that fail, the
// save at process exit, and paths in both text forms.
#include "lytfixtures.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace lyttest;
using namespace tav::win;

namespace {

// Adds nothing to LytTest, but its name becomes the suite name, which SetUp puts into the folder
// path of each test.
class LytLifecycle : public LytTest {};

using Call = std::function<std::int32_t(LytFileHandle)>;
// The name is used for failure traces and also by isWriter, so an entry must carry the exact name
// of the function it calls.
struct NamedCall {
    const char* name;
    Call call;
};

// Every function that takes a handle, each with arguments that are fine for a file of 3 panels.
std::vector<NamedCall> everyHandleCall() {
    // The buffers are static because the lambdas run after this function has returned. Static
    // storage also lets the lambdas use them without a capture.
    static char text[256];
    static char16_t wide[256];
    static std::uint8_t b;
    static std::uint32_t ms;
    static std::int32_t flag;
    static std::uint8_t codes[22];
    static std::uint8_t press, release;
    // The lock group readers and writers share this array. The two ones are the entries the
    // writers pass; the remaining 14 start at zero.
    static std::int32_t entries[16] = {1, 1};
    return {
        {"LytCloseFile", [](auto f) { return LytCloseFile(f); }},
        {"LytCloseFileEx", [](auto f) { return LytCloseFileEx(f, 0); }},
        {"LytReadFileVersionA", [](auto f) { return LytReadFileVersionA(f, text, 256); }},
        {"LytReadFileVersionW", [](auto f) { return LytReadFileVersionW(f, wide, 256); }},
        {"LytReadFileBuildDateA", [](auto f) { return LytReadFileBuildDateA(f, text, 256); }},
        {"LytReadFileBuildDateW", [](auto f) { return LytReadFileBuildDateW(f, wide, 256); }},
        {"LytReadUserInfoA", [](auto f) { return LytReadUserInfoA(f, text, 256); }},
        {"LytReadUserInfoW", [](auto f) { return LytReadUserInfoW(f, wide, 256); }},
        {"LytReadPanelCount", [](auto f) { return LytReadPanelCount(f, &b); }},
        {"LytReadValidPanelCount", [](auto f) { return LytReadValidPanelCount(f, &b); }},
        {"LytReadPanelLockTime", [](auto f) { return LytReadPanelLockTime(f, &ms); }},
        {"LytReadKeyLayerMode", [](auto f) { return LytReadKeyLayerMode(f, &b); }},
        {"LytReadSpecialLedNumber", [](auto f) { return LytReadSpecialLedNumber(f, 0, 0, 0, &b); }},
        {"LytReadKeySwitchNumber", [](auto f) { return LytReadKeySwitchNumber(f, 0, 0, 0, &b); }},
        {"LytReadKeyScanCodes",
         [](auto f) { return LytReadKeyScanCodes(f, 0, 0, 0, codes, &press, &release); }},
        {"LytFileIsReadOnly", [](auto f) { return LytFileIsReadOnly(f, &flag); }},
        {"LytFileIsModified", [](auto f) { return LytFileIsModified(f, &flag); }},
        {"LytReadPanelLockGroup", [](auto f) { return LytReadPanelLockGroup(f, entries, 16); }},
        {"LytReadPanelLockGroupEx",
         [](auto f) { return LytReadPanelLockGroupEx(f, 0, entries, 16); }},
        {"LytWriteFileVersionA", [](auto f) { return LytWriteFileVersionA(f, "01.01", 5); }},
        {"LytWriteFileVersionW", [](auto f) { return LytWriteFileVersionW(f, u"01.01", 0); }},
        {"LytWriteFileBuildDateA", [](auto f) { return LytWriteFileBuildDateA(f, "x", 1); }},
        {"LytWriteFileBuildDateW", [](auto f) { return LytWriteFileBuildDateW(f, u"x", 0); }},
        {"LytWriteUserInfoA", [](auto f) { return LytWriteUserInfoA(f, "x", 1); }},
        {"LytWriteUserInfoW", [](auto f) { return LytWriteUserInfoW(f, u"x", 0); }},
        {"LytWritePanelCount", [](auto f) { return LytWritePanelCount(f, 2); }},
        {"LytWritePanelLockTime", [](auto f) { return LytWritePanelLockTime(f, 100); }},
        {"LytWriteKeyLayerMode", [](auto f) { return LytWriteKeyLayerMode(f, 1); }},
        {"LytWriteSpecialLedNumber",
         [](auto f) { return LytWriteSpecialLedNumber(f, 0, 0, 0, 9); }},
        {"LytWriteKeySwitchNumber", [](auto f) { return LytWriteKeySwitchNumber(f, 0, 0, 0, 9); }},
        {"LytWriteKeyScanCodes",
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 0, 0, codes, 1, 1); }},
        {"LytWritePanelLockGroup", [](auto f) { return LytWritePanelLockGroup(f, entries, 2); }},
        {"LytWritePanelLockGroupEx",
         [](auto f) { return LytWritePanelLockGroupEx(f, 0, entries, 2); }},
    };
}

// Picks writers by name alone, so LytWriteUserInfoA counts, while LytReadUserInfoA and the two
// close functions do not. The read-only test relies on this to leave the open file open while it
// goes through the list.
bool isWriter(const NamedCall& c) {
    return std::string_view(c.name).starts_with("LytWrite");
}

// In a child process: a change saved while files may grow to 4 KiB only; exits 0 when the
// change was taken and the close reported the failed save.
[[noreturn]] void saveUnderSizeLimit(const std::string& p) {
    // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails with
    // an error instead, which the library can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    // The limit holds for the rest of the process, which is why this runs in a child. The test
    // passes a file of 2 panels, 272 + 2 * 12544 = 25360 bytes, so a full save cannot fit into
    // 4096.
    setrlimit(RLIMIT_FSIZE, &limit);
    const LytFileHandle f = LytOpenFileA(p.c_str());
    const bool wrote = f != LYT_INVALID_HANDLE && LytWriteUserInfoA(f, "new", 3) == 1;
    // The operands run left to right, so the error is read straight after the failed close.
    const bool failed = LytCloseFile(f) == 0 && GetLastError() != 0;
    // _Exit skips exit handlers and static destructors, so the status reflects the explicit close
    // alone and no save at exit can interfere.
    std::_Exit(wrote && failed ? 0 : 1);
}

// In a child process: ends the process normally with a changed file still open.
[[noreturn]] void exitWithFileOpen(const std::string& p) {
    // The handle is left open on purpose. std::exit runs exit handlers and static destructors,
    // which _Exit would skip, and the parent checks the saved bytes afterwards.
    const LytFileHandle f = LytOpenFileA(p.c_str());
    LytWriteUserInfoA(f, "saved at exit", 13);
    std::exit(f != LYT_INVALID_HANDLE ? 0 : 1);
}

// Holds one file open and tries both ways to get a second handle, an ANSI open and a wide create.
// Both must fail with the same error and leave the first handle usable.
TEST_F(LytLifecycle, OneFileAtATime) {
    const std::string a = path("a.lyt");
    const std::string b = file("b.lyt", Golden(1).sealed());
    createWith(a, 1);
    const LytFileHandle first = h;
    // Zero must not be a live handle, since the stale handle test counts on it being refused.
    EXPECT_NE(first, 0);
    EXPECT_EQ(LytOpenFileA(b.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(LytCreateFileW(u"never.lyt"), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_FALSE(fs::exists(dir / "never.lyt"));
    // The first file is untouched and still open.
    EXPECT_EQ(LytWriteUserInfoA(first, "kept", 4), 1);
    EXPECT_EQ(LytCloseFile(first), 1);
    // createWith sets the same panel count and date that Golden(1) has by default, so the user
    // text at offset 39 is the one difference from the plain golden file.
    EXPECT_TRUE(sameBytes(Golden(1).put(39, "kept").sealed(), readFile(a)));
    EXPECT_TRUE(sameBytes(Golden(1).sealed(), readFile(b)));
}

TEST_F(LytLifecycle, WrongOrStaleHandleIsRefusedByEveryFunction) {
    const std::string p = file("f.lyt", Golden(3).sealed());
    // Opening and closing once gives a handle that used to be valid. The second open must return
    // another value, or an old handle would reach the new file.
    const LytFileHandle stale = open(p);
    ASSERT_EQ(LytCloseFile(stale), 1);
    open(p);
    ASSERT_NE(h, stale);
    // Covers the failure value, zero, a handle already closed, and the neighbour of the live one.
    const LytFileHandle wrong[] = {LYT_INVALID_HANDLE, 0, stale, h + 1};
    for (const NamedCall& c : everyHandleCall()) {
        for (const LytFileHandle w : wrong) {
            SCOPED_TRACE(testing::Message() << c.name << " with handle " << w);
            // Clearing the error first makes sure that the code checked below comes from this call
            // and not from the one before.
            SetLastError(0);
            EXPECT_EQ(c.call(w), 0);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        }
    }
    // Nothing reached the open file, which is still open.
    std::int32_t modified = -1;
    // The list contains both close functions and all the writers, so a wrong handle let through
    // would show up here as a closed or a modified file.
    ASSERT_EQ(LytFileIsModified(h, &modified), 1);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(LytCloseFile(h), 1);
    EXPECT_TRUE(sameBytes(Golden(3).sealed(), readFile(p)));
}

// Covers three cases of closing with 0 as the second argument: a new file, a changed existing
// file, and an existing file that is created again.
TEST_F(LytLifecycle, ClosingWithoutSavingDiscardsChanges) {
    const std::string created = path("created.lyt");
    h = LytCreateFileA(created.c_str());
    ASSERT_NE(h, LYT_INVALID_HANDLE);
    EXPECT_EQ(LytCloseFileEx(h, 0), 1);
    EXPECT_TRUE(fs::exists(created));
    // Creating puts an empty file on disk straight away. Its contents are written by a saving
    // close, so discarding leaves 0 bytes and not a valid empty layout.
    EXPECT_EQ(fs::file_size(created), 0u);

    const std::string existing = file("existing.lyt", Golden(2).sealed());
    open(existing);
    EXPECT_EQ(LytWriteUserInfoA(h, "lost", 4), 1);
    EXPECT_EQ(LytCloseFileEx(h, 0), 1);
    // The write returned 1 but changed only the open copy; the file on disk still has its old
    // bytes.
    EXPECT_TRUE(sameBytes(Golden(2).sealed(), readFile(existing)));

    // Creating over an existing file empties it at once.
    h = LytCreateFileA(existing.c_str());
    ASSERT_NE(h, LYT_INVALID_HANDLE);
    // The size is checked before the close, which shows that the create itself empties the file.
    // Closing without saving therefore does not bring the old contents back.
    EXPECT_EQ(fs::file_size(existing), 0u);
    EXPECT_EQ(LytCloseFileEx(h, 0), 1);
}

TEST_F(LytLifecycle, ReadOnlyFileRefusesEveryWriter) {
    const std::string original = Golden(3).sealed();
    const std::string p = file("ro.lyt", original);
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    open(p);
    // Starting from -1, a value the call is not expected to give, shows that the output was really
    // written.
    std::int32_t flag = -1;
    ASSERT_EQ(LytFileIsReadOnly(h, &flag), 1);
    EXPECT_EQ(flag, 1);
    for (const NamedCall& c : everyHandleCall()) {
        // Readers would succeed here, and the close functions would end the session before the
        // remaining writers had been tried.
        if (!isWriter(c)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(c.call(h), 0);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // Readers still work.
    char version[8] = {};
    // The version text has 5 characters, so with its terminator it fits into the 8 bytes.
    EXPECT_EQ(LytReadFileVersionA(h, version, sizeof version), 1);
    EXPECT_STREQ(version, "01.00");
    // Refused writes must not mark the file as modified either, so the close below succeeds with
    // nothing to save.
    ASSERT_EQ(LytFileIsModified(h, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(LytCloseFile(h), 1);
    EXPECT_TRUE(sameBytes(original, readFile(p)));

    // A read-only file is not emptied by a create either.
    EXPECT_EQ(LytCreateFileA(p.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(sameBytes(original, readFile(p)));

    // After the read-only file, a created file is writable.
    createWith(path("rw.lyt"), 1);
    ASSERT_EQ(LytFileIsReadOnly(h, &flag), 1);
    // The read-only state belongs to the file that was open, so it must not carry over to the next
    // one in the same slot.
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(LytCloseFile(h), 1);
}

// The save goes through a temporary file beside the target, so a folder that refuses new files
// makes it fail with the old file intact. Root ignores a folder's mode, so there the folder is
// taken away while the file is open and a regular file put in its place.
TEST_F(LytLifecycle, SaveIntoRefusingFolderKeepsOldFile) {
    const std::string original = Golden(1).put(39, "old").sealed();
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    writeFile(folder / "k.lyt", original);
    open((folder / "k.lyt").string());
    ASSERT_EQ(LytWriteUserInfoA(h, "new", 3), 1);

    // Tracks where the old file ends up, because the root branch moves it together with its
    // folder.
    fs::path kept = folder / "k.lyt";
    if (geteuid() == 0) {
        kept = dir / "moved" / "k.lyt";
        // The rename has to come first, to free the name for the regular file. After that, the
        // path the library opened leads through something that is not a folder, which fails for
        // root as well.
        fs::rename(folder, dir / "moved");
        writeFile(folder, "not a folder");
    } else {
        // Without write permission no new entry can be made in the folder, while read and execute
        // still allow k.lyt to be found and read.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    SetLastError(0);
    EXPECT_EQ(LytCloseFile(h), 0);
    EXPECT_NE(GetLastError(), 0u);
    // Gives the owner write access again, so that SetUp can delete the folder on the next run. In
    // the root branch this merely changes the mode of the placeholder file.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_TRUE(sameBytes(original, readFile(kept)));
    // Exactly one entry means that the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()),
              1);
    // The library is closed all the same.
    EXPECT_EQ(LytCloseFile(h), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The handle is already dead, so TearDown has nothing to close.
    h = LYT_INVALID_HANDLE;
}

// A write that fails part-way (here: the file size limit) leaves the old file byte-identical.
TEST_F(LytLifecycle, SaveFailingPartWayKeepsOldFile) {
    const std::string original = Golden(2).sealed();
    const std::string p = file("big.lyt", original);
    // The child does the open, the change and the failing close; status 0 means that it saw both
    // the accepted write and the reported failure. Signal handling and the size limit of the test
    // process stay as they were.
    EXPECT_EXIT(saveUnderSizeLimit(p), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(sameBytes(original, readFile(p)));
    // The folder holds big.lyt and nothing else, so the partly written temporary file was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(LytLifecycle, ProcessExitSavesTheOpenFile) {
    const std::string p = file("exit.lyt", Golden(1).sealed());
    EXPECT_EXIT(exitWithFileOpen(p), testing::ExitedWithCode(0), "");
    // No close was called in the child, so these bytes can only come from the save at exit.
    EXPECT_TRUE(sameBytes(Golden(1).put(39, "saved at exit").sealed(), readFile(p)));

    // A forked child that ends does not save the file its parent has open.
    open(p);
    // This change lives in the parent's memory. The child below inherits a copy of it and then
    // exits normally, which would write it to disk if the exit save did not tell the two processes
    // apart.
    ASSERT_EQ(LytWriteUserInfoA(h, "parent only", 11), 1);
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(sameBytes(Golden(1).put(39, "saved at exit").sealed(), readFile(p)));
    // Closing without saving keeps the parent's own exit from writing the change later.
    EXPECT_EQ(LytCloseFileEx(h, 0), 1);
}

TEST_F(LytLifecycle, PathsInBothForms) {
    const std::string valid = Golden(1).sealed();
    // The ANSI forms take 259 characters and refuse 260.
    const std::string prefix = (dir / "").string();
    // Guards the unsigned subtraction below: 259 - 249 - 4 still leaves 6 letters, whereas a
    // prefix of more than 255 characters would wrap around to a huge count.
    ASSERT_LT(prefix.size(), 250u);
    // With a prefix of 60 characters this gives 195 letters plus the 4 of ".lyt", 259 in total.
    // The terminating null is not counted.
    const std::string longest = prefix + std::string(259 - prefix.size() - 4, 'n') + ".lyt";
    ASSERT_EQ(longest.size(), 259u);
    writeFile(longest, valid);
    open(longest);
    EXPECT_EQ(LytCloseFile(h), 1);
    const std::string tooLong = prefix + std::string(260 - prefix.size() - 4, 'n') + ".lyt";
    // The file really exists, so the refusal must come from the length of the path and not from a
    // missing file.
    writeFile(tooLong, valid);
    EXPECT_EQ(LytOpenFileA(tooLong.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(LytCreateFileA(tooLong.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // ANSI paths are Windows-1252, wide paths UTF-16; the file system sees UTF-8.
    createWith(prefix + "Pr\xFC"
                        "fung \x80.lyt",
               1);
    EXPECT_EQ(LytCloseFile(h), 1);
    // In Windows-1252, FC is u with diaeresis and 80 the euro sign; in UTF-8 they become C3 BC and
    // E2 82 AC. Both literals are split before "fung" because f is a hex digit and would be read
    // as part of the escape.
    EXPECT_TRUE(fs::exists(dir / "Pr\xC3\xBC"
                                 "fung \xE2\x82\xAC.lyt"));
    // Widens byte by byte, which is correct for an ASCII prefix only.
    const std::u16string widePrefix(prefix.begin(), prefix.end());
    // The last character lies above U+FFFF, so in UTF-16 it is the surrogate pair D83D DD11, which
    // must be joined into the four UTF-8 bytes F0 9F 94 91. The letters before it take two bytes
    // each.
    h = LytCreateFileW((widePrefix + u"\u041A\u043B\u044E\u0447 \U0001F511.lyt").c_str());
    ASSERT_NE(h, LYT_INVALID_HANDLE);
    EXPECT_EQ(LytCloseFile(h), 1);
    EXPECT_TRUE(fs::exists(dir / "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87 \xF0\x9F\x94\x91.lyt"));
    h = LytOpenFileW((widePrefix + u"\u041A\u043B\u044E\u0447 \U0001F511.lyt").c_str());
    ASSERT_NE(h, LYT_INVALID_HANDLE);
    EXPECT_EQ(LytCloseFile(h), 1);

    // One refused call: a label for the trace, the call itself, and the error it must leave.
    struct Refused {
        const char* what;
        std::function<LytFileHandle()> call;
        std::uint32_t error;
    };
    // D800 is the first half of a surrogate pair, but a full stop follows instead of the second
    // half, so the name has no UTF-8 form.
    const std::u16string loneSurrogate = widePrefix + u"x" + char16_t(0xD800) + u".lyt";
    const std::string missing = prefix + "missing.lyt";
    const std::string folder = prefix + "sub.lyt";
    fs::create_directory(folder);
    const Refused refused[] = {
        {"null ANSI path", [] { return LytOpenFileA(nullptr); }, ERROR_INVALID_PARAMETER},
        {"null wide path", [] { return LytCreateFileW(nullptr); }, ERROR_INVALID_PARAMETER},
        {"unpaired surrogate", [&] { return LytCreateFileW(loneSurrogate.c_str()); },
         ERROR_NO_UNICODE_TRANSLATION},
        {"missing file", [&] { return LytOpenFileA(missing.c_str()); }, ERROR_FILE_NOT_FOUND},
        {"open a folder", [&] { return LytOpenFileA(folder.c_str()); }, ERROR_ACCESS_DENIED},
        {"create over a folder", [&] { return LytCreateFileA(folder.c_str()); },
         ERROR_ACCESS_DENIED},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), LYT_INVALID_HANDLE);
        EXPECT_EQ(GetLastError(), r.error);
    }
    // A failed open must not leave a new file behind.
    EXPECT_FALSE(fs::exists(missing));
}

// Opened without sharing: a file that another holder has locked is neither opened nor emptied.
TEST_F(LytLifecycle, FileHeldElsewhereIsRefused) {
    const std::string original = Golden(1).sealed();
    const std::string p = file("held.lyt", original);
    // The global open is named explicitly because the fixture's own open would hide it.
    const int other = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so it conflicts with a second open even
    // within the same process. LOCK_NB makes the call fail instead of waiting.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(LytOpenFileA(p.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(LytCreateFileA(p.c_str()), LYT_INVALID_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    ::close(other);
    // The create was refused before it emptied the file. The open that follows shows that the lock
    // ended with the descriptor and that the refusals did not use up the slot.
    EXPECT_TRUE(sameBytes(original, readFile(p)));
    open(p);
    EXPECT_EQ(LytCloseFile(h), 1);
}

// Saving through a link replaces the file it points to and keeps the link.
TEST_F(LytLifecycle, SaveThroughLinkKeepsLink) {
    const std::string target = file("target.lyt", Golden(1).sealed());
    // The link target is relative, so it is resolved from the folder that holds the link.
    fs::create_symlink("target.lyt", dir / "link.lyt");
    open(path("link.lyt"));
    ASSERT_EQ(LytWriteUserInfoA(h, "via link", 8), 1);
    ASSERT_EQ(LytCloseFile(h), 1);
    // A save that renamed its temporary file onto the link's own path would leave a regular file
    // here and the target unchanged.
    EXPECT_TRUE(fs::is_symlink(dir / "link.lyt"));
    EXPECT_TRUE(sameBytes(Golden(1).put(39, "via link").sealed(), readFile(target)));
}

} // namespace
