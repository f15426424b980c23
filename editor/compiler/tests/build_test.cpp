// The build's road through validation, the unsaved project's save, cancel and failures, and the
// warnings for every write the library refuses.
#include "compilertestsupport.h"

#include "compiler/systemviewchannel.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tav::compiler::test {
namespace {

using dialogs::Button;
using dialogs::ScriptedDialogs;

// Every routine passed through to the real library; a test overrides the one it breaks.
class PassThrough : public OrvLytRoutines {
public:
    // The process-wide binding to the real library. Derived fakes also use it to reach the real
    // routine from inside an override.
    OrvLytRoutines& lib = OrvLytBinding::Shared();
    LytFileHandle LytCreateFileA(const char* p) override { return lib.LytCreateFileA(p); }
    std::int32_t LytCloseFile(LytFileHandle f) override { return lib.LytCloseFile(f); }
    std::int32_t LytCloseFileEx(LytFileHandle f, std::int32_t s) override {
        return lib.LytCloseFileEx(f, s);
    }
    std::int32_t LytWriteUserInfoA(LytFileHandle f, const char* t, std::int32_t n) override {
        return lib.LytWriteUserInfoA(f, t, n);
    }
    std::int32_t LytWriteFileVersionA(LytFileHandle f, const char* t, std::int32_t n) override {
        return lib.LytWriteFileVersionA(f, t, n);
    }
    std::int32_t LytWritePanelLockTime(LytFileHandle f, std::uint32_t ms) override {
        return lib.LytWritePanelLockTime(f, ms);
    }
    std::int32_t LytWritePanelCount(LytFileHandle f, std::uint8_t c) override {
        return lib.LytWritePanelCount(f, c);
    }
    std::int32_t LytWriteKeyLayerMode(LytFileHandle f, std::uint8_t m) override {
        return lib.LytWriteKeyLayerMode(f, m);
    }
    std::int32_t LytWritePanelLockGroupEx(LytFileHandle f, std::uint8_t p, const std::int32_t* e,
                                          std::uint8_t c) override {
        return lib.LytWritePanelLockGroupEx(f, p, e, c);
    }
    std::int32_t LytWriteSpecialLedNumber(LytFileHandle f, std::uint8_t p, std::uint8_t l,
                                          std::int32_t t, std::uint8_t n) override {
        return lib.LytWriteSpecialLedNumber(f, p, l, t, n);
    }
    std::int32_t LytWriteKeySwitchNumber(LytFileHandle f, std::uint8_t p, std::uint8_t l,
                                         std::uint8_t i, std::uint8_t n) override {
        return lib.LytWriteKeySwitchNumber(f, p, l, i, n);
    }
    std::int32_t LytWriteKeyScanCodes(LytFileHandle f, std::uint8_t p, std::uint8_t l,
                                      std::uint8_t k, const std::uint8_t* c, std::uint8_t pc,
                                      std::uint8_t rc) override {
        return lib.LytWriteKeyScanCodes(f, p, l, k, c, pc, rc);
    }
};

// A unit on channel 1 with one plain key.
void SimpleProject(CompilerRun& run, const QString& target = "BS1214 Operator Panel") {
    // The release codes are the press code behind the prefix F0. Keeping the two balanced matters:
    // a press code without its release draws a warning, and tests built on this project expect
    // none beyond their own.
    run.SetProject(QStringLiteral("P"), target, 1);
    auto key = NewKey(element::Rect);
    key.lngButtonHardwareNumber = 1;
    key.strLayer1PressScanCode = Codes({0x16});
    key.strLayer1ReleaseScanCode = Codes({0xF0, 0x16});
    run.project.AddChannel(QStringLiteral("PANELMONITOR")).AddUnit("u.tvd", 0xFFFE).keys = {key};
}

// The last build ended early after its progress dialog: main window usable again, dialog gone,
// nothing left in the folder, project not compiled.
void ExpectEndedEarly(const CompilerRun& run) {
    // The dialog counts add up over builds, so a test that builds more than once must reset
    // dialogs in between for the expected 1 to hold. A readyWarnings of -1 means that the ready
    // dialog was not reached.
    EXPECT_TRUE(run.mainWindow.enabled);
    EXPECT_EQ(run.dialogs.shown, 1);
    EXPECT_EQ(run.dialogs.unloaded, 1);
    EXPECT_EQ(run.dialogs.readyWarnings, -1);
    EXPECT_EQ(run.FolderEntries(), QStringList{});
    EXPECT_EQ(run.state.gudtProject.Data.blnCompiled, editor::kFalse);
}

// A channel alone is not enough; it needs a unit. The build must stop with 1 after a single
// message, before the progress dialog appears. Texts show up as their number in angle brackets,
// which lets the tests check for the number and not for wording.
TEST_F(CompilerTest, NoUnitsIsRefusedBeforeAnythingHappens) {
    SetProject(QStringLiteral("P"), QStringLiteral("BS1214 Operator Panel"), 1);
    project.AddChannel(QStringLiteral("PANELMONITOR"));
    ScriptedDialogs script;
    script.answerMessage(Button::Ok);
    EXPECT_EQ(Build(), 1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<5531>");
    EXPECT_EQ(script.asked()[0].title, "<6002>");
    EXPECT_EQ(script.asked()[0].icon, dialogs::Icon::Information);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_EQ(FolderEntries(), QStringList{});
}

// Each result of the channel's port check has its own message. The 9 covers a result without one,
// which falls back to the text of result 1.
TEST(BuildValidationTest, DeviceAddressChecksNameTheirFailure) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "<10912>"}, {2, "<10913>"}, {3, "<10914>"}, {4, "<10930>"}, {9, "<10912>"}};
    for (const auto& [result, text] : cases) {
        SCOPED_TRACE(result);
        // A fresh run per case, so messages and dialog counts do not carry over.
        CompilerRun run;
        SimpleProject(run);
        // Raised to 2 to go with the second channel added below.
        run.state.gudtProject.Data.lngLinkConnectors = 2;
        run.project.AddChannel(QStringLiteral("CVLINK")).portsResult = result;
        ScriptedDialogs script;
        EXPECT_EQ(run.Build(), 1);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, text);
        EXPECT_EQ(run.dialogs.shown, 0);
    }
}

