// Reading rules of the INI engine: prefix matching, case, comments, quotes, separators, comma
// lists and the result codes for files that are missing, folders or not regular.
#include "common/inireader.h"
#include "qstring_print.h"

#include <QStringList>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using tav::common::clsIniReader;

namespace {

const QString kReaderFixture = QStringLiteral(TAV_TEST_SOURCE_DIR "/tests/data/reader.ini");

fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "reader" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

QString writeFixture(const std::string& name, const std::string& bytes) {
    const fs::path file = freshDir(name) / "file.ini";
    std::ofstream(file, std::ios::binary) << bytes;
    return QString::fromStdString(file.string());
}

struct ReadCase {
    const char* section;
    const char* key;
    int offset;
    int code;         // ReadKey
    QString value;    // ReadKey
    int rawCode;      // ReadKey_Unformated
    QString rawValue; // ReadKey_Unformated
};

// Keeps the test listing readable: the case's section, key and offset instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.section << '/' << c.key << '/' << c.offset;
}

class IniReadKeyTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadKeyTable, GivesCodeAndValue) {
    const ReadCase& c = GetParam();
    clsIniReader ini;
    QString value = QStringLiteral("stale");
    EXPECT_EQ(ini.ReadKey(kReaderFixture, c.section, c.key, value, c.offset), c.code);
    EXPECT_EQ(value, c.value);
    QString raw = QStringLiteral("stale");
    EXPECT_EQ(ini.ReadKey_Unformated(kReaderFixture, c.section, c.key, raw, c.offset), c.rawCode);
    EXPECT_EQ(raw, c.rawValue);
}

const QString kEmpty;

INSTANTIATE_TEST_SUITE_P(
    IniFixture, IniReadKeyTable,
    ::testing::Values(
        // Section and key match without regard to case; the comment goes only in ReadKey.
        ReadCase{"DESCRIPTION", "LONGNAME", 0, 0, "Panel", 0, "Panel ; comment"},
        ReadCase{"description", "longName", 1, 0, "Panel", 0, "Panel ; comment"},
        // A ";" inside quotes is kept, the quotes too.
        ReadCase{"DESCRIPTION", "ORDERNUMBER", 0, 0, "\"A;B\"", 0, "\"A;B\" ; quoted semicolon"},
        // Blanks and tabs only, or only a comment, is an empty value.
        ReadCase{"DESCRIPTION", "BLANK", 0, 4, kEmpty, 4, kEmpty},
        ReadCase{"DESCRIPTION", "ONLYCOMMENT", 0, 4, kEmpty, 0, "; nothing"},
        // Quotes and quoted semicolons only: nothing is kept.
        ReadCase{"DESCRIPTION", "QUOTES", 0, 4, kEmpty, 0, "\";\""},
        // A quote inside quotes leaves them unless the next character is a quote as well.
        ReadCase{"DESCRIPTION", "PAIR", 0, 0, "\"a\"\"b", 0, "\"a\"\"b;\"x"},
        // A key is a prefix: NAME matches the earlier NAMEX line first.
        ReadCase{"DESCRIPTION", "NAME", 0, 0, "1", 0, "1"},
        ReadCase{"DESCRIPTION", "NAME", 2, 0, "2", 0, "2"},
        // Offsets below 2 give the first line.
        ReadCase{"DESCRIPTION", "MULTI", -1, 0, "first", 0, "first"},
        ReadCase{"DESCRIPTION", "MULTI", 0, 0, "first", 0, "first"},
        ReadCase{"DESCRIPTION", "MULTI", 1, 0, "first", 0, "first"},
        ReadCase{"DESCRIPTION", "MULTI", 2, 0, "second", 0, "second"},
        ReadCase{"DESCRIPTION", "MULTI", 3, 3, kEmpty, 3, kEmpty},
        // Matching is anchored at the first column.
        ReadCase{"DESCRIPTION", "INDENTED", 0, 3, kEmpty, 3, kEmpty},
        // Without the separator the whole line is the value.
        ReadCase{"DESCRIPTION", "NOSEP", 0, 0, "nosep line", 0, "nosep line"},
        // Windows-1252 bytes: f6 = o umlaut, df = sharp s, 80 = euro sign.
        ReadCase{"DESCRIPTION", "LATIN", 0, 0, QString::fromUtf8("Gr\u00f6\u00dfe \u20ac"), 0,
                 QString::fromUtf8("Gr\u00f6\u00dfe \u20ac")},
        // A closing quote at the end is kept.
        ReadCase{"DESCRIPTION", "TAIL", 0, 0, "\"x\"", 0, "\"x\""},
        // Key missing in a section that another one follows, and in the last section.
        ReadCase{"DESCRIPTION", "MISSING", 0, 3, kEmpty, 3, kEmpty},
        ReadCase{"LAST", "MISSING", 0, 1, kEmpty, 1, kEmpty},
        ReadCase{"NOSUCHSECTION", "ONLY", 0, 1, kEmpty, 1, kEmpty},
        // The section name is used untrimmed.
        ReadCase{" LAST", "ONLY", 0, 1, kEmpty, 1, kEmpty},
        // The value is trimmed of blanks and tabs on both sides.
        ReadCase{"PANELKEYS", "KEY004", 0, 0, "7", 0, "7"},
        // The last line of the file needs no line end.
        ReadCase{"LAST", "ONLY", 0, 0, "1", 0, "1"},
        // An empty key takes the section's next line, whatever it is.
        ReadCase{"PANELKEYS", "", 0, 0, "1,2,3", 0, "1,2,3"}));

