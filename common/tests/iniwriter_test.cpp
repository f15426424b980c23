// Writing members of the INI engine as before/after file images, and the promise that a failed
// write leaves the file byte for byte as it was.
#include "common/inireader.h"
#include "filesizelimit.h"
#include "qstring_print.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using tav::common::clsIniReader;
using tav::testing::FileSizeLimit;

namespace {

// Gives a test its own empty folder, so that entries() counts only what this run put there. A
// failed removal is swallowed by ec, while a failed creation throws and ends the test.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "writer" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// next call opens it. Binary mode keeps CR and LF as given.
void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// nullopt means the file could not be opened, which keeps a missing file apart from an empty one.
// Compared with an expected string, nullopt is unequal even to "".
std::optional<std::string> get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Counts folders as well as files, so a temporary file left beside the target raises the number.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The bytes 0x80-0xFF, to show that copied lines keep every byte.
std::string highBytes() {
    std::string s;
    // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
    // end. The result has 128 bytes.
    for (int b = 0x80; b <= 0xFF; ++b) {
        s.push_back(static_cast<char>(b));
    }
    return s;
}

// One run of WriteKey: the file image before, the arguments, and the complete image after.
// Comparing whole files also catches unwanted changes to lines that the call should only copy.
struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file
    const char* separator;
    QString section;
    QString key;
    QString value;
    std::string after;
};

// Keeps the test listing readable: the case's name instead of its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWriteKeyImages : public ::testing::TestWithParam<WriteCase> {};

// Without a before image the folder stays empty and WriteKey has to create the file itself. The
// count at the end expects the target to be the one entry in its folder.
TEST_P(IniWriteKeyImages, GivesTheExpectedFile) {
    const WriteCase& c = GetParam();
    const fs::path file = freshDir(c.name) / "file.ini";
    if (c.before) {
        put(file, *c.before);
    }
    clsIniReader ini;
    ini.setSeparator(c.separator);
    ASSERT_EQ(ini.WriteKey(q(file), c.section, c.key, c.value), 0);
    EXPECT_EQ(get(file), c.after);
    EXPECT_EQ(entries(file.parent_path()), 1u) << "no temporary file is left";
}