TEST_F(CompilerTest, UnsavedProjectNoBuildsNothing) {
    SimpleProject(*this);
    // An empty output path is what makes the project count as unsaved.
    state.gudtProject.Data.strOutputFilePath.clear();
    ScriptedDialogs script;
    script.answerMessage(Button::No);
    EXPECT_EQ(Build(), 1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<5508>");
    EXPECT_EQ(script.asked()[0].buttons, dialogs::Buttons::YesNo);
    // Declining must end the build before the save is attempted.
    EXPECT_EQ(mainWindow.saves, 0);
    EXPECT_EQ(dialogs.shown, 0);
}

TEST_F(CompilerTest, UnsavedProjectYesSavesAndBuildsOnce) {
    SimpleProject(*this);
    state.gudtProject.Data.strOutputFilePath.clear();
    // Plays the part of a successful save by filling in the output path. The wait cursor has to be
    // on while it runs and off again once the build is over.
    mainWindow.save = [this] {
        EXPECT_TRUE(mainWindow.hourglass);
        state.gudtProject.Data.strOutputFilePath = OutputPath();
        return 0;
    };
    ScriptedDialogs script;
    script.answerMessage(Button::Yes);
    EXPECT_EQ(Build(), 0);
    EXPECT_EQ(mainWindow.saves, 1);
    EXPECT_FALSE(mainWindow.hourglass);
    EXPECT_EQ(dialogs.shown, 1);
    // One question and one progress dialog show that the build continues after the save and does
    // not begin again from the start.
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(FolderEntries(), QStringList{"P.lyt"});
}

TEST_F(CompilerTest, UnsavedProjectWhoseSaveFailsOrGivesNoPathBuildsNothing) {
    SimpleProject(*this);
    // The 1 is a save that fails. The 0 is a save that claims success but leaves the path empty,
    // which must stop the build as well.
    for (const std::int32_t saveResult : {1, 0}) {
        SCOPED_TRACE(saveResult);
        state.gudtProject.Data.strOutputFilePath.clear();
        // The fixture is shared by both rounds, so the counter and the path are put back each
        // time.
        mainWindow.saves = 0;
        mainWindow.save = [saveResult] { return saveResult; };
        ScriptedDialogs script;
        script.answerMessage(Button::Yes);
        // One answer more than is needed: if the build asked again, the count below would report
        // it.
        script.answerMessage(Button::Yes);
        EXPECT_EQ(Build(), 1);
        EXPECT_EQ(mainWindow.saves, 1);
        EXPECT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(dialogs.shown, 0);
    }
}

// The cancel flag is set while unit 1 is being read, and the build must notice it before unit 2.
// The listing then ends with the cancel text and holds no line for the second unit.
TEST_F(CompilerTest, CancelBetweenUnitsLeavesNoFile) {
    SimpleProject(*this);
    project.channels[0]->AddUnit("second.tvd", 0xFFFD);
    // An old output file goes at the start of every build.
    QFile old(OutputPath());
    // Placed where the output goes, so the empty folder expected afterwards covers both the old
    // file and the unfinished new one.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    project.channels[0]->onUnitRead = [this](std::int32_t address) {
        if (address == 1) {
            state.gblnCancelBuild = editor::kTrue;
        }
    };
    EXPECT_EQ(Build(), 1);
    ExpectEndedEarly(*this);
    EXPECT_TRUE(listing.text.endsWith("\r\n<5510>\r\n"));
    EXPECT_FALSE(listing.text.contains("<5612>2,"));
}

