// The target system import: validation results, the picture folder check and the copy.
#include "library/importtargetsystem.h"

#include "librarytestsupport.h"

#include "filesizelimit.h"

namespace tav::library::testing {
namespace {

// A valid file with two devices; each case takes out or changes one line.
const std::string kValid = "[HEADER]\r\nVERSION=1.0\r\n[CONFIG]\r\nDEVICEFAMILY=9\r\n"
                           "HPXSUPPORT=2\r\nREBOOTAFTERDOWNLOAD=0\r\n[DEVICES]\r\n"
                           "DEVICEID001=DEV-A\r\nDEVICEID002=DEV-B\r\n[DEV-A]\r\n"
                           "DEVICEPREVIEWPIC=dev-a.png\r\n[DEV-B]\r\nDEVICEPREVIEWPIC=dev-b.png\r\n"
                           "FIXEDPANEL=INTERN,MyPanel.tvd\r\n";

// Takes out the first match only. EXPECT_NE lets the test run on, but erase then throws for a
// position past the end, so a line that has gone from kValid cannot turn a case into a silent
// pass.
std::string Without(std::string text, const std::string& line) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.erase(at, line.size());
}
// Changes the first match only, and the new text may differ in length. A missing text fails in the
// same way as in Without.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

class ImportTargetSystemTest : public LibraryTest {
protected:
    QString tsy(const std::string& name, const std::string& content) {
        writeFile(home() / "import" / name, content);
        return QString::fromStdString((home() / "import" / name).string());
    }
    // Each file's content carries its name, so a copy can be traced to its source. Calls add to
    // one folder and remove nothing, so a picture from an earlier call in the same test is still
    // there.
    QString pictures(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            writeFile(home() / "pics" / name, "picture " + name);
        }
        return QString::fromStdString((home() / "pics").string());
    }
    fs::path installed(const std::string& relative) const {
        return root() / "Tavora" / "Targetsystems" / relative;
    }
};

TEST_F(ImportTargetSystemTest, ValidateTSYFile) {
    // The installed name differs in case from the MyPanel.tvd that kValid asks for, so the valid
    // case passes only when the search ignores case.
    writeFile(root() / "Tavora" / "Hardware" / "Tvd" / "mypanel.TVD", "[DESCRIPTION]\r\n");
    // Each row spoils one line and names the result for it. With check off, the missing Other.tvd
    // no longer matters and the file is valid. A picture path is cut to its last part, so
    // "../../etc/dev-a.png" counts as dev-a.png, but "pics/.." and "pics\" leave no usable name
    // and make the file broken.
    const struct {
        const char* what;
        std::string content;
        bool check;
        std::int32_t result;
    } cases[] = {
        {"valid", kValid, true, kTsyValid},
        {"no version", Without(kValid, "VERSION=1.0\r\n"), true, kTsyNoVersion},
        {"no HPXSUPPORT", Without(kValid, "HPXSUPPORT=2\r\n"), true, kTsyNoHpxSupport},
        {"HPXSUPPORT 1", Replace(kValid, "HPXSUPPORT=2", "HPXSUPPORT=1"), true, kTsyHpxSupportOne},
        {"no family", Without(kValid, "DEVICEFAMILY=9\r\n"), true, kTsyNoDeviceFamily},
        {"no picture", Without(kValid, "DEVICEPREVIEWPIC=dev-b.png\r\n"), true,
         kTsyNoPreviewPicture},
        {"built-in missing", Replace(kValid, "MyPanel.tvd", "Other.tvd"), true,
         kTsyBuiltInPanelMissing},
        {"built-in missing, not checked", Replace(kValid, "MyPanel.tvd", "Other.tvd"), false,
         kTsyValid},
        {"no reboot", Without(kValid, "REBOOTAFTERDOWNLOAD=0\r\n"), true,
         kTsyNoRebootAfterDownload},
        {"traversal picture cut", Replace(kValid, "=dev-a.png", "=../../etc/dev-a.png"), true,
         kTsyValid},
        {"picture no name", Replace(kValid, "=dev-a.png", "=pics/.."), true, kTsyBroken},
        {"picture folder only", Replace(kValid, "=dev-a.png", "=pics\\"), true, kTsyBroken},
        {"built-in traversal", Replace(kValid, "INTERN,MyPanel.tvd", "INTERN,.."), true,
         kTsyBroken},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateTSYFile(tsy("case.tsy", c.content), c.check), c.result) << c.what;
    }
    // A file that does not exist gives the same result as one without a version line.
    EXPECT_EQ(ValidateTSYFile(QString::fromStdString((home() / "missing.tsy").string()), true),
              kTsyNoVersion);
    // The names come back in device order and without their folders, so a caller never sees the
    // "../x/" part.
    EXPECT_EQ(TsyPreviewPictures(tsy("t.tsy", Replace(kValid, "=dev-a.png", "=../x/dev-a.png"))),
              (QStringList{"dev-a.png", "dev-b.png"}));
}

