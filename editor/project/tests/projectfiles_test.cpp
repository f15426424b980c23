// Opening, saving and closing against fake channels: the golden project round trip, damaged
// files after a good project, the version, settings and unit tables, failing saves, the backup,
// the close results and the recent-files list.
#include "projecttestsupport.h"

#include "project/keyfile.h"
#include "project/projectformat.h"

#include <editorstate/projectstate.h>
#include <model/clslanguage.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace tav::project::test {
namespace {

using dialogs::Button;

QString T(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// The project state is global: the flows write to it and the tests read and change the same
// object.
editor::udtProject& P() {
    return editor::gudtProject();
}

// Works on a copy, so the golden text stays intact. Every match is replaced, and text without a
// match comes back unchanged, so the pattern has to fit the golden description exactly, line ends
// included.
QByteArray Replace(QByteArray text, const QByteArray& from, const QByteArray& to) {
    return text.replace(from, to);
}

// Opens the golden project, checks what reached the state and the channels, then saves without
// changing any content and compares the archive with the entries it was built from.
TEST_F(ProjectTest, GoldenProjectOpensIntoItsChannelsAndSavesAgainByteIdentical) {
    const auto entries = GoldenEntries(GoldenDescription);
    const QString path = WriteProject("Golden.tvp", entries);
    files->OpenProject(path);
    ASSERT_EQ(P().Data.blnProjectOpen, editor::kTrue) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(host.output.isEmpty()) << host.output.join('|').toStdString();

    EXPECT_EQ(P().Data.strProjectName, "Golden.tvp");
    EXPECT_EQ(P().Data.strOutputFilePath, Projects() + "/Golden.lyt");
    EXPECT_EQ(P().Data.lngLinkConnectors, 2);
    EXPECT_EQ(P().Settings.strProjectNotes, "a\r\nb");
    EXPECT_EQ(P().Settings.strOutputFileUserInfo,
              QString::fromUtf8("line 1; with \u00e4\r\nline 2"));
    // Index 1 is the second channel; the golden project has units in the first two.
    EXPECT_EQ(host.channels[1].targetSystem, "VD30 Box PC");
    EXPECT_TRUE(host.channels[1].hpxEnabled);
    EXPECT_EQ(host.caption, "Golden.tvp");
    ASSERT_EQ(host.recent.size(), 1u);
    EXPECT_EQ(host.recent[0].second, path);
    // The last state set is the one that stays, whatever states were set while opening.
    EXPECT_EQ(host.guiStates.back(), -1);

    ASSERT_EQ(host.channels[0].units.size(), 1u);
    ASSERT_EQ(host.channels[1].units.size(), 3u);
    const auto& extension = host.channels[1].units[1].info;
    EXPECT_EQ(extension.lngPosX, 600);
    EXPECT_EQ(extension.DeviceType, 2);
    EXPECT_EQ(extension.PanelLockGroup, 65531);
    // Unit 2 is attached to unit 1 through its fourth connector.
    EXPECT_EQ(extension.ExtConnector4.lngConnectedPanel, 1);
    EXPECT_FALSE(host.channels[1].units[0].info.bDeleteable);
    EXPECT_TRUE(host.channels[1].units[2].info.strExtOptHwcFileName.endsWith("EO-4K-KS.tvd"));
    for (int k = 1; k <= 3; ++k) {
        // The key file is named by channel and unit, both from 1, and key k lies at index k - 1.
        EXPECT_TRUE(host.channels[1].units[2].keys[static_cast<std::size_t>(k - 1)] ==
                    *DecodeKey(GoldenKeyFile(2, 3), k));
    }

    // Set by hand so that the check below can see the save clear it.
    P().Data.blnModified = editor::kTrue;
    ASSERT_EQ(files->SaveProject(), 0) << Messages().join('|').toStdString();
    EXPECT_EQ(P().Data.blnModified, editor::kFalse);
    EXPECT_EQ(ReadFile(Temp() + "/Description.txt"), GoldenDescription);
    EXPECT_EQ(ReadArchive(path), Contents(entries));
    // Hidden files are listed too, so a working file left behind by the save would show up here.
    EXPECT_EQ(QDir(Projects()).entryList(QDir::Files | QDir::Hidden), QStringList{"Golden.tvp"});
}

TEST_F(ProjectTest, ADamagedFileAfterAGoodProjectOpensNothingAndUsesNoEarlierFile) {
    auto entries = GoldenEntries(GoldenDescription);
    // Each helper changes a copy, so every case differs from the golden archive in one entry only.
    auto without = [&](const char* name) {
        auto e = entries;
        std::erase_if(e, [&](const RawEntry& r) { return r.name == name; });
        return e;
    };
    auto with = [&](RawEntry extra) {
        auto e = entries;
        // The bad entry goes to the front, ahead of all the good ones, so the archive has to be
        // refused although everything after it is intact.
        e.insert(e.begin(), std::move(extra));
        return e;
    };
    RawEntry encrypted("secret.bin", "x");
    // Bit 0 of a ZIP entry's flags marks it as encrypted.
    encrypted.flags = 1;
    RawEntry badCrc("Extra.bin", GoldenKeyFile(1, 1));
    // Replaces the entry's checksum with one that is not expected to fit its bytes.
    badCrc.crc = 1;
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* reason;
    };
    // The reason is a piece of text the message has to contain. It is empty for the file that is
    // no archive, where only the common start of the message is checked.
    const Case cases[] = {
        {"not a zip", "just text", ""},
        {"parent entry", BuildZip(with(RawEntry("../Golden.tvp", "evil"))), ".."},
        {"absolute entry", BuildZip(with(RawEntry("/etc/x", "evil"))), "absolute"},
        {"encrypted", BuildZip(with(encrypted)), "encrypted"},
        {"bad crc", BuildZip(with(badCrc)), "CRC"},
        {"no description", BuildZip(without("Description.txt")), "Description.txt"},
    };
    // The folder above the temp folder is where "../" would land.
    const QString canary = Root() + "/run/Tavora/keep";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Opening the good project first fills the state, the channels and the temp folder, so
        // that leftovers could show.
        ASSERT_TRUE(OpenGolden());
        if (!QFile::exists(canary)) {
            ASSERT_TRUE(WriteFile(canary, "keep"));
        }
        // The script lives through all cases and its messages add up, hence the comparison with
        // the count before this open.
        const int asked = static_cast<int>(Messages().size());
        const QString broken = Projects() + "/Broken.tvp";
        ASSERT_TRUE(WriteFile(broken, c.bytes));
        files->OpenProject(broken);
        // The earlier project is closed although the new one can't be opened; its units and path
        // must be gone as well.
        EXPECT_EQ(P().Data.blnProjectOpen, editor::kFalse);
        for (const auto& channel : host.channels) {
            EXPECT_TRUE(channel.units.empty());
        }
        ASSERT_EQ(Messages().size(), asked + 1);
        EXPECT_TRUE(Messages().back().startsWith(T(10741) + ' '));
        EXPECT_TRUE(Messages().back().contains(c.reason)) << Messages().back().toStdString();
        // Nothing of the earlier project is left for a later step to take.
        EXPECT_FALSE(QFile::exists(Temp() + "/Panel001.bin"));
        EXPECT_FALSE(QFile::exists(Temp() + "/CV4-121-32K.tvd"));
        EXPECT_EQ(ReadFile(canary), "keep");
        // This is where the entry "../Golden.tvp" would end up if its path were followed.
        EXPECT_FALSE(QFile::exists(Root() + "/run/Tavora/Golden.tvp"));
        EXPECT_EQ(P().Data.strProjectPath, "");
    }
}