TEST(IniReadKey, OtherSeparatorTakesTextAfterItsFirstOccurrence) {
    const QString f = writeFixture("separator", "[CONFIG]\r\nKEY = a = b\r\nURL=http://x:80\r\n");
    clsIniReader ini;
    EXPECT_EQ(ini.Separator(), ":");
    ini.setSeparator(QStringLiteral("  =  "));
    EXPECT_EQ(ini.Separator(), "=");
    QString v;
    EXPECT_EQ(ini.ReadKey(f, "config", "key", v, 0), 0);
    EXPECT_EQ(v, "a = b");
    EXPECT_EQ(ini.ReadKey(f, "CONFIG", "URL", v, 0), 0);
    EXPECT_EQ(v, "http://x:80");
}

TEST(IniReadKey, LineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
        QString value;
    };
    const Case cases[] = {
        {"cr_only", "[A]\rK:1\r", 0, "1"},
        {"crlf", "[A]\r\nK:1\r\n", 0, "1"},
        // A lone LF is data: the whole file is one line, the header line.
        {"lf_only", "[A]\nK:1\n", 1, ""},
        // ... and stays inside a value.
        {"lf_in_value", "[A]\r\nK:x\ny\r\n", 0, "x\ny"},
        // CR CR LF: an empty line between.
        {"cr_crlf", "[A]\r\r\nK:2\r\n", 0, "2"},
    };
    for (const Case& c : cases) {
        const QString f = writeFixture(c.name, c.bytes);
        clsIniReader ini;
        QString v = QStringLiteral("stale");
        EXPECT_EQ(ini.ReadKey(f, "A", "K", v, 0), c.code) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
}

TEST(IniReadKey, EmptySectionSearchesFromTheSecondLine) {
    const QString f = writeFixture("no_section", "first:1\r\nsecond:2\r\n");
    clsIniReader ini;
    QString v;
    EXPECT_EQ(ini.ReadKey(f, "", "first", v, 0), 1);
    EXPECT_EQ(ini.ReadKey(f, "", "second", v, 0), 0);
    EXPECT_EQ(v, "2");
}

TEST(IniReadKey, BytesAboveSevenBitsDecodeAsWindows1252) {
    // Expected characters from the Windows-1252 table; the five unassigned bytes stay C1 controls.
    const QString f =
        writeFixture("high", "[A]\r\nK:\x80\x81\x8A\x8D\x8F\x90\x9D\x9F\xA0\xE4\xFF\r\n");
    const char16_t expected[] = {0x20AC, 0x0081, 0x0160, 0x008D, 0x008F, 0x0090,
                                 0x009D, 0x0178, 0x00A0, 0x00E4, 0x00FF};
    clsIniReader ini;
    QString v;
    ASSERT_EQ(ini.ReadKey(f, "A", "K", v, 0), 0);
    EXPECT_EQ(v, QString::fromUtf16(expected, std::size(expected)));
}

