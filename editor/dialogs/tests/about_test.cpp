// The about box and the version records it lists.
#include <editordialogs/frmabout.h>
#include <editordialogs/versionrecord.h>
#include <element/helpscale.h>
#include <model/clslanguage.h>

#include "screenshots.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace tav::editor {
namespace {

// Gives each test an empty folder of its own and a fixed screen resolution, so results depend
// neither on the display nor on files from another test.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        tav::element::OverrideScreenDpi(96);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path. The closing slash matters because file names are
        // appended to the folder directly.
        folder = QStringLiteral(TAV_TEST_BINARY_DIR "/about-") + QString::fromLatin1(info->name()) +
                 QLatin1Char('/');
        // Clears what an earlier run left behind; a stale file could otherwise supply a record
        // where a test expects none.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    // The override outlives the fixture object, so it is taken back here, also after a test that
    // set 144.
    void TearDown() override { tav::element::OverrideScreenDpi(std::nullopt); }

    // A file with some bytes around a record of these name/value pairs.
    QString writeFile(const QString& name, const QByteArray& record) const {
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length keeps both zero bytes: 1 + 8 + 2 = 11. The literal is split after
        // \x7F because the E that follows is a hex digit and would be read as part of the escape.
        file.write(QByteArray("\x7F"
                              "ELF junk\0\0",
                              11));
        // A null array means no marker at all. An empty but non-null one would still write a
        // marker, followed by no pairs.
        if (!record.isNull()) {
            file.write(QByteArray("TAVVERSION") + QByteArray("RECORD1") + QByteArray(1, '\0'));
            file.write(record);
            // This zero byte is the empty name that ends the record. Without it the parser would
            // take "trailing bytes" for a field name and reject the whole record.
            file.write(QByteArray(1, '\0'));
        }
        file.write(QByteArray("trailing bytes\0", 15));
        return file.fileName();
    }
    static QByteArray pair(const char* name, const char* value) {
        // Name and value each end in a zero byte, the form parseRecord splits on, so pairs can
        // simply be joined with +.
        return QByteArray(name) + '\0' + QByteArray(value) + '\0';
    }
    static QString text(int id) { return model::clsLanguage().LoadLanguageStringX(id); }

    QString folder;
};

TEST_F(AboutTest, RecordsReadFromTheFile) {
    const QString full = writeFile(
        "full.so", pair("CompanyName", "Orvel") + pair("FileDescription", "Panel view") +
                       pair("FileVersion", "4.20.7") + pair("InternalName", "PV") +
                       pair("LegalCopyright", "(C) A & B") + pair("OriginalFileName", "full.so") +
                       pair("ProductName", "Tavora") + pair("ProductVersion", "4.20"));
    const udtFileVersionRecord record = GetFileVersionRecord(full);
    EXPECT_EQ(record.FileVersion, QStringLiteral("4.20.7"));
    EXPECT_EQ(record.OriginalFileName, QStringLiteral("full.so"));
    EXPECT_EQ(record.LegalCopyright, QStringLiteral("(C) A & B"));
    // Must directly follow the read of full.so, since each call with a non-empty path replaces the
    // remembered record.
    EXPECT_EQ(GetFileVersionRecord(QString()), record) << "an empty path: the previous record";

    const udtFileVersionRecord partial =
        GetFileVersionRecord(writeFile("partial.so", pair("OriginalFileName", "partial.so")));
    EXPECT_EQ(partial.OriginalFileName, QStringLiteral("partial.so"));
    // parseRecord presets the fields to "?" before reading, so a field the record leaves out
    // differs from the default record returned when no record is found.
    EXPECT_EQ(partial.FileVersion, QStringLiteral("?"));
    EXPECT_EQ(partial.CompanyName, QStringLiteral("?"));

    EXPECT_EQ(GetFileVersionRecord(writeFile("none.so", QByteArray())), udtFileVersionRecord{});
    EXPECT_EQ(GetFileVersionRecord(folder + QStringLiteral("missing.so")), udtFileVersionRecord{});
    // A marker followed by something that is no record is passed over.
    EXPECT_EQ(GetFileVersionRecord(writeFile("broken.so", pair("NoSuchName", "x"))),
              udtFileVersionRecord{});
    // The value is cut to 255 characters, but the record still counts as valid.
    const QByteArray longText(300, 'x');
    EXPECT_EQ(GetFileVersionRecord(writeFile("long.so", pair("FileVersion", longText.constData())))
                  .FileVersion.size(),
              255);
}