TEST_F(ImportTargetSystemTest, PictureFolderChecks) {
    const QString file = tsy("New.tsy", kValid);
    QString missing;
    // The installation's own picture folder is refused as a source, and this result comes before
    // any complaint about missing pictures.
    const QString own = QString::fromStdString(installed("Preview").string());
    EXPECT_EQ(CheckPreviewFolder(file, own, &missing), kFolderIsInstallations);
    // A link to the installation's own folder is the same folder.
    fs::create_directory_symlink(installed("Preview"), home() / "link");
    EXPECT_EQ(
        CheckPreviewFolder(file, QString::fromStdString((home() / "link").string()), &missing),
        kFolderIsInstallations);
    // Only dev-a.png has been written, so the first picture passes and the name reported is that
    // of the second device.
    EXPECT_EQ(CheckPreviewFolder(file, pictures({"dev-a.png"}), &missing), kFolderPictureMissing);
    EXPECT_EQ(missing, QStringLiteral("dev-b.png"));
    // A picture installed already need not be in the folder.
    writeFile(installed("Preview/DEV-B.png"), "installed");
    // The folder still holds only dev-a.png. The installed DEV-B.png stands in for dev-b.png, so
    // this comparison ignores case as well.
    EXPECT_EQ(CheckPreviewFolder(file, pictures({"dev-a.png"}), &missing), kFolderOk);
}

TEST_F(ImportTargetSystemTest, ImportCopiesPicturesThenTheFile) {
    // The built-in panel line is taken out because this test puts no MyPanel.tvd into the library.
    const QString file = tsy("New.tsy", Replace(kValid, "FIXEDPANEL=INTERN,MyPanel.tvd\r\n", ""));
    const ImportResult result =
        ImportTargetSystemFile(file, pictures({"dev-a.png", "dev-b.png"}), true);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readFile(installed("New.tsy")), readFile(file.toStdString()));
    EXPECT_EQ(readFile(installed("Preview/dev-a.png")), "picture dev-a.png");
    EXPECT_EQ(readFile(installed("Preview/dev-b.png")), "picture dev-b.png");
    // An installed file named in another case is replaced, not joined by a second one.
    writeFile(installed("OLD.tsy"), "old");
    // Same content as New.tsy under a name that differs from the installed OLD.tsy only in case.
    const QString again = tsy("old.tsy", readFile(file.toStdString()));
    ASSERT_TRUE(ImportTargetSystemFile(again, pictures({"dev-a.png", "dev-b.png"}), true).ok);
    EXPECT_EQ(readFile(installed("OLD.tsy")), readFile(file.toStdString()));
    // On a file system that tells case apart, a plain copy would leave both files; the installed
    // spelling has to be the one that survives.
    EXPECT_FALSE(fs::exists(installed("old.tsy")));
}

TEST_F(ImportTargetSystemTest, AFailingReplaceKeepsTheInstalledFile) {
    writeFile(installed("New.tsy"), "installed target system");
    // The 2048 added characters push the file over the 1024 limit, while each picture has only 17
    // bytes. It is thus the target system file that cannot be written.
    const QString file = tsy("New.tsy", Replace(kValid, "FIXEDPANEL=INTERN,MyPanel.tvd\r\n", "") +
                                            std::string(2048, ';'));
    // Written before the limit starts, so that the limit acts on the import and not on the
    // preparation.
    const QString folder = pictures({"dev-a.png", "dev-b.png"});
    ImportResult result;
    {
        const tav::testing::FileSizeLimit limit(1024);
        result = ImportTargetSystemFile(file, folder, true);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readFile(installed("New.tsy")), "installed target system");
    // A file that does not validate is not copied at all.
    EXPECT_FALSE(
        ImportTargetSystemFile(tsy("Bad.tsy", Without(kValid, "VERSION=1.0\r\n")), folder, false)
            .ok);
    // The import was called with its last argument false, and a file without a version is refused
    // all the same.
    EXPECT_FALSE(fs::exists(installed("Bad.tsy")));
}

} // namespace
} // namespace tav::library::testing
