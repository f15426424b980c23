// The steps that bring a project's hardware files and the library in line: the revision table,
// the legacy conversion with and without a library copy, the target system refresh and the
// legend strip installation.
#include "project/legacyfiles.h"

#include "projecttestsupport.h"

#include <editorstate/tempfolder.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>

#include <QFile>

namespace tav::project::test {
namespace {

using dialogs::Button;

// Expected texts come from the same string table by id, so the checks hold for whichever language
// is loaded.
QString T(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// The smallest hardware file these tests need. LONGNAME holds two names split by a comma, and the
// expected messages use the second, "U-1".
QByteArray Tvd(const char* revision) {
    return QByteArray("[DESCRIPTION]\r\nLONGNAME:Unit,U-1\r\nREVISION:") + revision + "\r\n";
}

class LegacyTest : public ProjectTest {
protected:
    // The base fixture has to be set up first, and the temp folder has to exist before its path
    // goes into the context. The output callback captures this, so lines logged by a step land in
    // the fixture's list.
    void SetUp() override {
        ProjectTest::SetUp();
        ASSERT_TRUE(editor::CreateProjectTempFolder());
        context.tempFolder = Temp();
        context.output = [this](const QString& line) { lines << line; };
        context.programVersion = "4.2";
    }
    LegacyContext context;
    QStringList lines;
};

TEST_F(LegacyTest, ANewerLibraryRevisionIsOfferedAndTakenOnYes) {
    struct Case {
        const char* library;
        const char* project;
        bool asked;
    };
    // The two parts of a revision compare as numbers: 1.10 beats 1.9, although it is smaller as a
    // decimal fraction. A library revision without a dot, an empty one or one with a letter is not
    // offered, while an empty project revision loses to 1.9. With "x.1" against "0.0", reading x
    // as 0 would make the library newer, so this case shows that it does not count as a number.
    const Case cases[] = {{"2.0", "1.9", true},  {"1.5", "2.0", false}, {"1.10", "1.9", true},
                          {"2", "1.9", false},   {"", "1.0", false},    {"1.9", "", true},
                          {"1.9", "1.9", false}, {"x.1", "0.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " against " + c.project);
        ASSERT_TRUE(WriteFile(Library("Hardware/Tvd/U.tvd"), Tvd(c.library)));
        ASSERT_TRUE(WriteFile(Temp() + "/U.tvd", Tvd(c.project)));
        // The reset can't be folded into the assignment, which would build the new script while
        // the old one is still alive.
        script.reset();
        script = std::make_unique<dialogs::ScriptedDialogs>();
        // Yes is queued for the cases that should ask nothing too, so it is the message count
        // below that tells whether the question came up.
        script->answerMessage(Button::Yes);
        lines.clear();
        EXPECT_EQ(CheckLibraryRevision("U.tvd", context), 0);
        EXPECT_EQ(Messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(Messages()[0], T(10752) + " U-1. " + T(10753));
            EXPECT_EQ(ReadFile(Temp() + "/U.tvd"), Tvd(c.library));
            EXPECT_EQ(lines, QStringList{T(10754) + " U-1 " + T(10755) + ' ' + c.library + ' ' +
                                         T(10756)});
        } else {
            EXPECT_EQ(ReadFile(Temp() + "/U.tvd"), Tvd(c.project));
        }
    }
    // No means the project keeps its own file; a library without the file asks nothing.
    ASSERT_TRUE(WriteFile(Library("Hardware/Tvd/U.tvd"), Tvd("3.0")));
    // 3.0 against 1.9 would be offered, so only the answer No can keep the project's file.
    ASSERT_TRUE(WriteFile(Temp() + "/U.tvd", Tvd("1.9")));
    script.reset();
    script = std::make_unique<dialogs::ScriptedDialogs>();
    script->answerMessage(Button::No);
    CheckLibraryRevision("U.tvd", context);
    EXPECT_EQ(ReadFile(Temp() + "/U.tvd"), Tvd("1.9"));
    ASSERT_TRUE(WriteFile(Temp() + "/Own.tvd", Tvd("0.1")));
    // The count is taken before the call because the script still holds the question about U.tvd.
    const auto asked = Messages().size();
    CheckLibraryRevision("Own.tvd", context);
    EXPECT_EQ(Messages().size(), asked);
}

// The name is passed in and out: it comes back with the extension of the file that now stands for
// the entry.
TEST_F(LegacyTest, ALegacyEntryTakesTheLibraryFileWhenThereIsOne) {
    ASSERT_TRUE(WriteFile(Library("Hardware/Tvd/OLD.tvd"), Tvd("2.0")));
    ASSERT_TRUE(WriteFile(Temp() + "/OLD.HWC", "legacy"));
    QString name = "OLD.HWC";
    EXPECT_EQ(ConvertLegacyHardwareFile(name, context), 0);
    EXPECT_EQ(name, "OLD.tvd");
    EXPECT_EQ(ReadFile(Temp() + "/OLD.tvd"), Tvd("2.0"));
    // With a library copy the legacy file stays in the temp folder; the conversion without one,
    // tested next, removes it.
    EXPECT_EQ(ReadFile(Temp() + "/OLD.HWC"), "legacy");
    EXPECT_EQ(lines, QStringList{T(10744) + " OLD.HWC " + T(10745) + " OLD.tvd " + T(10746)});
}

TEST_F(LegacyTest, ALegacyFileOfTheProjectIsRenamedAndStamped) {
    ASSERT_TRUE(WriteFile(Temp() + "/Mine.hwc", "[DESCRIPTION]\r\nLONGNAME:Mine,M-1\r\n"));
    // The entry carries a folder with a backslash, but the file lies directly in the temp folder.
    // The lookup therefore goes by the bare name, while the returned entry keeps its "sub\"
    // prefix.
    QString name = "sub\\Mine.hwc";
    ConvertLegacyHardwareFile(name, context);
    EXPECT_EQ(name, "sub\\Mine.tvd");
    EXPECT_FALSE(QFile::exists(Temp() + "/Mine.hwc"));
    const QStringList text = QString::fromLatin1(ReadFile(Temp() + "/Mine.tvd")).split("\r\n");
    // Guards the indexing below: four comment lines and an empty one come before the original
    // content.
    ASSERT_GE(text.size(), 5);
    EXPECT_EQ(text[0], "; This file was created automatically by Orvel Tavora 4.2");
    EXPECT_TRUE(text[1].startsWith("; Date: "));
    EXPECT_TRUE(text[2].startsWith("; Time: "));
    EXPECT_TRUE(text[3].startsWith("; "));
    EXPECT_EQ(text[4], "");
    // The source had no REVISION line, yet the converted file reads back as 0.5.
    EXPECT_EQ(model::clsHWCFileParser().Get_Revision(Temp() + "/Mine.tvd"), "0.5");
    EXPECT_EQ(lines,
              (QStringList{T(10748) + " sub\\Mine.hwc " + T(10749) + " sub\\Mine.tvd " + T(10750),
                           T(10751)}));

    // Without the project's own legacy file nothing is deleted or written.
    ASSERT_TRUE(WriteFile(Temp() + "/Gone.tvd", "keep"));
    // The entry is still renamed to .tvd although there is nothing to convert, and a file already
    // under that name keeps its content.
    QString gone = "Gone.HWC";
    ConvertLegacyHardwareFile(gone, context);
    EXPECT_EQ(gone, "Gone.tvd");
    EXPECT_EQ(ReadFile(Temp() + "/Gone.tvd"), "keep");

    // An entry that is already .tvd passes through, even with no such file in the temp folder.
    QString current = "Unit.tvd";
    ConvertLegacyHardwareFile(current, context);
    EXPECT_EQ(current, "Unit.tvd");
}

TEST_F(LegacyTest, TheProjectsTargetSystemIsInstalledWhenMissingOrOlder) {
    const QString installed = Library("Targetsystems/TS Test.tsy");
    auto tsy = [](const char* version) {
        return QByteArray("[HEADER]\r\nVERSION=") + version + "\r\n";
    };
    struct Case {
        const char* installed; // nullptr: none
        const char* project;
        int message; // 0 none
    };
    // Versions compare by number: as text "10.2" would sort before "9.5", and the second and third
    // cases would swap results. Equal versions and a project file with an empty version leave the
    // installed file alone.
    const Case cases[] = {{nullptr, "9.5", 10694},
                          {"10.2", "9.5", 0},
                          {"9.5", "10.2", 10695},
                          {"9.5", "9.5", 0},
                          {"1.0", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        // Removes what the previous case installed, so that each case starts from its own state.
        QFile::remove(installed);
        if (c.installed) {
            ASSERT_TRUE(WriteFile(installed, tsy(c.installed)));
        }
        ASSERT_TRUE(WriteFile(Temp() + "/TS Test.tsy", tsy(c.project)));
        script.reset();
        script = std::make_unique<dialogs::ScriptedDialogs>();
        RefreshTargetSystem("TS Test", context);
        if (c.message != 0) {
            EXPECT_EQ(Messages(), QStringList{T(c.message) + "TS Test"});
            EXPECT_EQ(ReadFile(installed), tsy(c.project));
        } else {
            EXPECT_TRUE(Messages().isEmpty());
            // The only case without an installed file expects a message, so c.installed is not
            // null here.
            EXPECT_EQ(ReadFile(installed), tsy(c.installed));
        }
    }
    // A name from the project never leaves the folder.
    RefreshTargetSystem("../../Evil", context);
    EXPECT_FALSE(QFile::exists(Install() + "/Evil.tsy"));
}

TEST_F(LegacyTest, LegendStripsAreInstalledButNeverReplaced) {
    ASSERT_TRUE(WriteFile(Temp() + "/new-strip.png", "new"));
    ASSERT_TRUE(WriteFile(Temp() + "/CV4-121-32K-LEGEND.png", "project's"));
    // Read before the call, to compare the library's own strip with what is there afterwards.
    const QByteArray library = ReadFile(Library("Hardware/LegendStrips/cv4-121-32k-legend.png"));
    // One strip is new, one differs from a library file only in case, and one does not exist in
    // the temp folder and is skipped.
    InstallLegendStrips({"new-strip.png", "CV4-121-32K-LEGEND.png", "missing.png"}, context);
    EXPECT_EQ(ReadFile(Library("Hardware/LegendStrips/new-strip.png")), "new");
    EXPECT_EQ(ReadFile(Library("Hardware/LegendStrips/cv4-121-32k-legend.png")), library);
    // On a case-sensitive file system a plain existence test would miss the lower-case file and
    // put a second one beside it.
    EXPECT_FALSE(QFile::exists(Library("Hardware/LegendStrips/CV4-121-32K-LEGEND.png")));
}

} // namespace
} // namespace tav::project::test