TEST_F(CompilerTest, FailedCloseLeavesNoFile) {
    SimpleProject(*this);
    struct FailingClose : PassThrough {
        std::int32_t LytCloseFile(LytFileHandle f) override {
            // Really closes the file, so its handle does not stay open, and then reports failure
            // by returning 0.
            lib.LytCloseFileEx(f, 0);
            // Set after the real close, which could otherwise overwrite it.
            SetLastError(win::ERROR_DISK_FULL);
            return 0;
        }
    } lyt;
    ScriptedDialogs script;
    EXPECT_EQ(Build(lyt), 1);
    ExpectEndedEarly(*this);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.startsWith("<11216>\n" + OutputPath() + "\n"))
        << script.asked()[0].text.toStdString();
    // 112 is the number of ERROR_DISK_FULL, so the message must carry the error code and not just
    // the path.
    EXPECT_TRUE(script.asked()[0].text.contains("112")) << script.asked()[0].text.toStdString();
    EXPECT_EQ(script.asked()[0].icon, dialogs::Icon::Critical);
}

TEST_F(CompilerTest, FileThatCannotBeCreatedIsNamed) {
    SimpleProject(*this);
    // The folder "missing" does not exist, so creating the file fails although the path itself is
    // well formed.
    state.gudtProject.Data.strOutputFilePath = m_dir.path() + "/missing/P.lyt";
    ScriptedDialogs script;
    EXPECT_EQ(Build(), 1);
    ExpectEndedEarly(*this);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.startsWith("<11215>\n" + m_dir.path() + "/missing/P.lyt\n"))
        << script.asked()[0].text.toStdString();
}

// The two binding failures lead to different messages: a library that does not load is named by
// its path, a routine that is not found by its own name.
TEST_F(CompilerTest, MissingLibraryOrRoutineFailsTheBuildNamingIt) {
    SimpleProject(*this);
    {
        OrvLytBinding missing("/nonexistent/libOrvLyt.so");
        ScriptedDialogs script;
        EXPECT_EQ(Build(missing), 1);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.startsWith("<11213>\n/nonexistent/libOrvLyt.so\n"))
            << script.asked()[0].text.toStdString();
        ExpectEndedEarly(*this);
    }
    // Starts the counts afresh, since ExpectEndedEarly expects exactly one dialog shown and one
    // unloaded.
    dialogs = FakeDialogs{};
    {
        // A library that exists but is not the key configuration file library.
        const QString other = QFileInfo(QString::fromStdString(OrvLytBinding::DefaultLibraryPath()))
                                  .dir()
                                  .filePath("libOrvWinError.so");
        // This library lies beside the real one and loads, but lacks the layout routines. The
        // first one the build asks for is LytCreateFileA, so that is the name in the message.
        OrvLytBinding wrong(other.toStdString());
        ScriptedDialogs script;
        EXPECT_EQ(Build(wrong), 1);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.startsWith("<11214> LytCreateFileA\n"))
            << script.asked()[0].text.toStdString();
        ExpectEndedEarly(*this);
    }
}

