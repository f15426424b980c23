/*
 * Exercises registry hives stored as text files in the REGEDIT4 style: their exact bytes, lookup,
 * parsing, editing and refusals. Every test but the last builds HiveStore objects on files in a
 * freshly emptied folder, makes calls that build on one another, then compares what the store
 * returns with what stands on disk. Failures are judged by the Windows error code, and in places
 * the message, left in an Error. The last test uses the free functions, which find the hive files
 * through environment variables, so it redirects those first.
 */
#include "platform/registry.h"

#include "platform/files.h"
#include "platform/lasterror.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "returnspromptly.h"
#include "scopedenv.h"

namespace fs = std::filesystem;
using namespace tav::registry;
namespace win = tav::win;

using tav::testing::returnsPromptly;
using tav::testing::ScopedEnv;

namespace {

constexpr std::string_view kOptions = "SOFTWARE\\ORVEL\\TAVORA\\OPTIONS";
constexpr std::string_view kParameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";

// Empties the folder left by an earlier run. Each test passes a name of its own, since a second
// call with the same name would delete the first caller's files. Errors of the removal are
// dropped, but create_directories throws.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "registry" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a store reads it.
void put(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// An unreadable file yields a marker text that matches no expected content, so a comparison fails
// with a visible difference instead of touching an empty optional.
std::string bytesOf(const fs::path& file) {
    std::error_code ec;
    return tav::files::readAll(file, ec).value_or("<unreadable>");
}

} // namespace

TEST(RegistryHive, WritesTheFileLayoutByteForByte) {
    const fs::path file = freshDir("golden") / "HKCU.reg";
    const HiveStore hive(file, Hive::User);
    ASSERT_TRUE(hive.createKey(kOptions));
    ASSERT_TRUE(hive.writeValue(kOptions, "ShowXLabelPermanent", "1"));
    ASSERT_TRUE(hive.writeValue(kOptions, "AutoComplete", "0"));
    ASSERT_TRUE(hive.createKey(kParameters));
    ASSERT_TRUE(hive.writeValue(kParameters, "Zoomfactor", " 100"));
    // One value for each way of storing a byte: backslash and quote get a backslash in front, CR
    // and LF become \r and \n, the tab becomes \x09, and the byte E9 is stored as it is.
    ASSERT_TRUE(hive.writeValue(kParameters, "DefaultProjectPath", "C:\\Pro \"x\"\r\nnext\t\xE9"));
    // The empty name stands for the key's default value, which the file writes as @ without
    // quotes.
    ASSERT_TRUE(hive.writeValue(kParameters, "", "default"));
    // Rewriting an existing value keeps its place.
    ASSERT_TRUE(hive.writeValue(kOptions, "showxlabelpermanent", "0"));

    EXPECT_EQ(bytesOf(file), "REGEDIT4\r\n"
                             "\r\n"
                             "[SOFTWARE\\ORVEL\\TAVORA\\OPTIONS]\r\n"
                             "\"ShowXLabelPermanent\"=\"0\"\r\n"
                             "\"AutoComplete\"=\"0\"\r\n"
                             "\r\n"
                             "[SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS]\r\n"
                             "\"Zoomfactor\"=\" 100\"\r\n"
                             "\"DefaultProjectPath\"=\"C:\\\\Pro \\\"x\\\"\\r\\nnext\\x09\xE9\"\r\n"
                             "@=\"default\"\r\n");
}

TEST(RegistryHive, ValuesReadBackExactlyUnderAnyCase) {
    const fs::path file = freshDir("case") / "HKCU.reg";
    const HiveStore hive(file, Hive::User);
    // Bytes 1 to 255 followed by NUL and "end", 259 in all. The e after the NUL is itself a hex
    // digit, so if the NUL is stored as an \x escape, a reader taking more than two digits would
    // swallow it.
    const std::string allBytes = [] {
        std::string s;
        for (int b = 1; b < 256; ++b) {
            s.push_back(static_cast<char>(b));
        }
        // The length is given because the text begins with NUL; without it the string would be
        // built empty.
        return s + std::string("\0end", 4);
    }();
    ASSERT_TRUE(hive.createKey(kParameters));
    ASSERT_TRUE(hive.writeValue(kParameters, "Zoomfactor", " 100"));
    ASSERT_TRUE(hive.writeValue(kParameters, "AllBytes", allBytes));

    for (std::string_view key :
         {"SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS", "software\\orvel\\tavora\\parameters",
          "Software\\Orvel\\Tavora\\Parameters"}) {
        for (std::string_view name : {"Zoomfactor", "ZOOMFACTOR", "zoomfactor", "ZoomFactor"}) {
            EXPECT_EQ(hive.readValue(key, name), " 100") << key << " / " << name;
        }
    }
    EXPECT_EQ(hive.readValue(kParameters, "allbytes"), allBytes);

    Error err;
    EXPECT_EQ(hive.readValue(kParameters, "Zoomfactor2", &err), std::nullopt);
    EXPECT_EQ(err.code, win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hive.readValue(kOptions, "Zoomfactor", &err), std::nullopt);
    EXPECT_EQ(err.code, win::ERROR_FILE_NOT_FOUND);
}

TEST(RegistryHive, ReadsAHandWrittenFileInOrder) {
    const fs::path file = freshDir("parse") / "HKLM.reg";
    // LF-only lines, comments, blanks around '=', a key given twice, implied parents.
    put(file, "REGEDIT4\n"
              "; defaults of the installation\n"
              "[SOFTWARE\\ORVEL\\TAVORA\\OPTIONS]\n"
              "\"Backup\" = \"1\"\n"
              "\"AdminCheck\"=\"0\"\n"
              "\n"
              "[SOFTWARE\\ORVEL\\TAVORA\\GENERAL\\Sub\\Deep]\r\n"
              "[software\\orvel\\tavora\\options]\n"
              "\"backup\"=\"\\x41\\\\\"\n"
              "@=\"d\"\n"
              "[SOFTWARE\\Other]\n");
    const HiveStore hive(file, Hive::User);

    const auto vals = hive.values(kOptions);
    ASSERT_TRUE(vals);
    ASSERT_EQ(vals->size(), 3u);
    EXPECT_EQ((*vals)[0].name, "Backup");
    EXPECT_EQ((*vals)[0].data, "A\\");
    EXPECT_EQ((*vals)[1].name, "AdminCheck");
    EXPECT_EQ((*vals)[2].name, "");
    EXPECT_EQ((*vals)[2].data, "d");

    EXPECT_EQ(hive.subkeys(""), (std::vector<std::string>{"SOFTWARE"}));
    EXPECT_EQ(hive.subkeys("SOFTWARE"), (std::vector<std::string>{"ORVEL", "Other"}));
    EXPECT_EQ(hive.subkeys("software\\orvel\\tavora"),
              (std::vector<std::string>{"OPTIONS", "GENERAL"}));
    EXPECT_TRUE(hive.keyExists("SOFTWARE\\ORVEL\\TAVORA\\GENERAL\\Sub"));
    // GENERAL is known only from the path to Sub\Deep. Such an implied key has an empty list of
    // values, while asking a missing key for its contents, as in the last check, gives no list at
    // all.
    EXPECT_EQ(hive.values("SOFTWARE\\ORVEL\\TAVORA\\GENERAL"), std::vector<Value>{});
    EXPECT_FALSE(hive.keyExists("SOFTWARE\\ORVEL\\TAVORA\\GEN"));
    EXPECT_FALSE(hive.subkeys("SOFTWARE\\Missing"));
}

// A hive that fails to parse refuses reads and writes alike, because a save from a partial parse
// would lose the rest of the file.
TEST(RegistryHive, BrokenFileIsReportedWithPathAndLineAndNeverRewritten) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"[SOFTWARE\\A]\r\n", 1},                                // no signature
        {"REGEDIT4\r\n\"Name\"=\"1\"\r\n", 2},                   // value before any key
        {"REGEDIT4\r\n[SOFTWARE\\A\r\n", 2},                     // unclosed key line
        {"REGEDIT4\r\n[SOFTWARE\\\\A]\r\n", 2},                  // empty key name
        {"REGEDIT4\r\n[A]\r\n\"Name\"=\"open\r\n", 3},           // unclosed quote
        {"REGEDIT4\r\n[A]\r\n\"N\"=\"1\"\r\n\"N\"\"2\"\r\n", 4}, // missing '='
        {"REGEDIT4\r\n[A]\r\n\"N\"=\"\\q\"\r\n", 3},             // unknown escape
        {"REGEDIT4\r\n[A]\r\n\"N\"=\"\\x4\"\r\n", 3},            // short \x
        {"REGEDIT4\r\n[A]\r\n\"N\"=\"1\" x\r\n", 3},             // text after the data
        {"REGEDIT4\r\n[A]\r\n\"N\"=\"a\rb\"\r\n", 3},            // lone CR inside
        {"REGEDIT4\r\n[A]\r\n\"N\"=dword:00000001\r\n", 3},      // not a text value
    };
    const fs::path dir = freshDir("broken");
    int i = 0;
    for (const auto& c : cases) {
        const fs::path file = dir / ("hive" + std::to_string(i++) + ".reg");
        put(file, c.text);
        const HiveStore hive(file, Hive::User);
        const std::string where = file.string() + ": line " + std::to_string(c.line) + ":";

        Error err;
        // The format error wins over a missing key: the first case has no key A at the root, yet
        // the code is not ERROR_FILE_NOT_FOUND.
        EXPECT_EQ(hive.readValue("A", "N", &err), std::nullopt) << c.text;
        EXPECT_EQ(err.code, win::ERROR_INVALID_DATA) << c.text;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with path and line.
        EXPECT_EQ(err.message.rfind(where, 0), 0u) << err.message;

        // Cleared so that the code from the failed read cannot satisfy the check after createKey.
        err = {};
        EXPECT_FALSE(hive.createKey("B", &err));
        EXPECT_EQ(err.code, win::ERROR_INVALID_DATA);
        EXPECT_FALSE(hive.writeValue("A", "N", "x"));
        EXPECT_FALSE(hive.deleteKey("A"));
        EXPECT_FALSE(hive.keyExists(""));
        EXPECT_EQ(bytesOf(file), c.text);
    }
}

