// The archive adapters: the file list's name rule, a flat archive with bare names in list order,
// and the unpacker against hostile and damaged archives.
#include "project/archive.h"

#include "archivetestsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace tav::project::test {
namespace {

// Each test gets a fresh temporary folder, removed when dir is destroyed. Archives are unpacked
// into target, while a and b supply source files. canary/x and x lie outside target, so an entry
// such as "../x" that escaped would change the latter.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        ASSERT_TRUE(QDir(root).mkpath("a"));
        ASSERT_TRUE(QDir(root).mkpath("b"));
        ASSERT_TRUE(QDir(root).mkpath("target"));
        ASSERT_TRUE(QDir(root).mkpath("canary"));
        ASSERT_TRUE(WriteFile(root + "/canary/x", "canary"));
        ASSERT_TRUE(WriteFile(root + "/x", "outside"));
    }

    // Unpacks the archive bytes into target/; true when refused.
    bool Unpack(const QByteArray& zipBytes, cUnzip& unzip) {
        // EXPECT_TRUE is used because the ASSERT macros return without a value and so need a void
        // function.
        EXPECT_TRUE(WriteFile(root + "/in.zip", zipBytes));
        unzip.setZipFile(root + "/in.zip");
        unzip.UnzipFolder = root + "/target";
        unzip.OverwriteExisting = true;
        return unzip.Unzip();
    }

    // Reads the names through libzip rather than the adapters under test. An archive that cannot
    // be opened gives an empty list, which then fails the caller's comparison; zip_discard closes
    // without writing.
    QStringList EntryNames(const QString& archive) {
        QStringList names;
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
        if (za == nullptr) {
            return names;
        }
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
            names << QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
        }
        zip_discard(za);
        return names;
    }

    QTemporaryDir dir;
    QString root;
};

// Names are compared without folder or case, so unit.TVD in b counts as a second Unit.tvd and
// answers 1, with the first file kept. A folder is refused like a missing file. FileSpec counts
// from 1, and a number past the end gives an empty text.
TEST_F(ArchiveTest, AddFileSpecKeepsOneFileOfEachNameAndRefusesMissingFiles) {
    ASSERT_TRUE(WriteFile(root + "/a/Unit.tvd", "1"));
    ASSERT_TRUE(WriteFile(root + "/b/unit.TVD", "2"));
    cZip zip;
    EXPECT_EQ(zip.AddFileSpec(root + "/a/Unit.tvd"), 0);
    EXPECT_EQ(zip.AddFileSpec(root + "/b/unit.TVD"), 1);
    EXPECT_EQ(zip.AddFileSpec(root + "/a/none.bmp"), 2);
    EXPECT_EQ(zip.AddFileSpec(root + "/a"), 2);
    EXPECT_EQ(zip.FileSpecCount(), 1);
    EXPECT_EQ(zip.FileSpec(1), root + "/a/Unit.tvd");
    EXPECT_EQ(zip.FileSpec(2), QString());
    zip.ClearFileSpecs();
    EXPECT_EQ(zip.FileSpecCount(), 0);
}

TEST_F(ArchiveTest, ZipWritesBareNamesInListOrderAndUnzipGivesTheBytesBack) {
    ASSERT_TRUE(WriteFile(root + "/b/Panel001.bin", QByteArray(90000, 'k')));
    ASSERT_TRUE(WriteFile(root + "/a/Description.txt", "[INFO]\r\n"));
    cZip zip;
    zip.ZipFile = root + "/out.tvp";
    int progressCalls = 0;
    zip.Progress = [&](double) { ++progressCalls; };
    // The panel file is added before Description.txt, so an archive sorted by name would fail the
    // order check.
    ASSERT_EQ(zip.AddFileSpec(root + "/b/Panel001.bin"), 0);
    ASSERT_EQ(zip.AddFileSpec(root + "/a/Description.txt"), 0);
    ASSERT_TRUE(zip.Zip()) << zip.LastError().Description().toStdString();
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(EntryNames(root + "/out.tvp"), (QStringList{"Panel001.bin", "Description.txt"}));

    cUnzip unzip;
    unzip.setZipFile(root + "/out.tvp");
    ASSERT_FALSE(unzip.Directory());
    ASSERT_EQ(unzip.FileCount(), 2);
    EXPECT_EQ(unzip.File(1)->FileName, "Panel001.bin");
    EXPECT_EQ(unzip.File(1)->FileSize, 90000);
    EXPECT_EQ(unzip.File(1)->FileCompressionMethod, "Deflated");
    EXPECT_FALSE(unzip.File(1)->FileEncrypted);
    // Deselecting the second entry leaves one to unpack, so Progress runs once and target receives
    // just the panel file. Directory and Unzip answer false on success.
    unzip.File(2)->FileSelected = false;
    unzip.UnzipFolder = root + "/target";
    int entries = 0;
    unzip.Progress = [&]() { ++entries; };
    ASSERT_FALSE(unzip.Unzip()) << unzip.LastError().Description().toStdString();
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(Snapshot(root + "/target"),
              (std::map<QString, QByteArray>{{"Panel001.bin", QByteArray(90000, 'k')}}));
}