TEST_F(CompilerTest, ValueThatDoesNotFitAByteEndsTheBuild) {
    SimpleProject(*this);
    // Narrowed to a byte, 300 would turn into 44 and write another button's entry. The build has
    // to stop and name the value; 128, which does fit a byte, just gives warnings in the refusal
    // cases further down.
    project.channels[0]->units[0].keys[0].lngButtonHardwareNumber = 300;
    ScriptedDialogs script;
    EXPECT_EQ(Build(), 1);
    ExpectEndedEarly(*this);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<11212> 300");
}

TEST_F(CompilerTest, OldFileThatCannotBeDeletedIsReported) {
    SimpleProject(*this);
    // A directory in the place of the output file cannot be removed the way a file is.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("P.lyt"));
    ScriptedDialogs script;
    EXPECT_EQ(Build(), 1);
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_EQ(dialogs.unloaded, 1);
    EXPECT_EQ(FolderEntries(), QStringList{});
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.endsWith("\n" + OutputPath()));
}

// The second build must replace the file and not add to it: same size, different content, and
// still a single entry in the folder.
TEST_F(CompilerTest, BuildingTwiceReplacesTheFile) {
    SimpleProject(*this);
    ASSERT_EQ(Build(), 0);
    const QByteArray first = OutputBytes();
    project.channels[0]->units[0].keys[0].strLayer1PressScanCode = Codes({0x1E});
    // A read-only old file must not prevent the replacement.
    ASSERT_TRUE(QFile(OutputPath()).setPermissions(QFileDevice::ReadOwner));
    dialogs = FakeDialogs{};
    ASSERT_EQ(Build(), 0);
    const QByteArray second = OutputBytes();
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    // Offset 538: 256 bytes at the start of the file, 256 at the start of the panel's block, 24
    // for the entry of key 0, and 2 bytes ahead of the codes in the entry of key 1.
    EXPECT_EQ(static_cast<std::uint8_t>(second.at(256 + 256 + 24 + 2)), 0x1E);
    EXPECT_EQ(FolderEntries(), QStringList{"P.lyt"});
}

TEST_F(CompilerTest, BuildWithoutReadyDialogLeavesTheMainWindowToTheCaller) {
    SimpleProject(*this);
    // With kFalse no ready dialog is shown, and the caller has to enable the main window itself
    // after a successful build.
    EXPECT_EQ(Build(editor::kFalse), 0);
    EXPECT_EQ(dialogs.readyWarnings, -1);
    EXPECT_FALSE(mainWindow.enabled);
    EXPECT_EQ(state.gudtProject.Data.blnCompiled, editor::kTrue);
}

TEST_F(CompilerTest, LayerModeOutsideTheFilesModesIsNeitherWrittenNorListed) {
    SimpleProject(*this);
    state.gudtProject.Settings.lngLayerMode = 3;
    ASSERT_EQ(Build(), 0);
    // The mode's byte stays 0. An unsupported mode is passed over quietly, with neither a listing
    // line nor a warning.
    EXPECT_EQ(OutputBytes().at(134), 0);
    EXPECT_FALSE(listing.text.contains("<5536>"));
    EXPECT_EQ(warningCount, 0);
}

