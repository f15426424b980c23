// The info tip: the lines a valid, a damaged and a held file give, in both languages, and that
// viewing never changes the file.
#include "support.h"

#include "shellext/infotip.h"

#include <QDir>
#include <QFile>

namespace tav::shellext::test {
namespace {

using InfoTipTest = ShellextTest;

// The byte E4 is "ä" in Windows-1252, so the expected text also proves the conversion from the
// file's character set. Only the labels change with the language; the version, the date and the
// plain digits of the size stay the same.
TEST_F(InfoTipTest, ValidFileGivesFiveLinesInEitherLanguage) {
    makeLyt(path("a.lyt"), {"02.01", "2024-05-17", "Line \xE4", 2});
    EXPECT_EQ(infoTip(path("a.lyt"), Language::English),
              QStringLiteral("Type: Orvel Key Configuration\nVersion: 02.01\nBuilt at: 2024-05-17\n"
                             "User info: Line ä\nFile size: 25360 bytes"));
    EXPECT_EQ(infoTip(path("a.lyt"), Language::German),
              QStringLiteral("Typ: Orvel Tastenkonfiguration\nVersion: 02.01\nErstellt am: "
                             "2024-05-17\nAnwenderinfo: Line ä\nDateigröße: 25360 Bytes"));
}

// Neither kind of damage changes the length, so the size line remains while everything read from
// the content is dropped.
TEST_F(InfoTipTest, DamagedFileGivesTypeAndSizeOnly) {
    makeLyt(path("a.lyt"));
    QByteArray bytes = readBytes(path("a.lyt"));
    // The cast wraps at the end of the byte's range, so the stored value differs whatever it was.
    bytes[bytes.size() - 1] = static_cast<char>(bytes.back() + 1); // checksum off by one
    writeBytes(path("bad-sum.lyt"), bytes);
    QByteArray labels = readBytes(path("a.lyt"));
    labels[0] = 'v'; // "version:"
    // Sealing again makes the checksum match the altered bytes, so the label alone is the cause of
    // the rejection.
    writeBytes(path("bad-label.lyt"), sealed(labels));
    for (const char* name : {"bad-sum.lyt", "bad-label.lyt"}) {
        EXPECT_EQ(infoTip(path(name), Language::English),
                  QStringLiteral("Type: Orvel Key Configuration\nFile size: 12816 bytes"))
            << name;
    }
}

TEST_F(InfoTipTest, FileHeldByAnotherProgramGivesTypeOnly) {
    makeLyt(path("a.lyt"));
    // Has to be a named local: a temporary would let go of the file before infoTip runs.
    HeldByOtherProgram held(path("a.lyt"));
    EXPECT_EQ(infoTip(path("a.lyt"), Language::English),
              QStringLiteral("Type: Orvel Key Configuration"));
}

// The folder carries the file extension, so the name alone must not lead to a size line.
TEST_F(InfoTipTest, MissingFileAndFolderGiveTypeOnly) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("x.lyt")));
    for (const char* name : {"missing.lyt", "x.lyt"}) {
        EXPECT_EQ(infoTip(path(name), Language::English),
                  QStringLiteral("Type: Orvel Key Configuration"))
            << name;
    }
}

TEST_F(InfoTipTest, ViewingAnOlderRevisionLeavesBytesAndTime) {
    makeLyt(path("a.lyt"));
    QByteArray bytes = readBytes(path("a.lyt"));
    bytes[129] = 0; // revision 0: the library brings it up to date in memory on open
    // Sealed after the edit, since a wrong checksum would make the file count as damaged and the
    // tip would show no version.
    writeBytes(path("old.lyt"), sealed(bytes));
    const QByteArray before = readBytes(path("old.lyt"));
    // The time is compared as well because saving identical bytes would pass the content check but
    // still touch the file.
    const qint64 time = mtimeNs(path("old.lyt"));
    EXPECT_TRUE(infoTip(path("old.lyt"), Language::English).contains(QLatin1String("Version:")));
    EXPECT_EQ(readBytes(path("old.lyt")), before);
    EXPECT_EQ(mtimeNs(path("old.lyt")), time);
}

// The leading line break in the expected text ties the match to the start of a line, and the
// version proves that the content was read, not just the type shown.
TEST_F(InfoTipTest, NameWithUmlautsOpens) {
    makeLyt(path("a.lyt"));
    ASSERT_TRUE(QFile::rename(path("a.lyt"), path(QStringLiteral("Anlage Süd.lyt"))));
    EXPECT_TRUE(infoTip(path(QStringLiteral("Anlage Süd.lyt")), Language::English)
                    .contains(QLatin1String("\nVersion: 01.00")));
}

} // namespace
} // namespace tav::shellext::test
