// Save as template, export empty file and setup disk: what they ask, what they write and what a
// failure leaves behind.
#include "library/projectexports.h"

#include "librarytestsupport.h"

#include "filesizelimit.h"

#include <lyt/orvlyt.h>

#include <zip.h>

namespace tav::library::testing {
namespace {

using dialogs::Button;
using editor::editorState;
using editor::kTrue;

// Sets up a project for which all three commands can run: saved, built, and with one unit. A test
// then spoils the one condition it is about. The host's Window and EnableMainWindow are not set,
// so the handlers also have to manage without them.
class ProjectExportsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        project = home() / "projects" / "Plant.tvp";
        writeFile(project, "project file bytes");
        writeFile(home() / "projects" / "Plant.lyt", "key configuration file bytes");
        auto& data = editorState().gudtProject.Data;
        data.strProjectName = QStringLiteral("Plant.tvp");
        data.strProjectPath = QString::fromStdString(project.string());
        data.strOutputFilePath =
            QString::fromStdString((home() / "projects" / "Plant.lyt").string());
        data.blnProjectOpen = kTrue;
        data.blnCompiled = kTrue;
        // Has to be at least 2, because the only unit is on channel 2; with 1 the setup disk
        // command would count no units and stop.
        data.lngLinkConnectors = 2;
        editorState().gudtProject.Settings.strTargetSystem =
            QStringLiteral("BS1214 Operator Panel");
        // Counts the call and returns the set result without writing anything, so the project file
        // holds just what the test put there.
        host.SaveProject = [this] {
            ++saves;
            return saveResult;
        };
        // Reports success but leaves the compiled flag and the output file alone.
        host.CompileOutputFile = [this] {
            ++builds;
            return 0;
        };
        // Channel 1 is always empty, so the command gets past its unit check only by adding up the
        // channels.
        host.Panels = [this](int channel) { return channel == 2 ? unitsInChannel2 : 0; };
    }

    // The entry names of a ZIP archive, in order; empty when it does not open.
    static QStringList entries(const fs::path& archive) {
        QStringList names;
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
        if (!zip) {
            return names;
        }
        // The count is signed and is -1 for a null archive, whereas names are fetched by an
        // unsigned index, hence the cast.
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            // The name belongs to the archive, so it is copied into a QString before the archive
            // is closed.
            names << QString::fromUtf8(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
        }
        zip_close(zip);
        return names;
    }
    // Gives an empty text when the archive or the entry cannot be opened, which then fails the
    // comparison in the test.
    static std::string entry(const fs::path& archive, const char* name) {
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
        std::string bytes;
        if (zip_file_t* file = zip ? zip_fopen(zip, name, 0) : nullptr) {
            char buffer[4096];
            zip_int64_t n = 0;
            // zip_fread gives 0 at the end and -1 on an error, and both end the loop. An entry
            // longer than the buffer is collected in several rounds.
            while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
            zip_fclose(file);
        }
        if (zip) {
            zip_close(zip);
        }
        return bytes;
    }

    fs::path project;
    ProjectExportHost host;
    int saves = 0;
    int builds = 0;
    // The callbacks read this and the unit count through the fixture at each call, so a test can
    // change them between two clicks.
    std::int32_t saveResult = 0;
    std::int32_t unitsInChannel2 = 1;
};

TEST_F(ProjectExportsTest, EmptyOutputFilesOpenWithTheirPanelCountAndBlankBlocks) {
    for (const auto& [name, count] : {std::pair{"Empty1.lyt", 1}, std::pair{"Empty16.lyt", 16}}) {
        // Reads the files of the source data folder itself, not the scratch copy of the
        // installation.
        const std::string path = std::string(TAV_SOURCE_DATA_DIR "/EmptyOutputFiles/") + name;
        const LytFileHandle file = LytOpenFileA(path.c_str());
        ASSERT_NE(file, LYT_INVALID_HANDLE) << name;
        // Starting at 99 makes sure that the expected 0 was written by the call and was not there
        // before.
        std::uint8_t panels = 0, valid = 99;
        EXPECT_EQ(LytReadPanelCount(file, &panels), 1);
        EXPECT_EQ(panels, count) << name;
        EXPECT_EQ(LytReadValidPanelCount(file, &valid), 1);
        EXPECT_EQ(valid, 0) << name << ": every block blank";
        LytCloseFileEx(file, 0);
    }
}

