// Reading the file of non-standard code sequences: the shipped sample, damaged files and the
// hexadecimal item conversion.
#include "dialogs/nonstandardscancodefile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

using tav::element::NonStandardScancodeFile;

namespace {

// Writes `lines` joined by `lineEnd` (Windows-1252 bytes) into a fresh file of the test folder.
QString writeFile(const QString& name, const QByteArray& content) {
    const QString folder = dialogs_test::ScratchFolder(QStringLiteral("nonstandard"));
    const QString path = folder + u'/' + name;
    QFile file(path);
    // EXPECT is used because this function returns a value; the fatal ASSERT macros need a void
    // function. Truncate drops what an earlier run may have left under the same name.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes reach the disk at the latest when `file` is destroyed at the return, so the caller
    // can read the path at once.
    file.write(content);
    return path;
}

// The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n".
QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// Keeps the order of the entries and drops their codes, so that a case can state its expectation
// as a plain string list.
QStringList texts(const QList<NonStandardScancodeFile::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << e.strDisplayText;
    return out;
}

} // namespace

TEST(NonStandardScancodeFile, ShippedSampleListsEveryEntryInBothLanguages) {
    const QString path = NonStandardScancodeFile::PathIn(QStringLiteral(TAV_SOURCE_DATA_DIR));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    // The two languages are passed in different letter case on purpose: the choice of the text key
    // must not depend on it.
    const auto english = NonStandardScancodeFile::ReadEntries(path, QStringLiteral("ENGLISH"));
    const auto german = NonStandardScancodeFile::ReadEntries(path, QStringLiteral("german"));
    // A fatal check, since the lines below index up to entry 9 and would run past a shorter list.
    ASSERT_EQ(english.size(), 14);
    ASSERT_EQ(german.size(), 14);
    EXPECT_EQ(english[0].strDisplayText, QStringLiteral("Power (ACPI)"));
    EXPECT_EQ(english[3].strDisplayText, QStringLiteral("Mute, multimedia"));   // quoted comma
    EXPECT_EQ(german[9].strDisplayText, QStringLiteral("N\u00e4chster Titel")); // cp1252 0xE4
    // Every shipped entry converts to bytes (no 0xFF, nothing above a byte) and fits the
    // smaller layer budget of 22 bytes.
    for (const auto& entry : english) {
        const auto make = NonStandardScancodeFile::CodeValues(entry.strMakeCode);
        const auto brk = NonStandardScancodeFile::CodeValues(entry.strBreakCode);
        // CodeValues gives no value for a list it refuses, so both results must be checked before
        // they are dereferenced.
        ASSERT_TRUE(make && brk) << entry.strDisplayText.toStdString();
        EXPECT_FALSE(make->empty());
        // Make and break codes share one budget, hence the sum. A make code of 2 bytes with a
        // break code of 3 uses 5 of the 22.
        EXPECT_LE(make->size() + brk->size(), 22u);
        for (const auto& list : {*make, *brk})
            for (const std::int32_t v : list)
                EXPECT_TRUE(v >= 0 && v < 0xFF) << entry.strDisplayText.toStdString();
    }
    // The sample is installation data in the INI format: CR LF only.
    QFile raw(path);
    // Opened without the Text flag, which would turn CR LF into LF while reading and spoil the
    // count below.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // A bare LF raises the first count but not the second, so the two are equal exactly when each
    // LF follows a CR.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

struct FileCase {
    const char* name;
    // A byte array and not a C string, because the binary case begins with a NUL; its explicit
    // length of 17 keeps the bytes behind it.
    QByteArray content;
    const char* language;
    QStringList expected;
};

// Sections are read upward from SCANCODE1, and the list ends at the first number without a text
// item for the language. So gap.cfg stops before section 4, germanmissing.cfg stops at section 2
// although section 3 has a German text, and a lone SCANCODE10 gives nothing.
TEST(NonStandardScancodeFile, DamagedAndUnusualFilesNeverFailTheReading) {
    // The last case shows two rules: section and key names match in any letter case, and entries
    // with equal texts are both kept.
    const std::vector<FileCase> cases = {
        {"gap.cfg",
         crlf({"[SCANCODE1]", "001REMARK:one", "[SCANCODE2]", "001REMARK:two", "[SCANCODE4]",
               "001REMARK:four"}),
         "ENGLISH",
         {"one", "two"}},
        {"germanmissing.cfg",
         crlf({"[SCANCODE1]", "001REMARK:one", "049REMARK:eins", "[SCANCODE2]", "001REMARK:two",
               "[SCANCODE3]", "001REMARK:three", "049REMARK:drei"}),
         "GERMAN",
         {"eins"}},
        {"lf.cfg", "[SCANCODE1]\n001REMARK:one\nMAKECODE:1C\n", "ENGLISH", {}},
        {"nofirst.cfg", crlf({"[SCANCODE2]", "001REMARK:two"}), "ENGLISH", {}},
        {"empty.cfg", "", "ENGLISH", {}},
        {"binary.cfg", QByteArray("\x00\xff\xfe[SCANCODE1\r\n\x80\x81", 17), "ENGLISH", {}},
        {"tenth.cfg", crlf({"[SCANCODE10]", "001REMARK:ten"}), "ENGLISH", {}},
        {"duplicate.cfg",
         crlf({"[SCANCODE1]", "001REMARK:same", "MAKECODE:11", "[scancode2]", "001remark:same",
               "MAKECODE:22"}),
         "ENGLISH",
         {"same", "same"}},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(QString::fromLatin1(c.name), c.content);
        EXPECT_EQ(
            texts(NonStandardScancodeFile::ReadEntries(path, QString::fromLatin1(c.language))),
            c.expected)
            << c.name;
    }
    const QString folder = dialogs_test::ScratchFolder(QStringLiteral("nonstandard"));
    // No case above writes missing.cfg, so this path has no file behind it; the result is an empty
    // list, the same as for an empty file.
    EXPECT_TRUE(NonStandardScancodeFile::ReadEntries(folder + QStringLiteral("/missing.cfg"),
                                                     QStringLiteral("ENGLISH"))
                    .isEmpty());
    // A folder in place of the file.
    QDir().mkpath(folder + QStringLiteral("/folder.cfg"));
    EXPECT_TRUE(NonStandardScancodeFile::ReadEntries(folder + QStringLiteral("/folder.cfg"),
                                                     QStringLiteral("ENGLISH"))
                    .isEmpty());
}

TEST(NonStandardScancodeFile, EntryKeepsItsRawCodeListsAndTheFirstTextItem) {
    const QString path =
        writeFile(QStringLiteral("codes.cfg"),
                  crlf({"; header comment", "[SCANCODE1]", "001REMARK:Bracket [x], second item",
                        "MAKECODE:E0,,12", "BREAKCODE: E0 , F0 ,12 ; trailing comment",
                        "[SCANCODE2]", "001REMARK:no break", "MAKECODE:&h1C"}));
    const auto entries = NonStandardScancodeFile::ReadEntries(path, QStringLiteral("ENGLISH"));
    ASSERT_EQ(entries.size(), 2);
    // The text ends at the first comma, and the brackets inside it do not start a new section.
    EXPECT_EQ(entries[0].strDisplayText, QStringLiteral("Bracket [x]"));
    // An empty item ends the code list: of "E0,,12" just E0 is taken, and the 12 behind the gap is
    // dropped.
    EXPECT_EQ(NonStandardScancodeFile::CodeValues(entries[0].strMakeCode),
              (std::vector<std::int32_t>{0xE0}));
    // Blanks around the items and the text from the semicolon on do not reach the values.
    EXPECT_EQ(NonStandardScancodeFile::CodeValues(entries[0].strBreakCode),
              (std::vector<std::int32_t>{0xE0, 0xF0, 0x12}));
    EXPECT_TRUE(entries[1].strBreakCode.isEmpty());
    // No break code is a valid, empty list. The comparison with a vector would fail if CodeValues
    // had refused the string.
    EXPECT_EQ(NonStandardScancodeFile::CodeValues(entries[1].strBreakCode),
              std::vector<std::int32_t>{});
}

TEST(NonStandardScancodeFile, ConvertHex) {
    struct Case {
        const char* item;
        std::uint64_t value;
    };
    // One &H prefix in either case is accepted, and the low 32 bits count: AB0000001C gives 1C. A
    // character that is no hexadecimal digit makes the whole item 0, as the x in 0x1C, the blank
    // in "1 2" or the second prefix in &H&H1 do.
    const Case cases[] = {
        {"1C", 0x1C},
        {"1c", 0x1C},
        {"&h1C", 0x1C},
        {"&H1C", 0x1C},
        {"00001C", 0x1C},
        {"AB0000001C", 0x1C},
        {"ZZ", 0},
        {"0x1C", 0},
        {"1FF", 0x1FF},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"", 0},
        {"&H", 0},
        {"12345678", 0x12345678},
        {"1 2", 0},
        {"-1", 0},
        {"&H&H1", 0},
        {"\u00e41", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NonStandardScancodeFile::ConvertHex(QString::fromUtf8(c.item)), c.value)
            << c.item;
}

TEST(NonStandardScancodeFile, CodeListsRefuseWhatCannotBeStored) {
    QStringList items;
    // 101 items is the longest list accepted; one more makes CodeValues refuse the whole list.
    for (int i = 0; i < 101; ++i)
        items << QStringLiteral("1");
    const QString list101 = items.join(u',');
    ASSERT_TRUE(NonStandardScancodeFile::CodeValues(list101));
    EXPECT_EQ(NonStandardScancodeFile::CodeValues(list101)->size(), 101u);
    EXPECT_FALSE(NonStandardScancodeFile::CodeValues(list101 + QStringLiteral(",1")));
    // 102 items, but an empty item ends the list before the 102nd.
    EXPECT_TRUE(NonStandardScancodeFile::CodeValues(list101 + QStringLiteral(",,1")));
    // FFFFFFFF is 4294967295, above the signed 32-bit maximum of 2147483647. The valid 12 before
    // it is not returned either.
    EXPECT_FALSE(NonStandardScancodeFile::CodeValues(QStringLiteral("12,FFFFFFFF")));
    // 7FFFFFFF is the largest value that fits. 1FF passes although it is no byte, so the byte
    // range is not checked at this stage.
    EXPECT_EQ(NonStandardScancodeFile::CodeValues(QStringLiteral("7FFFFFFF,1FF,ZZ")),
              (std::vector<std::int32_t>{0x7FFFFFFF, 0x1FF, 0}));
}

TEST(NonStandardScancodeFile, PathAndDisplayKey) {
    EXPECT_EQ(NonStandardScancodeFile::DisplayKey(QStringLiteral("German")),
              QStringLiteral("049REMARK"));
    EXPECT_EQ(NonStandardScancodeFile::DisplayKey(QStringLiteral("ENGLISH")),
              QStringLiteral("001REMARK"));
    // An empty language falls back to the English key.
    EXPECT_EQ(NonStandardScancodeFile::DisplayKey(QString()), QStringLiteral("001REMARK"));
    const QString folder = dialogs_test::ScratchFolder(QStringLiteral("nonstandard-case"));
    // Without the file the exact name is proposed; an installation copied with another letter
    // case is still found.
    EXPECT_EQ(NonStandardScancodeFile::PathIn(folder + u'/'),
              folder + QStringLiteral("/NonStandardScancodes.cfg"));
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // next call finds it on the disk.
    QFile(folder + QStringLiteral("/nonstandardscancodes.CFG")).open(QIODevice::WriteOnly);
    EXPECT_EQ(NonStandardScancodeFile::PathIn(folder),
              folder + QStringLiteral("/nonstandardscancodes.CFG"));
}