TEST(RegistryHive, WritesNeedAnExistingKeyAndDeletesRemoveExactly) {
    const fs::path file = freshDir("edit") / "HKCU.reg";
    const HiveStore hive(file, Hive::User);
    Error err;

    // Keys are opened, not created, for writing: nothing is written to a missing key.
    EXPECT_FALSE(hive.writeValue(kOptions, "Backup", "1", &err));
    EXPECT_EQ(err.code, win::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(hive.createKey("A\\B\\C"));
    // A parent that exists only through its subkey takes values.
    ASSERT_TRUE(hive.writeValue("a\\b", "x", "1"));
    ASSERT_TRUE(hive.writeValue("A\\B\\C", "y", "2"));
    ASSERT_TRUE(hive.writeValue("A\\B\\C", "z", "3"));
    ASSERT_TRUE(hive.createKey("A\\D"));
    ASSERT_TRUE(hive.createKey("a\\d")); // exists already: no second key

    EXPECT_TRUE(hive.deleteValue("A\\B\\C", "Y"));
    EXPECT_FALSE(hive.deleteValue("A\\B\\C", "y", &err));
    EXPECT_EQ(err.code, win::ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(hive.values("A\\B\\C"));
    EXPECT_EQ(hive.values("A\\B\\C")->size(), 1u);

    // Deleting a key takes its whole subtree: A\B goes with its value x and with C, while its
    // sibling D stays.
    EXPECT_TRUE(hive.deleteKey("a\\B"));
    EXPECT_FALSE(hive.keyExists("A\\B\\C"));
    EXPECT_FALSE(hive.keyExists("A\\B"));
    EXPECT_EQ(hive.subkeys("A"), (std::vector<std::string>{"D"}));
    EXPECT_FALSE(hive.deleteKey("A\\B", &err));
    EXPECT_EQ(err.code, win::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(hive.deleteKey("", &err));

    // A gets no line of its own, being only the parent of A\D, and the second createKey changed
    // neither the spelling nor the count.
    EXPECT_EQ(bytesOf(file), "REGEDIT4\r\n\r\n[A\\D]\r\n");

    // The first three contain an empty key name, before, after or between backslashes; the line
    // break would split the key's line in the file.
    for (std::string_view bad : {"\\A", "A\\", "A\\\\B", "A\nB"}) {
        EXPECT_FALSE(hive.createKey(bad, &err)) << bad;
        EXPECT_EQ(err.code, win::ERROR_INVALID_PARAMETER) << bad;
    }
}

TEST(RegistryHive, KeyWithValuesIsStoredInOneWrite) {
    const fs::path file = freshDir("with_values") / "HKCU.reg";
    const HiveStore hive(file, Hive::User);
    ASSERT_TRUE(hive.createKey(kOptions));
    ASSERT_TRUE(hive.writeValue(kOptions, "Kept", "1"));
    // Pairs apply in order and names ignore case: B takes 2, A takes 1, then b overwrites B with 3
    // in its first place, leaving B=3 before A=1.
    ASSERT_TRUE(hive.createKeyWithValues(kParameters, {{"B", "2"}, {"A", "1"}, {"b", "3"}}));
    // On an existing key the pairs are merged in: Kept changes from 1 to 0 where it stands and New
    // is appended.
    ASSERT_TRUE(hive.createKeyWithValues(kOptions, {{"kept", "0"}, {"New", "x"}}));
    EXPECT_EQ(bytesOf(file), "REGEDIT4\r\n"
                             "\r\n"
                             "[SOFTWARE\\ORVEL\\TAVORA\\OPTIONS]\r\n"
                             "\"Kept\"=\"0\"\r\n"
                             "\"New\"=\"x\"\r\n"
                             "\r\n"
                             "[SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS]\r\n"
                             "\"B\"=\"3\"\r\n"
                             "\"A\"=\"1\"\r\n");
    Error err;
    EXPECT_FALSE(hive.createKeyWithValues("", {{"N", "1"}}, &err));
    EXPECT_EQ(err.code, win::ERROR_INVALID_PARAMETER);
    const fs::path machine = file.parent_path() / "HKLM.reg";
    EXPECT_FALSE(HiveStore(machine, Hive::Machine).createKeyWithValues("A", {{"N", "1"}}, &err));
    EXPECT_EQ(err.code, win::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(machine));
}

TEST(RegistryHive, UnwritableHivesRefuseWritesAndKeepTheirBytes) {
    const fs::path dir = freshDir("readonly");
    const std::string text = "REGEDIT4\r\n\r\n[A]\r\n\"N\"=\"1\"\r\n";
    Error err;

    // The machine hive is read-only whatever its file's mode.
    put(dir / "HKLM.reg", text);
    const HiveStore machine(dir / "HKLM.reg", Hive::Machine);
    EXPECT_EQ(machine.readValue("A", "N"), "1");
    EXPECT_FALSE(machine.writeValue("A", "N", "2", &err));
    EXPECT_EQ(err.code, win::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(machine.createKey("B"));
    EXPECT_FALSE(machine.deleteValue("A", "N"));
    EXPECT_FALSE(machine.deleteKey("A"));
    EXPECT_EQ(bytesOf(dir / "HKLM.reg"), text);

    // A user hive file without write bits.
    put(dir / "HKCU.reg", text);
    ::chmod((dir / "HKCU.reg").c_str(), 0444);
    EXPECT_FALSE(HiveStore(dir / "HKCU.reg", Hive::User).writeValue("A", "N", "2", &err));
    EXPECT_EQ(err.code, win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(bytesOf(dir / "HKCU.reg"), text);
    ::chmod((dir / "HKCU.reg").c_str(), 0644);

    // A folder where the hive file should be cannot be read, so it is not replaced either.
    fs::create_directory(dir / "Folder.reg");
    const HiveStore folder(dir / "Folder.reg", Hive::User);
    EXPECT_FALSE(folder.keyExists("", &err));
    EXPECT_NE(err.message.find((dir / "Folder.reg").string()), std::string::npos);
    EXPECT_FALSE(folder.createKey("A"));
    EXPECT_TRUE(fs::is_directory(dir / "Folder.reg"));
}

// A hive file that is not a regular file (here a FIFO, which would block a reader until someone
// writes to it) reads as a hive whose keys cannot be opened, and is never replaced.
TEST(RegistryHive, HiveThatIsNoRegularFileReadsAsMissingAtOnce) {
    const fs::path dir = freshDir("fifo");
    const fs::path fifo = dir / "HKCU.reg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const HiveStore hive(fifo, Hive::User);
    Error err;
    // Each result starts with a value that the checks below reject, so a call that never ran
    // cannot pass.
    std::optional<std::string> read = "untouched";
    bool exists = true;
    bool created = true;
    bool written = true;
    // The calls run on a helper thread that is joined before returnsPromptly returns, so the
    // captured results can be read afterwards without a race.
    EXPECT_TRUE(returnsPromptly(
        [&] {
            read = hive.readValue(kOptions, "AutoComplete", &err);
            exists = hive.keyExists(kOptions);
            created = hive.createKey(kOptions);
            written = hive.writeValue(kOptions, "AutoComplete", "1");
        },
        fifo));
    EXPECT_EQ(read, std::nullopt);
    EXPECT_NE(err.code, 0u);
    EXPECT_NE(err.message.find(fifo.string()), std::string::npos);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(created);
    EXPECT_FALSE(written);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(RegistryHive, HivesOfTheRunningUserAndInstallation) {
    const fs::path home = freshDir("home");
    // The variables must be set before the first call of a free function, as the hive paths are
    // derived from them; both get their old values back when the test ends.
    const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    const ScopedEnv root("TAVORA_ROOT", (home / "install").string());
    fs::create_directories(home / "install" / "Registry");
    put(home / "install" / "Registry" / "HKLM.reg",
        "REGEDIT4\r\n[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n"
        "\"SetupPath\"=\"%INSTALLROOT%\"\r\n"
        "\"Help\"=\"%INSTALLROOT%/Help\"\r\n"
        "\"Other\"=\"x%INSTALLROOT%\"\r\n");

    EXPECT_EQ(hiveFile(Hive::Machine), home / "install" / "Registry" / "HKLM.reg");
    EXPECT_EQ(hiveFile(Hive::User), home / "config" / "Tavora" / "HKCU.reg");

    const std::string general = "SOFTWARE\\ORVEL\\TAVORA\\GENERAL";
    // The placeholder is replaced only at the beginning of a value: %INSTALLROOT%/Help becomes the
    // install folder plus /Help, while x%INSTALLROOT% comes back unchanged.
    EXPECT_EQ(readValue(Hive::Machine, general, "SetupPath"), (home / "install").string());
    EXPECT_EQ(readValue(Hive::Machine, general, "help"), (home / "install" / "Help").string());
    EXPECT_EQ(readValue(Hive::Machine, general, "Other"), "x%INSTALLROOT%");
    const auto vals = values(Hive::Machine, general);
    ASSERT_TRUE(vals);
    EXPECT_EQ(vals->front().data, (home / "install").string());

    // The user hive starts empty; its folder appears with the first write.
    EXPECT_FALSE(keyExists(Hive::User, kOptions));
    ASSERT_TRUE(createKey(Hive::User, kOptions));
    // In the user hive the placeholder is plain text and comes back as written.
    ASSERT_TRUE(writeValue(Hive::User, kOptions, "SetupPath", "%INSTALLROOT%"));
    EXPECT_EQ(readValue(Hive::User, kOptions, "SetupPath"), "%INSTALLROOT%");
    EXPECT_TRUE(fs::is_regular_file(home / "config" / "Tavora" / "HKCU.reg"));
    EXPECT_FALSE(writeValue(Hive::Machine, general, "SetupPath", "/elsewhere"));
    EXPECT_TRUE(deleteValue(Hive::User, kOptions, "setuppath"));
    EXPECT_EQ(subkeys(Hive::User, "SOFTWARE\\ORVEL"), (std::vector<std::string>{"TAVORA"}));
    // SOFTWARE was never created itself; it can be deleted as the implied parent of OPTIONS and
    // takes that key along.
    EXPECT_TRUE(deleteKey(Hive::User, "SOFTWARE"));
    EXPECT_FALSE(keyExists(Hive::User, "SOFTWARE"));
}