TEST_F(ProjectExportsTest, NamesTables) {
    // The values 1 and 2 lie on either side of the switch; 0 and 16 show that nothing else changes
    // further out.
    const std::pair<int, const char*> empties[] = {
        {0, "Empty1.lyt"}, {1, "Empty1.lyt"}, {2, "Empty16.lyt"}, {16, "Empty16.lyt"}};
    for (const auto& [multi, name] : empties) {
        EXPECT_EQ(EmptyOutputFileName(multi), QLatin1String(name)) << multi;
    }
    // Only the last extension is exchanged, so "a.b.tvp" keeps its inner dot. A name without a dot
    // gives the bare "zip".
    const std::pair<const char*, const char*> zips[] = {
        {"Plant.tvp", "Plant.zip"}, {"Plant", "zip"}, {"a.b.tvp", "a.b.zip"}, {"", "zip"}};
    for (const auto& [project, zip] : zips) {
        EXPECT_EQ(SetupDiskName(QLatin1String(project)), QLatin1String(zip)) << project;
    }
}

TEST_F(ProjectExportsTest, ExportsTheEmptyFileOfTheTargetSystemsMultiPanelValue) {
    const std::string bs1214 =
        readFile(root() / "Tavora" / "Targetsystems" / "BS1214 Operator Panel.tsy");
    // The position is found once in the unchanged text and used again for a fresh copy in each
    // round.
    const std::size_t at = bs1214.find("MULTIPANEL=0");
    ASSERT_NE(at, std::string::npos);
    for (const auto& [multi, source] :
         {std::pair{"0", "Empty1.lyt"}, std::pair{"1", "Empty1.lyt"}, std::pair{"2", "Empty16.lyt"},
          std::pair{"16", "Empty16.lyt"}}) {
        SCOPED_TRACE(multi);
        std::string tsy = bs1214;
        // 12 is the length of "MULTIPANEL=0", so for 16 the line grows to "MULTIPANEL=16" and the
        // rest of the file moves along.
        tsy.replace(at, 12, std::string("MULTIPANEL=") + multi);
        writeFile(root() / "Tavora" / "Targetsystems" / (std::string("Multi") + multi + ".tsy"),
                  tsy);
        // The project names its target system without the .tsy ending: "Multi2" stands for the
        // file Multi2.tsy written above.
        editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("Multi") + multi;
        const fs::path target = home() / "out" / (std::string("E") + multi + ".lyt");
        fs::create_directories(target.parent_path());
        // The answer has to be queued before the click, because the handler asks for the file
        // while it runs.
        script().answerFile(QString::fromStdString(target.string()));
        m_objProjectExportEmptyFile_Click(host);
        EXPECT_EQ(readFile(target), readFile(root() / "EmptyOutputFiles" / source));
        EXPECT_EQ(messages().back(),
                  Text(10822) + QLatin1Char(' ') + QString::fromStdString(target.string()));
    }
    // The front entry is the request from the first round. The texts are the same in each round,
    // so one look is enough.
    const auto& request = script().asked().front().file;
    EXPECT_EQ(request.fileName, QStringLiteral("Empty.lyt"));
    EXPECT_EQ(request.title, Text(10819));
    EXPECT_TRUE(request.filter.endsWith(QLatin1String("|*.lyt")));
}