// A single internal unit lands in the last of the file's 16 panel blocks, so the file has its full
// size even though one panel is used.
TEST_F(CompilerTest, HandHeldSampleCompilesItsInternalUnit) {
    SetProject(QStringLiteral("H"), QStringLiteral("Lumo 45 Handheld"), 1);
    auto key = NewKey(element::Rect);
    key.lngButtonHardwareNumber = 3;
    key.strLayer1PressScanCode = Codes({0x1C});
    key.strLayer1ReleaseScanCode = Codes({0xF0, 0x1C});
    project.AddChannel(QStringLiteral("INTERN")).AddUnit("LM45-HH16.tvd", 0x7FFF).keys = {key};
    ASSERT_EQ(Build(), 0);
    EXPECT_EQ(warningCount, 0);
    const QByteArray file = OutputBytes();
    // 16 blocks of 12544 bytes and 272 bytes besides, 200976 in all.
    ASSERT_EQ(file.size(), 272 + 16 * 12544);
    // Offset 188744: 256 for the file's start, 15 blocks of 12544, 256 at the start of the block
    // and 3 entries of 24. The codes follow two leading bytes, first the press code and then the
    // release codes.
    EXPECT_EQ(file.mid(256 + 15 * 12544 + 256 + 3 * 24, 5), QByteArray("\x41\x00\x1C\xF0\x1C", 5));
}

// Something with the system view's members, as a channel window's control has them.
struct ViewWithSystemViewMembers {
    // A fake channel holds the data, so the view answers with the same values a test puts in.
    FakeChannel units{QStringLiteral("PANELMONITOR")};
    std::int32_t Panels() const { return static_cast<std::int32_t>(units.units.size()); }
    QString LinkConnector() const { return units.keyword; }
    std::int32_t VextraPortsOk() const { return 0; }
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) const {
        // The fake's methods are not const while the view's are. The cast is allowed because the
        // view in the test is not itself a const object.
        return const_cast<FakeChannel&>(units).GetZukPanelViewerInfoByDeviceAddress(a);
    }
    udtZukBaseElement_ScanCodeInfo GetZukBaseElementInfo(std::int32_t a, std::int32_t l) const {
        return const_cast<FakeChannel&>(units).GetZukBaseElementInfo(a, l);
    }
};

// Each value read through the channel must be the one put into the view. Device addresses count
// from 1, so address 1 is the first unit.
TEST_F(CompilerTest, SystemViewChannelPassesTheMembersThrough) {
    ViewWithSystemViewMembers view;
    view.units.AddUnit("u.tvd", 0x1234).keys = {NewKey(element::Led)};
    SystemViewChannel channel(view);
    EXPECT_EQ(channel.Panels(), 1);
    EXPECT_EQ(channel.LinkConnector(), "PANELMONITOR");
    EXPECT_EQ(channel.VextraPortsOk(), 0);
    EXPECT_EQ(channel.GetZukPanelViewerInfoByDeviceAddress(1).PanelLockGroup, 0x1234);
    EXPECT_EQ(channel.GetZukBaseElementInfo(1, 1).enumBaseElementType, element::Led);
}

// ---- Refused writes and shared panel numbers ----

struct RefusalCase {
    const char* name;
    std::function<void(CompilerRun&)> setup;
    // The exact warning lines in the order expected; one line too many fails the case as well.
    QStringList warnings;
    // Where the key entry of the first key would lie in the file; checked to be blank.
    std::ptrdiff_t blankEntry = -1;
};