// Two failures in a row: first an empty list, then a disk-full error from the packing hook. The
// old archive must keep its bytes through both.
TEST_F(ArchiveTest, ZipWithAnEmptyListOrAFailingWriteLeavesTheOldArchive) {
    ASSERT_TRUE(WriteFile(root + "/old.tvp", "old bytes"));
    ASSERT_TRUE(WriteFile(root + "/a/f", QByteArray(200000, 'f')));
    cZip zip;
    zip.ZipFile = root + "/old.tvp";
    EXPECT_FALSE(zip.Zip());
    ASSERT_EQ(zip.AddFileSpec(root + "/a/f"), 0);
    testing::SetPackingFault([](double) { return ENOSPC; });
    EXPECT_FALSE(zip.Zip());
    // The hook is set outside the fixture, so it is removed before the checks; otherwise it could
    // reach later tests.
    testing::SetPackingFault({});
    EXPECT_TRUE(zip.LastError().isDiskFull());
    EXPECT_EQ(ReadFile(root + "/old.tvp"), "old bytes");
    EXPECT_EQ(QDir(root).entryList(QDir::Files), (QStringList{"old.tvp", "x"}));
}

// AddFileSpec accepts only existing files, so a/drop.txt is created just to put its name on the
// list. Its folder and case do not matter: it removes the entry Drop.TXT.
TEST_F(ArchiveTest, DeleteRemovesTheListedNamesOnly) {
    ASSERT_TRUE(WriteFile(root + "/in.zip", BuildZip({{"keep.txt", "k"}, {"Drop.TXT", "d"}})));
    ASSERT_TRUE(WriteFile(root + "/a/drop.txt", "x"));
    cZip zip;
    zip.ZipFile = root + "/in.zip";
    ASSERT_EQ(zip.AddFileSpec(root + "/a/drop.txt"), 0);
    ASSERT_TRUE(zip.Delete()) << zip.LastError().Description().toStdString();
    EXPECT_EQ(EntryNames(root + "/in.zip"), QStringList{"keep.txt"});
}

TEST_F(ArchiveTest, UnzipWithoutArchiveNameUnpacksNothing) {
    cUnzip unzip;
    unzip.UnzipFolder = root + "/target";
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_TRUE(Snapshot(root + "/target").empty());
}

// Both "/" and "\" cut an entry's name. A.bmp and a.BMP differ only in case, so one file remains,
// with the name and bytes of the later entry.
TEST_F(ArchiveTest, EntriesWithFoldersLandBareAndTheLaterOfTwoCaseTwinsWins) {
    cUnzip unzip;
    ASSERT_FALSE(Unpack(
        BuildZip(
            {{"sub/dir/c.bmp", "c"}, {"A.bmp", "first"}, {"a.BMP", "second"}, {"win\\d.tvd", "d"}}),
        unzip))
        << unzip.LastError().Description().toStdString();
    EXPECT_EQ(Snapshot(root + "/target"),
              (std::map<QString, QByteArray>{{"a.BMP", "second"}, {"c.bmp", "c"}, {"d.tvd", "d"}}));
}