TEST_F(ProjectExportsTest, ExportFailureKeepsTheOldFileAndTells) {
    // With its source gone the copy must fail, and the file already at the target has to survive
    // that.
    fs::remove(root() / "EmptyOutputFiles" / "Empty1.lyt");
    const fs::path target = home() / "old.lyt";
    writeFile(target, "old");
    script().answerFile(QString::fromStdString(target.string()));
    m_objProjectExportEmptyFile_Click(host);
    EXPECT_EQ(messages(), QStringList{Text(10823)});
    EXPECT_EQ(readFile(target), "old");
    // Cancelling says nothing.
    script().answerFile(QString());
    m_objProjectExportEmptyFile_Click(host);
    // Messages add up over the test, so a count of 1 means that the second click added none.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(ProjectExportsTest, TemplateOfANeverSavedProjectAsksFirst) {
    // Without a path the command has to ask before it saves; the count of 0 saves after No proves
    // the order.
    editorState().gudtProject.Data.strProjectPath.clear();
    script().answerMessage(Button::No);
    m_objFileSaveasTemplate_Click(host);
    EXPECT_EQ(messages(), QStringList{Text(10954)});
    EXPECT_EQ(saves, 0);
    // Yes goes on to the save, which (here) fails: nothing more is asked.
    script().answerMessage(Button::Yes);
    saveResult = 1;
    m_objFileSaveasTemplate_Click(host);
    EXPECT_EQ(saves, 1);
    // Both messages are the question itself, one for each click; a failed save brings no message
    // from this command.
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(ProjectExportsTest, TemplateIsReplacedOnlyAfterYes) {
    const fs::path templ = root() / "Tavora" / "Templates" / "Plant.tvp";
    m_objFileSaveasTemplate_Click(host);
    EXPECT_EQ(readFile(templ), "project file bytes");
    // With no template of that name there is no question, just the closing message.
    EXPECT_EQ(messages(), QStringList{Text(9007)});

    writeFile(project, "changed project");
    script().answerMessage(Button::No);
    m_objFileSaveasTemplate_Click(host);
    EXPECT_EQ(readFile(templ), "project file bytes");
    EXPECT_EQ(messages().back(), Text(9006));

    // Yes replaces even a read-only template.
    fs::permissions(templ, fs::perms::owner_read, fs::perm_options::replace);
    // The template was made read-only above, so the Yes must be enough to get past the missing
    // write permission.
    script().answerMessage(Button::Yes);
    m_objFileSaveasTemplate_Click(host);
    EXPECT_EQ(readFile(templ), "changed project");
    EXPECT_EQ(messages().back(), Text(9007));
    // Three clicks made three saves, the one answered No among them: the project is saved before
    // the question about replacing is asked.
    EXPECT_EQ(saves, 3);
}

TEST_F(ProjectExportsTest, TemplateWriteFailureKeepsTheOldTemplateAndTells) {
    fs::create_directories(root() / "Tavora" / "Templates");
    writeFile(root() / "Tavora" / "Templates" / "Plant.tvp", "old template");
    // The fixture's files are written by now. The project has 18 bytes, so copying it breaks the
    // limit after the user has agreed to replace.
    const tav::testing::FileSizeLimit limit(4); // no write beyond 4 bytes succeeds
    script().answerMessage(Button::Yes);
    m_objFileSaveasTemplate_Click(host);
    // Only the start is compared, because the reason that follows the space depends on the system.
    EXPECT_TRUE(messages().back().startsWith(Text(9008) + QLatin1Char(' ')));
    EXPECT_EQ(readFile(root() / "Tavora" / "Templates" / "Plant.tvp"), "old template");
}

TEST_F(ProjectExportsTest, SetupDiskPacksTheOutputFileThenTheDiskFilesInOrder) {
    const fs::path archive = home() / "out" / "Plant.zip";
    fs::create_directories(archive.parent_path());
    // The scratch installation is changed, not the source data. The remaining entries must close
    // up in their listed order.
    fs::remove(root() / "Disk" / "PanelSvc.efi"); // a missing program is left out
    script().answerFile(QString::fromStdString(archive.string()));
    m_objProjectSetupDisk_Click(host);
    EXPECT_EQ(messages(), QStringList{Text(10964)});
    EXPECT_EQ(entries(archive),
              (QStringList{"Lyt.Lyt", "LytSvc.exe", "Autoexec.bat", "startup.nsh"}));
    EXPECT_EQ(entry(archive, "Lyt.Lyt"), "key configuration file bytes");
    const auto& request = script().asked().front().file;
    EXPECT_EQ(request.fileName, QStringLiteral("Plant.zip"));
    EXPECT_TRUE(request.confirmOverwrite);
    // The fixture marks the project as built, so the command must neither ask about building nor
    // build.
    EXPECT_EQ(builds, 0);
}

TEST_F(ProjectExportsTest, SetupDiskWithoutUnitsOrBuildMakesNoArchive) {
    unitsInChannel2 = 0;
    m_objProjectSetupDisk_Click(host);
    // The unit check comes first: with no units there is no question about building and no file
    // dialog.
    EXPECT_EQ(messages(), QStringList{Text(4522)});

    unitsInChannel2 = 3;
    // With units present but no build, the command goes one step further and stops at its
    // question.
    editorState().gudtProject.Data.blnCompiled = editor::kFalse;
    script().answerMessage(Button::No);
    m_objProjectSetupDisk_Click(host);
    EXPECT_EQ(messages(), (QStringList{Text(4522), Text(4523)})) << "no 10964 without an archive";
    EXPECT_EQ(builds, 0);

    // Yes builds first, then asks for the archive's name (cancelled here: silent).
    script().answerMessage(Button::Yes);
    script().answerFile(QString());
    m_objProjectSetupDisk_Click(host);
    EXPECT_EQ(builds, 1);
    // The third message is the question asked again. The build succeeded and the file dialog was
    // cancelled, and neither adds a message.
    EXPECT_EQ(messages().size(), 3);
}

TEST_F(ProjectExportsTest, FailingPackKeepsTheOldArchive) {
    const fs::path archive = home() / "Plant.zip";
    writeFile(archive, "old archive");
    script().answerFile(QString::fromStdString(archive.string()));
    {
        // The output file has 28 bytes, so its temporary copy fits. The fixed parts of a ZIP with
        // a single entry already take 30 + 46 + 22 = 98 bytes, so it is the pack that fails.
        const tav::testing::FileSizeLimit limit(64);
        m_objProjectSetupDisk_Click(host);
    }
    EXPECT_EQ(readFile(archive), "old archive");
    // A single message shows that the failure was told once and that no success message followed
    // it.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(Text(10975))) << messages()[0].toStdString();
}

} // namespace
} // namespace tav::library::testing