TEST_F(AboutTest, ListLinesForRecordsWithAndWithoutVersions) {
    writeFile("libORV.TAV.BaseElement.so", pair("OriginalFileName", "libORV.TAV.BaseElement.so") +
                                               pair("FileVersion", "4.20.3"));
    // Has a record but no FileVersion, so its line ends in "V?", while the file without a record
    // gives a bare "V".
    writeFile("libORV.TAV.PanelViewer.so", pair("OriginalFileName", "libORV.TAV.PanelViewer.so"));
    writeFile("libORV.TAV.GlobalFunctions.so", QByteArray()); // no record
    const QString program =
        writeFile("OrvTavora", pair("LegalCopyright", "Copyright (C) 2026 Orvel & Partners"));
    frmAbout about(nullptr, program, folder);
    QListWidget* own = about.lstTavoraLocalComponents();
    // An assertion that stops the test, because item() returns null past the end and the lines
    // below dereference it.
    ASSERT_EQ(own->count(), 6);
    EXPECT_EQ(own->item(0)->text(), QStringLiteral("libORV.TAV.BaseElement.so\t    V4.20.3"));
    EXPECT_EQ(own->item(1)->text(), QStringLiteral("libORV.TAV.PanelViewer.so\t    V?"));
    EXPECT_EQ(own->item(2)->text(), QStringLiteral("\t    V")) << "no record: no name either";
    EXPECT_EQ(own->item(5)->text(), QStringLiteral("\t    V")) << "a missing file";
    QListWidget* platform = about.lstWindowsComponents();
    ASSERT_EQ(platform->count(), 5);
    EXPECT_EQ(platform->item(0)->text(),
              QStringLiteral("libQt6Core.so.6\t    V") + QString::fromLatin1(qVersion()));
    // No such file was written to the folder. This list still shows its name, unlike the list
    // above, where a missing file leaves the name blank.
    EXPECT_EQ(platform->item(4)->text(), QStringLiteral("libOrvLyt.so\t    V"))
        << "a file without a record keeps its name";
    // One '&' is shown as one: the label takes the text as it stands and marks no shortcut.
    EXPECT_EQ(about.labCopyRights()->text(), QStringLiteral("Copyright (C) 2026 Orvel & Partners"));
    EXPECT_EQ(about.labCopyRights()->buddy(), nullptr);
    EXPECT_EQ(about.labCopyRights()->textFormat(), Qt::PlainText);
    // Only the beginning is compared, which leaves the text after "Build:" open.
    EXPECT_TRUE(about.labVersion()->text().startsWith(QStringLiteral("Version 4.20 Build:")))
        << about.labVersion()->text().toStdString();
    // Compared with the language lookup instead of fixed words, so the check does not depend on
    // the wording of the texts.
    EXPECT_EQ(about.windowTitle(), text(6002));
    EXPECT_EQ(about.labWarranty()->text(), text(6006));
    EXPECT_EQ(about.cmdOK()->text(), text(100));
}

TEST_F(AboutTest, ThePictureFollowsTheDisplayScale) {
    tav::element::OverrideScreenDpi(96);
    frmAbout at96;
    // At 96 dpi a pixel is 1440 / 96 = 15 twips: 1620 / 15 = 108 and 3675 / 15 = 245.
    EXPECT_EQ(at96.imgAboutPic()->size(), QSize(108, 245)); // 1620 x (3705 - 30) twips
    // Changed before the second dialog is constructed, so that one is built at the new scale.
    tav::element::OverrideScreenDpi(144);
    frmAbout at144;
    // 1620 x 1.5 and 3705 x 1.5 - 30 twips, at 10 twips per pixel.
    EXPECT_EQ(at144.imgAboutPic()->size(), QSize(243, 553));
}

// Reads a real built library instead of a file from writeFile, so it needs the libraries to be
// built with their records in place.
TEST_F(AboutTest, TheBuiltLibrariesCarryTheirRecords) {
    const QString libraries = frmAbout::LoadedLibraryFolder();
    // Stops here when no folder was found, as the bare file name would then be looked up in the
    // current directory.
    ASSERT_FALSE(libraries.isEmpty());
    const udtFileVersionRecord record =
        GetFileVersionRecord(libraries + QStringLiteral("libORV.TAV.GlobalFunctions.so"));
    EXPECT_EQ(record.OriginalFileName, QStringLiteral("libORV.TAV.GlobalFunctions.so"));
    // The last part of the version is left open, so only the 4.20 prefix has to match.
    EXPECT_TRUE(record.FileVersion.startsWith(QStringLiteral("4.20.")))
        << record.FileVersion.toStdString();
    EXPECT_EQ(record.ProductVersion, QStringLiteral("4.20"));
    // The reader's own program holds the marker's pieces, but no record.
    EXPECT_EQ(GetFileVersionRecord(QCoreApplication::applicationFilePath()),
              udtFileVersionRecord{});
}

TEST_F(AboutTest, Screenshot) {
    // The test program has no record of its own; a library's stands in for the editor's.
    frmAbout about(nullptr, frmAbout::LoadedLibraryFolder() +
                                QStringLiteral("libORV.TAV.GlobalFunctions.so"));
    about.show();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    // Checks only that the image could be saved; what it shows is not compared with anything.
    EXPECT_TRUE(about.grab().save(shots + QStringLiteral("/editor-about.png")));
}

} // namespace
} // namespace tav::editor