TEST(IniReadKey, PathsThatAreNotReadableFiles) {
    const fs::path dir = freshDir("paths");
    const fs::path fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        QString path;
        int code;
        QString value; // the caller's text before the call is "stale"
    };
    const Case cases[] = {
        {QString::fromStdString((dir / "missing.ini").string()), 2, ""},
        {QString(), 2, ""},
        {QString::fromStdString(dir.string()), 5, "stale"},
        {QString::fromStdString(fifo.string()), 5, "stale"}, // must not block on open
    };
    clsIniReader ini;
    for (const Case& c : cases) {
        QString v = QStringLiteral("stale");
        EXPECT_EQ(ini.ReadKey(c.path, "A", "K", v, 0), c.code) << c.path.toStdString();
        EXPECT_EQ(v, c.value) << c.path.toStdString();
        EXPECT_EQ(ini.IsSectionAvailable(c.path, "A"), 2) << c.path.toStdString();
        EXPECT_EQ(ini.CountArgumentsOfKey(c.path, "A", "K"), -1) << c.path.toStdString();
    }
}

TEST(IniIsSectionAvailable, FindsTheHeaderAnywhereInALine) {
    const QString f = writeFixture("sections", "; see [PANEL]\r\n  [Indented]\r\nK:[x]\r\n");
    const QString emptyFile = writeFixture("sections_empty", "");
    clsIniReader ini;
    const std::pair<const char*, int> cases[] = {
        {"panel", 0},  {"  PANEL  ", 0}, {"indented", 0}, {"x", 0},
        {"PANELS", 1}, {"ANEL", 1},      {"", 1},
    };
    for (const auto& [section, code] : cases) {
        EXPECT_EQ(ini.IsSectionAvailable(f, section), code) << section;
    }
    EXPECT_EQ(ini.IsSectionAvailable(emptyFile, "PANEL"), 1);
    EXPECT_EQ(ini.IsSectionAvailable(kReaderFixture, "last"), 0);
}

TEST(IniParseCommaSeparatedValues, Items) {
    struct Case {
        int index;
        QString values;
        QString item;
    };
    const Case cases[] = {
        {2, "a, \"b,c\" ,d", "b,c"},
        {3, "a, \"b,c\" ,d", "d"},
        {1, "x;y,z", "x"},
        {2, "x;y,z", ""},
        {1, "\"x;y\",z", "x;y"},
        {2, "\"x;y\",z", "z"},
        {1, "  spaced  ", "spaced"},
        {1, "\ttab\t", "\ttab\t"}, // only blanks are trimmed
        {2, "a,,c", ""},
        {3, "a,,c", "c"},
        {3, "a,b", ""},
        {0, "a", ""},
        {-1, "a", ""},
        {1, "", ""},
        {1, "\"\"", ""},
    };
    clsIniReader ini;
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ParseCommaSeparatedValues(static_cast<std::int16_t>(c.index), c.values),
                  c.item)
            << c.index << " of " << c.values.toStdString();
    }
}

TEST(IniParseCommaSeparatedValues, AtMost255Items) {
    QStringList items;
    for (int i = 1; i <= 255; ++i) {
        items << QString::number(i);
    }
    const QString full = items.join(',');
    clsIniReader ini;
    EXPECT_EQ(ini.ParseCommaSeparatedValues(255, full), "255");
    EXPECT_EQ(ini.ParseCommaSeparatedValues(256, full + ",256"), "");
    // An empty 256th item is harmless; text in it voids every item.
    EXPECT_EQ(ini.ParseCommaSeparatedValues(1, full + ","), "1");
    EXPECT_EQ(ini.ParseCommaSeparatedValues(1, full + ",x"), "");
    EXPECT_EQ(ini.ParseCommaSeparatedValues(1, full + ",\"\""), "1");
    EXPECT_EQ(ini.ParseCommaSeparatedValues(255, full + ",;x"), "255");
}

TEST(IniCountArgumentsOfKey, CountsUpToTheFirstEmptyItem) {
    const std::pair<const char*, int> cases[] = {
        {"KEY001", 3}, // 1,2,3
        {"KEY002", 3}, // a, "b,c" ,d
        {"KEY003", 1}, // 1,,3
        {"KEY004", 1}, // 7
        {"MISSING", -1},
    };
    clsIniReader ini;
    for (const auto& [key, count] : cases) {
        EXPECT_EQ(ini.CountArgumentsOfKey(kReaderFixture, "PANELKEYS", key), count) << key;
    }
}

} // namespace