// A header added to an existing file is upper-cased and has an empty line before it, so "New"
// becomes [NEW]. A new file starts with the header as given, [MySection]. An empty file counts as
// existing, hence the leading line end and [SEC]. The case names serve as test names and as folder
// names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    IniImages, IniWriteKeyImages,
    ::testing::Values(
        WriteCase{"replace", "[DESCRIPTION]\r\nLONGNAME:x\r\nREVISION:4.00 ; old\r\nDATE:1\r\n",
                  ":", "DESCRIPTION", "REVISION", "5.00",
                  "[DESCRIPTION]\r\nLONGNAME:x\r\nREVISION:5.00\r\nDATE:1\r\n"},
        // The key is a prefix of the line, as in reading; only the first such line is replaced.
        WriteCase{"replace_prefix", "[A]\r\nKEYS:1\r\nKEY:2\r\n", ":", "a", "key", "3",
                  "[A]\r\nkey:3\r\nKEY:2\r\n"},
        WriteCase{"insert_before_next_section", "[A]\r\nX:1\r\n\r\n[B]\r\nY:2\r\n", ":", "A", "K",
                  "v", "[A]\r\nX:1\r\n\r\nK:v\r\n[B]\r\nY:2\r\n"},
        WriteCase{"append_to_last_section", "[A]\r\nX:1\r\n[B]\r\nY:2", ":", "B", "K", "v",
                  "[A]\r\nX:1\r\n[B]\r\nY:2\r\nK:v\r\n"},
        WriteCase{"header_is_last_line", "[A]\r\nX:1\r\n[B]", ":", "B", "K", "v",
                  "[A]\r\nX:1\r\n[B]\r\nK:v\r\n"},
        WriteCase{"new_section", "[A]\r\nX:1\r\n", ":", "New", "K", "v",
                  "[A]\r\nX:1\r\n\r\n[NEW]\r\nK:v\r\n"},
        WriteCase{"new_file", std::nullopt, ":", "MySection", "K", "v", "[MySection]\r\nK:v\r\n"},
        WriteCase{"empty_file", "", ":", "sec", "K", "v", "\r\n[SEC]\r\nK:v\r\n"},
        // Only the first occurrence of the section is looked at.
        WriteCase{"first_header_only", "[A]\r\nK:1\r\n[A]\r\nK:2\r\n", ":", "a", "K", "9",
                  "[A]\r\nK:9\r\n[A]\r\nK:2\r\n"},
        // The header is matched by its first characters, like every line.
        WriteCase{"header_with_trailer", "[A] ; units\r\nK:1\r\n", ":", "A", "K", "2",
                  "[A] ; units\r\nK:2\r\n"},
        // Lone CR line ends become CR LF; lone LFs stay inside their lines; high bytes stay.
        WriteCase{"line_ends_and_bytes", "[A]\rX:a\nb\r\nN:" + highBytes() + "\r\n[B]\r\n", ":",
                  "A", "Y", QString::fromUtf8("\u20ac\u00ff\u0081 a\nb"),
                  "[A]\r\nX:a\nb\r\nN:" + highBytes() + "\r\nY:\x80\xFF\x81 a\nb\r\n[B]\r\n"},
        // Characters without a Windows-1252 byte are written as '?', as the system conversion did.
        WriteCase{"unmappable", "[A]\r\n", ":", "A", "K", QString::fromUtf8("\u2192x"),
                  "[A]\r\nK:?x\r\n"},
        WriteCase{"equals_separator", "[INFO]\r\nName=old\r\nNotes=n\r\n", "=", "INFO", "name",
                  "new", "[INFO]\r\nname=new\r\nNotes=n\r\n"},
        WriteCase{"empty_value", "[A]\r\nK:1\r\n", ":", "A", "K", "", "[A]\r\nK:\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// The first call creates the file and the second adds a section to it, so reading Notes afterwards
// also shows that the second rewrite kept the first section. The value carries umlauts, a euro
// sign and a lone LF, which must survive the way to bytes and back. The names are read in another
// case than they were written.
TEST(IniWriteKey, WrittenValueReadsBack) {
    const fs::path file = freshDir("read_back") / "Description.txt";
    clsIniReader ini;
    ini.setSeparator("=");
    const QString value = QString::fromUtf8("Gr\u00f6\u00dfe \u20ac line\nnext");
    ASSERT_EQ(ini.WriteKey(q(file), "INFO", "Notes", value), 0);
    ASSERT_EQ(ini.WriteKey(q(file), "PROJECTSETTINGS", "Target", "Tolex 14"), 0);
    QString v;
    EXPECT_EQ(ini.ReadKey(q(file), "INFO", "NOTES", v, 0), 0);
    EXPECT_EQ(v, value);
    EXPECT_EQ(ini.ReadKey(q(file), "projectsettings", "target", v, 0), 0);
    EXPECT_EQ(v, "Tolex 14");
}

// A CR ends a line for the reader, so the value "2\r[EVIL]" would be read back as the value 2
// followed by a header line. Each of the four texts that go into the file is tried with a CR once,
// and each must give the same code without touching the file.
TEST(IniWriteKey, RefusesCarriageReturnsAndLeavesTheFile) {
    const fs::path file = freshDir("cr") / "file.ini";
    const std::string before = "[A]\r\nK:1\r\n";
    put(file, before);
    struct Case {
        QString section, key, value, separator;
    };
    const Case cases[] = {
        {"A", "K", "2\r[EVIL]", ":"},
        {"A", "K\rX", "2", ":"},
        {"A\r", "K", "2", ":"},
        {"A", "K", "2", ":\r"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the separator of one case from reaching the next.
        clsIniReader ini;
        ini.setSeparator(c.separator);
        EXPECT_EQ(ini.WriteKey(q(file), c.section, c.key, c.value), 87);
        EXPECT_EQ(get(file), before);
    }
    EXPECT_EQ(entries(file.parent_path()), 1u);
}

// WriteKey must return something other than 0 and leave the old bytes, whatever step fails. The
// exact code is left open here. The high bytes in the image would show a file that was rewritten
// through a lossy conversion.
TEST(IniWriteKey, FailuresLeaveTheTargetUnchanged) {
    const fs::path dir = freshDir("failures");
    const std::string before = "[A]\r\nK:" + highBytes() + "\r\n";
    clsIniReader ini;

    // Read-only file.
    const fs::path locked = dir / "locked.ini";
    // The content has to be written first, since put() needs write permission too.
    put(locked, before);
    ::chmod(locked.c_str(), 0444);
    EXPECT_NE(ini.WriteKey(q(locked), "A", "K", "2"), 0);
    EXPECT_EQ(get(locked), before);

    // A folder where the file should be, and a folder that does not exist.
    EXPECT_NE(ini.WriteKey(q(dir), "A", "K", "2"), 0);
    EXPECT_NE(ini.WriteKey(q(dir / "nofolder" / "x.ini"), "A", "K", "2"), 0);
    // WriteKey creates a missing file but not a missing folder.
    EXPECT_FALSE(fs::exists(dir / "nofolder"));

    // The rewrite breaks off after some bytes.
    const fs::path target = dir / "target.ini";
    put(target, before);
    {
        // The old file has 137 bytes, so the limit is 68. The new one would need 409: 5 for the
        // header line, 2 for "K:", 400 for the value and 2 for the line end. The block ends the
        // life of the limit before the file is read back.
        FileSizeLimit limit(before.size() / 2);
        EXPECT_NE(ini.WriteKey(q(target), "A", "K", QString(400, QLatin1Char('x'))), 0);
    }
    EXPECT_EQ(get(target), before);
    EXPECT_EQ(entries(dir), 2u) << "only locked.ini and target.ini";
}

// Unlike WriteKey, which replaces the first matching line, DeleteKey removes each line of the
// section that starts with the key.
TEST(IniDeleteKey, RemovesEveryKeyLineOfThatSectionOnly) {
    struct Case {
        const char* name;
        std::string before;
        QString section, key;
        std::string after;
    };
    // In the first case "k" takes K1 and K2 out of [A], while K1 and K9 of [B] stay. Even when
    // nothing matches, the file is written anew: the lone CR becomes CR LF, the lone LF stays, and
    // the last line gets a line end.
    const Case cases[] = {
        {"section_only", "[A]\r\nK1:1\r\nX:2\r\nK2:3\r\n[B]\r\nK1:4\r\nK9:5", "[a]", "k",
         "[A]\r\nX:2\r\n[B]\r\nK1:4\r\nK9:5\r\n"},
        {"last_section", "[A]\r\nX:1\r\n[B]\r\nK:4\r\nY:5", "[B]", "K",
         "[A]\r\nX:1\r\n[B]\r\nY:5\r\n"},
        // The section text is a line prefix; the caller passes the brackets.
        {"prefix_section", "[AB]\r\nK:1\r\n[C]\r\nK:2\r\n", "[A", "K", "[AB]\r\n[C]\r\nK:2\r\n"},
        {"nothing_to_delete", "[A]\rX:1\n2", "[A]", "K", "[A]\r\nX:1\n2\r\n"},
    };
    for (const Case& c : cases) {
        // The prefix keeps these folders apart from those of the write cases, which lie under the
        // same root.
        const fs::path file = freshDir(std::string("delete_") + c.name) / "file.ini";
        put(file, c.before);
        clsIniReader ini;
        EXPECT_EQ(ini.DeleteKey(q(file), c.section, c.key), 0) << c.name;
        EXPECT_EQ(get(file), c.after) << c.name;
        EXPECT_EQ(entries(file.parent_path()), 1u) << c.name;
    }
}

// Both a missing and a write-protected file give 1. DeleteKey must not create the missing file, as
// WriteKey would.
TEST(IniDeleteKey, Failures) {
    const fs::path dir = freshDir("delete_failures");
    clsIniReader ini;
    EXPECT_EQ(ini.DeleteKey(q(dir / "missing.ini"), "[A]", "K"), 1);
    EXPECT_FALSE(fs::exists(dir / "missing.ini"));
    const fs::path locked = dir / "locked.ini";
    const std::string before = "[A]\r\nK:1\r\n";
    put(locked, before);
    ::chmod(locked.c_str(), 0444);
    EXPECT_EQ(ini.DeleteKey(q(locked), "[A]", "K"), 1);
    EXPECT_EQ(get(locked), before);
    EXPECT_EQ(entries(dir), 1u);
}

// Empty texts are skipped, so "a", "", "c", "" gives two comment lines and not four. One empty
// line then separates them from the old content, whose line ends are brought to CR LF on the way.
TEST(IniAddCommentHeader, PutsNonEmptyLinesAndABlankLineInFront) {
    const fs::path dir = freshDir("header");
    const fs::path file = dir / "unit.tvd";
    put(file, "[A]\rK:" + highBytes());
    clsIniReader ini;
    ASSERT_EQ(ini.AddCommentHeader(q(file), "a", "", "c", ""), 0);
    EXPECT_EQ(get(file), "; a\r\n; c\r\n\r\n[A]\r\nK:" + highBytes() + "\r\n");
    // A second header stacks on the first.
    ASSERT_EQ(ini.AddCommentHeader(q(file), "", QString::fromUtf8("\u00e4"), "", ""), 0);
    EXPECT_EQ(get(file), "; \xE4\r\n\r\n; a\r\n; c\r\n\r\n[A]\r\nK:" + highBytes() + "\r\n");

    // A missing file gets the header alone; no lines at all give the blank line alone.
    ASSERT_EQ(ini.AddCommentHeader(q(dir / "new.tvd"), "x", "", "", "y"), 0);
    EXPECT_EQ(get(dir / "new.tvd"), "; x\r\n; y\r\n\r\n");
    ASSERT_EQ(ini.AddCommentHeader(q(dir / "blank.tvd"), "", "", "", ""), 0);
    EXPECT_EQ(get(dir / "blank.tvd"), "\r\n");
    EXPECT_EQ(entries(dir), 3u);
}

// A read-only file stops WriteKey and DeleteKey, but AddCommentHeader goes through and leaves the
// file writable for its owner: 0444 becomes 0644.
TEST(IniAddCommentHeader, StampsAWriteProtectedFileAndUnprotectsIt) {
    const fs::path file = freshDir("header_protected") / "unit.tvd";
    put(file, "[A]\r\n");
    ::chmod(file.c_str(), 0444);
    clsIniReader ini;
    ASSERT_EQ(ini.AddCommentHeader(q(file), "stamp", "", "", ""), 0);
    EXPECT_EQ(get(file), "; stamp\r\n\r\n[A]\r\n");
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The file starts write-protected, so a failure must bring back both its bytes and its mode. That
// matters for the size limit, where the header line alone needs 404 bytes against a limit of 68.
TEST(IniAddCommentHeader, FailuresLeaveTheTargetUnchanged) {
    const fs::path dir = freshDir("header_failures");
    const fs::path file = dir / "unit.tvd";
    const std::string before = "[A]\r\nK:" + highBytes() + "\r\n";
    put(file, before);
    ::chmod(file.c_str(), 0444);
    clsIniReader ini;
    // A CR would make the rest of the comment a line of its own.
    EXPECT_EQ(ini.AddCommentHeader(q(file), "a\r[B]", "", "", ""), 1);
    EXPECT_EQ(get(file), before);
    {
        FileSizeLimit limit(before.size() / 2);
        EXPECT_EQ(ini.AddCommentHeader(q(file), QString(400, QLatin1Char('x')), "", "", ""), 1);
    }
    EXPECT_EQ(get(file), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode, so that only the permissions are compared.
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "protection restored after the failure";
    EXPECT_EQ(ini.AddCommentHeader(q(dir), "a", "", "", ""), 1);
    // The earlier failures and the call with the folder as target must not leave a second entry.
    EXPECT_EQ(entries(dir), 1u);
}

} // namespace