TEST_F(ProjectTest, FileVersionDecidesWhetherTheProjectOpens) {
    struct Case {
        const char* version; // "" removes the line
        std::optional<Button> answer;
        bool opens;
        int message; // 0 none
    };
    // 18 is the version of the golden description. A missing line opens without a question, 17
    // opens only after Yes, 19 is refused with a message, and a version that is not a number is
    // refused without one.
    const Case cases[] = {
        {"", std::nullopt, true, 0},        {"17", Button::No, false, 10668},
        {"17", Button::Yes, true, 10668},   {"18", std::nullopt, true, 0},
        {"19", std::nullopt, false, 10739}, {"abc", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Closes the project of the previous case, so that the open flag checked below belongs to
        // this one.
        files->CloseProject(false);
        script.reset(); // scripts nest: the old one goes first
        script = std::make_unique<dialogs::ScriptedDialogs>();
        if (c.answer) {
            script->answerMessage(*c.answer);
        }
        // The line ends with its CRLF, so an empty version removes the whole line and leaves no
        // blank one.
        const QByteArray line = *c.version ? QByteArray("FILEVERSION=") + c.version + "\r\n" : "";
        files->OpenProject(WriteProject(
            "V.tvp", GoldenEntries(Replace(GoldenDescription, "FILEVERSION=18\r\n", line))));
        EXPECT_EQ(P().Data.blnProjectOpen == editor::kTrue, c.opens);
        // Compares the whole list, so an unexpected question fails the case too.
        EXPECT_EQ(Messages(), c.message ? QStringList{T(c.message)} : QStringList{});
    }
}

TEST_F(ProjectTest, DeviceInterfaceModeOffIsRefusedAfterTheOldProjectClosed) {
    ASSERT_TRUE(OpenGolden());
    files->OpenProject(WriteProject(
        "NoHpx.tvp", GoldenEntries(Replace(GoldenDescription, "HPXENABLED=1", "HPXENABLED=0"))));
    EXPECT_EQ(P().Data.blnProjectOpen, editor::kFalse);
    // The common text for a failed open comes first, then the reason.
    EXPECT_EQ(Messages(), QStringList{T(10741) + ' ' + T(10962)});
    EXPECT_TRUE(host.channels[0].units.empty());
}

TEST_F(ProjectTest, SettingsTheFileLacksTakeTheirDefaultsNotThePreviousProjects) {
    ASSERT_TRUE(OpenGolden());
    // Makes sure the first project really set 500; otherwise the 0 expected below would prove
    // nothing.
    ASSERT_EQ(P().Settings.lngPanelLockTime, 500);
    files->OpenProject(WriteProject(
        "NoLayer.tvp", GoldenEntries(Replace(Replace(GoldenDescription, "LAYERMODE=1\r\n", ""),
                                             "PANELLOCKTIME=500\r\n", ""))));
    ASSERT_EQ(P().Data.blnProjectOpen, editor::kTrue);
    EXPECT_EQ(P().Settings.lngLayerMode, 0);
    EXPECT_EQ(P().Settings.lngPanelLockTime, 0);
    // Two settings were taken out, and two lines are expected in the output.
    EXPECT_EQ(host.output.size(), 2) << host.output.join('|').toStdString();
}

TEST_F(ProjectTest, UnitsUpToTheFirstGapAndASkippedUnitsNeighboursKeepTheirKeysAndConnectors) {
    // PANEL004 is absent, so reading stops there and PANEL005 is not opened although its hardware
    // file is in the archive. PANEL002 names a file the archive lacks and is skipped. The last
    // four numbers of a line are the connectors: unit 1 points to 3 on its second, unit 3 to 1 on
    // its fourth.
    const QByteArray description =
        "[INFO]\r\nFILEVERSION=18\r\n\r\n[PROJECTSETTINGS]\r\nHPXENABLED=1\r\nLINKCONNECTORS=1\r\n"
        "\r\n[LAYOUT]\r\n"
        "PANEL001=CV5-150-20K.tvd,0,0,0,1,65535,0,3,0,0,\r\n"
        "PANEL002=Missing.tvd,100,0,0,1,65535,0,0,0,0,\r\n"
        "PANEL003=EU-16K-L.tvd,600,0,0,2,65535,0,0,0,1,\r\n"
        "PANEL005=CV4-121-32K.tvd,0,300,0,1,65535,0,0,0,0,\r\n";
    // Some entries are spelled in another case than the description uses, and they still have to
    // be found.
    std::vector<RawEntry> entries = {
        RawEntry("Description.txt", description),
        RawEntry("panel001.BIN", GoldenKeyFile(1, 1)),
        RawEntry("Panel002.bin", GoldenKeyFile(1, 2)),
        RawEntry("Panel003.bin", GoldenKeyFile(1, 3)),
        RawEntry("CV5-150-20K.tvd", ReadFile(Library("Hardware/Tvd/CV5-150-20K.tvd"))),
        RawEntry("eu-16k-l.TVD", ReadFile(Library("Hardware/Tvd/EU-16K-L.tvd"))),
        RawEntry("CV4-121-32K.tvd", ReadFile(Library("Hardware/Tvd/CV4-121-32K.tvd"))),
    };
    files->OpenProject(WriteProject("Gap.tvp", entries));
    ASSERT_EQ(P().Data.blnProjectOpen, editor::kTrue);
    const auto& units = host.channels[0].units;
    // Units 1 and 3 remain: 2 is skipped and 5 lies behind the gap.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(Messages(), QStringList{T(10767) + "(Missing.tvd)"});
    EXPECT_TRUE(host.output.contains(T(10767) + "(Missing.tvd)"));
    EXPECT_TRUE(units[0].keys[0] == *DecodeKey(GoldenKeyFile(1, 1), 1));
    // The unit stored as 3 is now unit 2 and still gets the keys of Panel003.bin.
    EXPECT_TRUE(units[1].keys[2] == *DecodeKey(GoldenKeyFile(1, 3), 3));
    // Connectors are stored by the old numbers. Unit 3 became unit 2, so the stored 3 has to turn
    // into 2; the 1 in the other direction stays, because unit 1 kept its place.
    EXPECT_EQ(units[0].info.ExtConnector2.lngConnectedPanel, 2);
    EXPECT_EQ(units[1].info.ExtConnector4.lngConnectedPanel, 1);
}

TEST_F(ProjectTest, EachAddPanelFailureIsNamedWithItsTextAndTheFile) {
    // The first number is AddPanel's result, the second the text shown for it. 6 and 10 share the
    // missing-file text, and 4 and 9 share another one.
    const std::pair<int, int> cases[] = {{1, 5800},  {2, 5801},  {3, 5802},  {5, 10761},
                                         {6, 10767}, {7, 10836}, {8, 10843}, {10, 10767},
                                         {4, 10762}, {9, 10762}};
    for (const auto& [result, text] : cases) {
        SCOPED_TRACE(result);
        script.reset();
        script = std::make_unique<dialogs::ScriptedDialogs>();
        // Only the first channel fails. The value is overwritten each round and is not removed by
        // closing the project.
        host.channels[0].failWith = result;
        files->OpenProject(WriteProject("Fail.tvp", GoldenEntries(GoldenDescription)));
        ASSERT_FALSE(Messages().isEmpty());
        EXPECT_EQ(Messages()[0], T(text) + "(CV4-121-32K.tvd)");
        // The other channel's units still open.
        EXPECT_EQ(P().Data.blnProjectOpen, editor::kTrue);
        EXPECT_EQ(host.channels[1].units.size(), 3u);
        // Empties the second channel, so that the three units counted in the next round are new
        // ones.
        files->CloseProject(false);
    }
}

TEST_F(ProjectTest, AFourthChannelKeepsItsOwnUnitsAndKeyFiles) {
    // Sections and file numbers count channels from 0: channel 4 uses [LAYOUT3], and its first
    // unit is 3 * 100 + 1 = 301. GoldenKeyFile takes the channel counted from 1, hence 4 for
    // Panel301.bin. Channels 1 and 2 stay empty, so the later ones must not depend on them.
    const QByteArray description =
        "[INFO]\r\nFILEVERSION=18\r\n\r\n[PROJECTSETTINGS]\r\nHPXENABLED=1\r\nLINKCONNECTORS=4\r\n"
        "\r\n[LAYOUT2]\r\nPANEL201=CV4-121-32K.tvd,30,40,0,1,65535,0,0,0,0,\r\n"
        "\r\n[LAYOUT3]\r\nPANEL301=EU-16K-L.tvd,50,60,0,1,65535,0,0,0,0,\r\n";
    const std::vector<RawEntry> entries = {
        RawEntry("Description.txt", description),
        RawEntry("Panel201.bin", GoldenKeyFile(3, 1)),
        RawEntry("Panel301.bin", GoldenKeyFile(4, 1)),
        RawEntry("CV4-121-32K.tvd", ReadFile(Library("Hardware/Tvd/CV4-121-32K.tvd"))),
        RawEntry("EU-16K-L.tvd", ReadFile(Library("Hardware/Tvd/EU-16K-L.tvd"))),
    };
    // Set before opening, because the stored positions are scaled by the zoom as the units are
    // added.
    editor::editorState().gintZoomFactor = 50;
    const QString path = WriteProject("Four.tvp", entries);
    files->OpenProject(path);
    ASSERT_EQ(P().Data.blnProjectOpen, editor::kTrue);
    ASSERT_EQ(host.channels[2].units.size(), 1u);
    ASSERT_EQ(host.channels[3].units.size(), 1u);
    EXPECT_EQ(host.channels[3].units[0].info.lngPosX, 25); // 50 at zoom 50
    EXPECT_TRUE(host.channels[3].units[0].keys[1] == *DecodeKey(GoldenKeyFile(4, 1), 2));

    // The records give positions at 100 % (the fake keeps what it was given); each channel
    // writes its own section.
    host.channels[2].units[0].info.lngPosX = 30;
    host.channels[2].units[0].info.lngPosY = 40;
    host.channels[3].units[0].info.lngPosX = 50;
    host.channels[3].units[0].info.lngPosY = 60;
    ASSERT_EQ(files->SaveProject(), 0) << Messages().join('|').toStdString();
    const QString saved = QString::fromLatin1(ReadFile(Temp() + "/Description.txt"));
    EXPECT_TRUE(saved.contains("[LAYOUT2]\r\nPANEL201=CV4-121-32K.tvd,30,40,"));
    EXPECT_TRUE(saved.contains("[LAYOUT3]\r\nPANEL301=EU-16K-L.tvd,50,60,"));
    // Goes by name, so the order of the entries in the archive does not matter here.
    QMap<QString, QByteArray> archive;
    for (const auto& [name, bytes] : ReadArchive(path)) {
        archive.insert(name, bytes);
    }
    EXPECT_EQ(archive.value("Panel301.bin"), GoldenKeyFile(4, 1));
    EXPECT_EQ(archive.value("Panel201.bin"), GoldenKeyFile(3, 1));
}

TEST_F(ProjectTest, KeysAShortKeyFileLacksKeepTheUnitsOwnDefinitions) {
    auto entries = GoldenEntries(GoldenDescription);
    // The first entry is the key file of channel 1, unit 1; this version of it holds only two keys
    // for a unit that has three.
    entries[0].data = GoldenKeyFile(1, 1, 2);
    files->OpenProject(WriteProject("Short.tvp", entries));
    ASSERT_EQ(P().Data.blnProjectOpen, editor::kTrue);
    const auto& keys = host.channels[0].units[0].keys;
    // Key 2 is the last one in the short file; key 3 keeps the definition the unit was loaded
    // with.
    EXPECT_TRUE(keys[1] == *DecodeKey(GoldenKeyFile(1, 1), 2));
    EXPECT_TRUE(keys[2] == LoadedKey(3));
    // The shortage is reported in the output, not in a message box.
    ASSERT_EQ(host.output.size(), 1);
    EXPECT_TRUE(host.output[0].contains("2 of 3")) << host.output[0].toStdString();
}

TEST_F(ProjectTest, AFailingSaveKeepsTheOldFileAndSaysSo) {
    struct Case {
        const char* label;
        std::function<void()> inject;
        std::function<void()> undo;
        QString message;
    };
    const QString folder = Projects();
    const QString path = Projects() + "/Golden.tvp";
    // Each case makes the save fail in its own way and can take the failure back. Without write
    // permission on the folder no file can be created or renamed in it; this needs an ordinary
    // user, since root is not held back by the mode bits. The rename case has an empty message, so
    // only the common start of its text is checked.
    const Case cases[] = {
        {"disk full while packing", [] { testing::SetPackingFault([](double) { return ENOSPC; }); },
         [] { testing::SetPackingFault({}); }, T(5812) + "\r\n\r\n" + T(5813)},
        {"read-only folder", [&] { ::chmod(QFile::encodeName(folder).constData(), 0555); },
         [&] { ::chmod(QFile::encodeName(folder).constData(), 0755); },
         T(5812) + "\r\n\r\n" + T(10708) + path},
        {"failed rename", [] { testing::SetRenameFault([] { return EIO; }); },
         [] { testing::SetRenameFault({}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(OpenGolden());
        // Read before the save, to prove that the file on disk is still the old one.
        const QByteArray before = ReadFile(path);
        host.channels[0].units[0].keys[0].strBaseElementNotes = "changed";
        P().Data.blnModified = editor::kTrue;
        c.inject();
        EXPECT_EQ(files->SaveProject(), 1);
        // Undone before the checks, because a failing ASSERT leaves the test at once and would
        // keep the fault for the tests that follow.
        c.undo();
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Golden.tvp"});
        ASSERT_FALSE(Messages().isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(Messages().back(), c.message);
        }
        EXPECT_TRUE(Messages().back().startsWith(T(5812) + "\r\n\r\n"));
        // The changes are still unsaved, so the project has to stay marked as modified.
        EXPECT_EQ(P().Data.blnModified, editor::kTrue);
        // The window has to be usable again after a failure: state -1 as after opening, and
        // enabled.
        EXPECT_EQ(host.guiStates.back(), -1);
        EXPECT_TRUE(host.enabled);
    }
}

TEST_F(ProjectTest, TheBackupHoldsTheStateBeforeTheLastSave) {
    SetUserOption("Backup", "1");
    ASSERT_TRUE(OpenGolden());
    const QString path = Projects() + "/Golden.tvp";
    // Two saves with different notes are needed: the backup after the second must equal the file
    // after the first.
    host.channels[0].units[0].keys[0].strBaseElementNotes = "first";
    ASSERT_EQ(files->SaveProject(), 0);
    const QByteArray afterFirst = ReadFile(path);
    host.channels[0].units[0].keys[0].strBaseElementNotes = "second";
    ASSERT_EQ(files->SaveProject(), 0);
    EXPECT_EQ(ReadFile(Projects() + "/Golden.bak"), afterFirst);
    // Shows that the second save did change the project; with two equal files the check above
    // would say little.
    EXPECT_NE(ReadFile(path), afterFirst);
}

TEST_F(ProjectTest, NothingToSaveIsSaidAndWritesNothing) {
    // Only the path is set, no channel has units, so the save has a target but nothing to write.
    P().Data.strProjectPath = Projects() + "/Empty.tvp";
    EXPECT_EQ(files->SaveProject(), 1);
    EXPECT_EQ(Messages(), QStringList{T(5531)});
    EXPECT_FALSE(QFile::exists(Projects() + "/Empty.tvp"));
    EXPECT_TRUE(host.enabled);
}

TEST_F(ProjectTest, SaveAsRefusesBadNamesAndADeclinedOverwriteChangesNothing) {
    ASSERT_TRUE(OpenGolden());
    // Its content is no project, so any overwriting would show.
    ASSERT_TRUE(WriteFile(Projects() + "/Other.tvp", "other"));
    // A bad name, then an existing file whose overwrite is declined.
    script->answerFile(Projects() + "/a|b.tvp");
    // The answers are used up in this order: the name with "|" is refused with a message, the file
    // dialog comes again, and then the overwrite question gets No.
    script->answerMessage(Button::Ok);
    script->answerFile(Projects() + "/Other.tvp");
    script->answerMessage(Button::No);
    files->m_objFileSaveProjectAs_Click();
    EXPECT_EQ(Messages(), (QStringList{T(3033), T(5817)}));
    EXPECT_EQ(ReadFile(Projects() + "/Other.tvp"), "other");
    // The project keeps its old path, name and output file, since none of the chosen names was
    // accepted.
    EXPECT_EQ(P().Data.strProjectPath, Projects() + "/Golden.tvp");
    EXPECT_EQ(P().Data.strProjectName, "Golden.tvp");
    EXPECT_EQ(P().Data.strOutputFilePath, Projects() + "/Golden.lyt");

    // A dotted folder and a name without a dot.
    ASSERT_TRUE(QDir().mkpath(Projects() + "/my.dir"));
    // The output path replaces the extension of the file name only. "my.dir/proj" gives
    // "my.dir/proj.lyt"; cutting at the last dot of the whole path would give "my.lyt".
    script->answerFile(Projects() + "/my.dir/proj");
    files->m_objFileSaveProjectAs_Click();
    EXPECT_EQ(P().Data.strProjectPath, Projects() + "/my.dir/proj");
    EXPECT_EQ(P().Data.strOutputFilePath, Projects() + "/my.dir/proj.lyt");
    EXPECT_TRUE(QFile::exists(Projects() + "/my.dir/proj"));
}

// The results in order: 1 no project open, 2 online mode, 3 port view, 4 the question cancelled, 5
// saving failed, 0 closed. The steps build on each other, as one project stays open until the
// answer No.
TEST_F(ProjectTest, CloseProjectResults) {
    EXPECT_EQ(files->CloseProject(true), 1);

    ASSERT_TRUE(OpenGolden());
    P().Data.blnOnLineMode = editor::kTrue;
    EXPECT_EQ(files->CloseProject(true), 2);
    P().Data.blnOnLineMode = editor::kFalse;
    P().Data.blnVextraPortView = editor::kTrue;
    EXPECT_EQ(files->CloseProject(true), 3);
    P().Data.blnVextraPortView = editor::kFalse;
    // Results 2 and 3 come back without any question.
    EXPECT_TRUE(Messages().isEmpty());

    P().Data.blnModified = editor::kTrue;
    script->answerMessage(Button::Cancel);
    EXPECT_EQ(files->CloseProject(true), 4);
    EXPECT_EQ(Messages().back(), T(5807) + " Golden.tvp" + T(10811));
    // Cancel leaves the units in place.
    EXPECT_EQ(host.channels[0].units.size(), 1u);

    script->answerMessage(Button::Yes);
    // The user chose to save, but the rename fails; the project has to stay open or the changes
    // would be lost.
    testing::SetRenameFault([] { return EIO; });
    EXPECT_EQ(files->CloseProject(true), 5);
    testing::SetRenameFault({});
    EXPECT_EQ(P().Data.blnProjectOpen, editor::kTrue);

    // The failed save left the project modified, so the question comes once more.
    script->answerMessage(Button::No);
    EXPECT_EQ(files->CloseProject(true), 0);
    EXPECT_EQ(P().Data.blnProjectOpen, editor::kFalse);
    EXPECT_EQ(P().Data.strProjectPath, "");
    EXPECT_EQ(P().Settings.lngHPXEnabled, 1);
    EXPECT_EQ(P().Settings.lngPanelLockTime, 500); // kept until the next open or new project
    for (const auto& channel : host.channels) {
        EXPECT_TRUE(channel.units.empty());
    }
    // All scripted answers were used, so each question was really asked.
    EXPECT_TRUE(script->drained());

    ASSERT_TRUE(OpenGolden());
    EXPECT_EQ(files->CloseProject(true), 0); // not modified: nothing asked
}

TEST_F(ProjectTest, RecentFilesOpenPathsWithAmpersands) {
    ASSERT_TRUE(OpenGolden("R&D.tvp"));
    // The caption doubles "&", because a single one in a Qt menu text marks a shortcut key; the
    // path in second is not the caption.
    ASSERT_EQ(host.recent.back().first, Projects() + "/R&&D.tvp");
    // Closed first, so that the open flag below can only come from the recent-files click.
    files->CloseProject(false);

    // The list gives the caption back: the doubled "&" is undone when no such file exists.
    files->m_objFileRecentFiles_Click(Projects() + "/R&&D.tvp");
    EXPECT_EQ(P().Data.blnProjectOpen, editor::kTrue);
    EXPECT_EQ(P().Data.strProjectName, "R&D.tvp");

    // A file whose name holds "&&" itself opens as it is.
    ASSERT_TRUE(QFile::copy(Projects() + "/R&D.tvp", Projects() + "/A&&B.tvp"));
    // The path is tried as given before "&&" is reduced; the other way round this would look for
    // "A&B.tvp".
    files->m_objFileRecentFiles_Click(Projects() + "/A&&B.tvp");
    EXPECT_EQ(P().Data.strProjectName, "A&&B.tvp");

    // Neither spelling exists: the text for a missing file is shown, and the project that was open
    // is no longer open afterwards.
    files->m_objFileRecentFiles_Click(Projects() + "/Gone.tvp");
    EXPECT_EQ(P().Data.blnProjectOpen, editor::kFalse);
    EXPECT_EQ(Messages().back(), T(5709));
}

} // namespace
} // namespace tav::project::test