struct HostileCase {
    const char* label;
    std::vector<RawEntry> entries;
    const char* reason; // part of the refusal's text
};

TEST_F(ArchiveTest, HostileAndDamagedArchivesAreRefusedWholeAndTouchNothingOutside) {
    std::vector<RawEntry> many;
    for (int i = 0; i < 5000; ++i) {
        many.push_back({QByteArray("f") + QByteArray::number(i), "x"});
    }
    RawEntry encrypted{"secret.bin", "data"};
    // Bit 0 of a ZIP entry's flags marks it as encrypted; the data itself stays plain.
    encrypted.flags = 1;
    RawEntry huge{"huge.bin", "small"};
    // Claims 2 GiB for 5 bytes of data, so the refusal has to come from the declared size.
    huge.declaredSize = 0x80000000u;
    RawEntry lying{"lying.bin", QByteArray(4000, 'L'), true};
    // 4000 bytes are deflated but 100 are declared, so header and data disagree.
    lying.declaredSize = 100;
    RawEntry badCrc{"crc.bin", "payload"};
    badCrc.crc = 0x12345678u;
    RawEntry folder{"dir/", ""};
    // Unix modes carry the file type: 040755 is a directory, and 0120777 below is a symbolic link.
    folder.unixMode = 040755;
    RawEntry link{"link", "/etc/passwd"};
    link.unixMode = 0120777;

    // Several cases put ok.txt ahead of the bad entry. Target must still end up empty, which shows
    // that good entries are not kept when a later one is refused. The name with a NUL passes its
    // length of 8, since the text would otherwise end at the NUL.
    const std::vector<HostileCase> cases = {
        {"parent", {{"ok.txt", "ok"}, {"../x", "evil"}}, ".."},
        {"parent backslash", {{"..\\x", "evil"}}, ".."},
        {"inner parent", {{"a/../../x", "evil"}}, ".."},
        {"absolute", {{"/abs/x", "evil"}}, "absolute"},
        {"drive", {{"C:\\x", "evil"}}, "absolute"},
        {"folder entry", {{"ok.txt", "ok"}, folder}, "folder"},
        {"empty name", {{"", "evil"}}, "empty"},
        {"dot dot alone", {{"..", "evil"}}, ".."},
        {"control character", {{QByteArray("a\x01z"), "evil"}}, "control"},
        {"nul in name", {{QByteArray("ok\0/../x", 8), "evil"}}, ""},
        {"symbolic link", {link}, "regular"},
        {"encrypted", {encrypted}, "encrypted"},
        {"5000 entries", many, "4096"},
        {"2 GiB declared", {huge}, "1 GiB"},
        {"lying size", {{"ok.txt", "ok"}, lying}, ""},
        {"bad crc", {{"ok.txt", "ok"}, badCrc}, "CRC"},
    };
    const auto canary = Snapshot(root + "/canary");
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        cUnzip unzip;
        EXPECT_TRUE(Unpack(BuildZip(c.entries), unzip));
        EXPECT_TRUE(unzip.LastError().Description().contains(QString::fromUtf8(c.reason)))
            << unzip.LastError().Description().toStdString();
        // The cases share one target folder, so a file left by one would also fail those after it.
        EXPECT_TRUE(Snapshot(root + "/target").empty());
        EXPECT_EQ(Snapshot(root + "/canary"), canary);
        EXPECT_EQ(ReadFile(root + "/x"), "outside");
    }
}

TEST_F(ArchiveTest, NotAZipAndATruncatedZipAreRefused) {
    // Cutting the small archive to 40 bytes keeps the 30-byte local header and the 5-byte name but
    // loses the end record that a reader needs to find the entries.
    for (const QByteArray& bytes :
         {QByteArray("plain text, no archive"), BuildZip({{"a.txt", "abc"}}).left(40)}) {
        cUnzip unzip;
        EXPECT_TRUE(Unpack(bytes, unzip));
        EXPECT_FALSE(unzip.LastError().reason.isEmpty());
        EXPECT_TRUE(Snapshot(root + "/target").empty());
    }
}

} // namespace
} // namespace tav::project::test