// A refused write costs a warning but not the build, so every case expects a result of 0.
TEST(RefusedWritesTest, EachGivesAWarning) {
    // The return type is spelled out to hand back a reference; with a deduced type the changes
    // would go to a copy of the key.
    const auto key = [](CompilerRun& run) -> udtZukBaseElement_ScanCodeInfo& {
        return run.project.channels[0]->units[0].keys[0];
    };
    // Offset 536, where the entry of key 1 begins.
    const std::ptrdiff_t firstEntry = 256 + 256 + 1 * 24;
    // In the first two cases the single press byte counts towards the total: with 22 release bytes
    // it makes 23, with 23 it makes 24. An entry has 24 bytes and the codes start at its third, so
    // 22 is the most that fits.
    const RefusalCase cases[] = {
        {"codes of 23 bytes",
         [&](CompilerRun& run) { key(run).strLayer1ReleaseScanCode = ManyCodes(22); },
         // 23 make codes and no break prefix besides.
         {"\t<10763> <10608>, 1, 1, 1", "\t<11200> <10608>, 1, 1, 1"},
         firstEntry},
        {"codes of 24 bytes",
         [&](CompilerRun& run) { key(run).strLayer1ReleaseScanCode = ManyCodes(23); },
         {"\t<11200> <10608>, 1, 1, 1"},
         firstEntry},
        {"button above 127",
         [&](CompilerRun& run) { key(run).lngButtonHardwareNumber = 128; },
         {"\t<11201> <10608>, 1, 128, 1", "\t<11201> <10608>, 1, 128, 2",
          "\t<11201> <10608>, 1, 128, 3", "\t<11201> <10608>, 1, 128, 4"}},
        {"panel number beyond the count",
         [](CompilerRun& run) {
             // The first CVLINK unit takes panel number 8, which lies beyond what the default
             // target of SimpleProject offers.
             run.state.gudtProject.Data.lngLinkConnectors = 2;
             run.project.AddChannel("CVLINK").AddUnit("x.tvd", 0).keys = {NewKey(element::Rect)};
         },
         {"\t<11202> <10609>, 1, 8"}},
        {"CVLINK address 9",
         [](CompilerRun& run) {
             run.state.gudtProject.Settings.strTargetSystem = "VD30 Box PC";
             run.state.gudtProject.Data.lngLinkConnectors = 2;
             FakeChannel& cv = run.project.AddChannel("CVLINK");
             // CVLINK addresses map to panel numbers from 8 upwards, so address 9 becomes 16, one
             // above the highest number, 15.
             for (int i = 0; i < 9; ++i) {
                 cv.AddUnit("x.tvd", 0);
             }
         },
         {"\t<11202> <10609>, 9, 16"}},
        {"panel monitor address 9 and CVLINK address 1",
         [](CompilerRun& run) {
             run.state.gudtProject.Settings.strTargetSystem = "VD30 Box PC";
             run.state.gudtProject.Data.lngLinkConnectors = 2;
             // Together with the unit from SimpleProject this makes nine, and address 9 gets panel
             // number 8. That is also the number of CVLINK address 1, which is the one the warning
             // names.
             for (int i = 0; i < 8; ++i) {
                 run.project.channels[0]->AddUnit("x.tvd", 0);
             }
             run.project.AddChannel("CVLINK").AddUnit("y.tvd", 0);
         },
         {"\t<11203> <10609>, 1, 8"}},
        {"two units on one panel number",
         [](CompilerRun& run) {
             run.state.gudtProject.Settings.strTargetSystem = "VD30 Box PC";
             run.state.gudtProject.Data.lngLinkConnectors = 2;
             FakeChannel& intern = run.project.AddChannel("INTERN");
             // Both internal units map to panel number 15, and the warning goes to the second.
             intern.AddUnit("x.tvd", 0);
             intern.AddUnit("y.tvd", 0);
         },
         {"\t<11203> <10610>, 2, 15"}},
        {"user info of 90 bytes",
         [](CompilerRun& run) {
             run.state.gudtProject.Settings.strOutputFileUserInfo = QString(90, u'x');
         },
         {"\t<11204> 90"}},
        {"version of 7 bytes",
         [](CompilerRun& run) {
             // Three and three digits with one byte between them give the 7 in the warning.
             run.state.gudtProject.Settings.strOutputFileMajorVersion = "123";
             run.state.gudtProject.Settings.strOutputFileMinorVersion = "456";
         },
         {"\t<11205> 7"}},
        {"lock time of 65536 ms",
         [](CompilerRun& run) { run.state.gudtProject.Settings.lngPanelLockTime = 65536; },
         {"\t<11207> 65536"}},
        {"LED function without LED number",
         [&](CompilerRun& run) { key(run).lngLEDTypeLayer2 = element::PowerLed; },
         {"\t<11209> <10608>, 1, -1, 2"}},
        {"LED function on two elements",
         [&](CompilerRun& run) {
             // Both elements claim a LED function on layer 1, with LED numbers 2 and 4. The
             // warning carries the number of the later element.
             key(run).lngLedHardwareNumber = 2;
             key(run).lngLEDTypeLayer1 = element::UserLed;
             auto other = NewKey(element::Led);
             other.lngLedHardwareNumber = 4;
             other.lngLEDTypeLayer1 = element::TemperatureLed;
             run.project.channels[0]->units[0].keys.push_back(other);
         },
         {"\t<11208> <10608>, 1, 4, 1"}},
        {"key switch number above 255",
         [](CompilerRun& run) {
             auto ks = NewKey(element::OvalKeySwitch);
             ks.lngKeyHardwareNumber = 3;
             // The second number is one too large for a byte. The warning names the switch by its
             // first number, 3.
             ks.lngKeyHardwareNumber2 = 256;
             run.project.channels[0]->units[0].keys.push_back(ks);
         },
         {"\t<11210> <10608>, 1, 3, 1"}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompilerRun run;
        SimpleProject(run);
        // Applied on top of SimpleProject, so a case states just what differs from a project that
        // builds without warnings.
        c.setup(run);
        ASSERT_EQ(run.Build(), 0);
        EXPECT_EQ(run.WarningLines(), c.warnings);
        EXPECT_EQ(run.dialogs.readyWarnings, c.warnings.size());
        // The total in the listing has to agree with the lines and with the count given to the
        // ready dialog.
        EXPECT_TRUE(run.listing.text.contains(QString::number(c.warnings.size()) + " <10764>"));
        if (c.blankEntry >= 0) {
            const QByteArray file = run.OutputBytes();
            // All 24 bytes must be zero, which shows that a refused write left no part of the
            // codes behind.
            EXPECT_EQ(file.mid(c.blankEntry, 24), QByteArray(24, '\0'));
        }
    }
}

// Complements the warning for a doubled LED function by looking at the file itself.
TEST(RefusedWritesTest, LedSharedByTwoElementsKeepsTheLaterOne) {
    CompilerRun run;
    SimpleProject(run);
    auto& keys = run.project.channels[0]->units[0].keys;
    keys[0].lngLedHardwareNumber = 2;
    keys[0].lngLEDTypeLayer1 = element::HarddiskLed;
    auto later = NewKey(element::Led);
    later.lngLedHardwareNumber = 6;
    later.lngLEDTypeLayer1 = element::UserLed;
    keys.push_back(later);
    ASSERT_EQ(run.Build(), 0);
    // Byte 256 is the first one of the first panel's block. The 3 must come from the later
    // element, LED 6, and not from LED 2 of the first.
    EXPECT_EQ(static_cast<std::uint8_t>(run.OutputBytes().at(256)), 3);
}

TEST(RefusedWritesTest, FullWarningTableDropsFurtherWarnings) {
    CompilerRun run;
    SimpleProject(run);
    auto& keys = run.project.channels[0]->units[0].keys;
    // Removes the balanced key, so that every key left in the unit gives warnings.
    keys.clear();
    auto unbalanced = NewKey(element::Rect);
    unbalanced.lngButtonHardwareNumber = 2;
    // A press code with no release code on each of the four layers makes every key a source of
    // several warnings.
    for (int layer = 1; layer <= 4; ++layer) {
        *unbalanced.PressScanCode(layer) = Codes({0x1C});
    }
    // 500 keys with 4 layers each give 2000 unbalanced entries, meant to overrun the table.
    keys.assign(500, unbalanced);
    ASSERT_EQ(run.Build(), 0);
    // The count must stop at the table's size, and the ready dialog must be told that same number
    // and not the number of problems found.
    EXPECT_EQ(run.warningCount, clsCompiler::WarningTableSize);
    EXPECT_EQ(run.dialogs.readyWarnings, clsCompiler::WarningTableSize);
}

} // namespace
} // namespace tav::compiler::test
