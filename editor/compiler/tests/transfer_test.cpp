// The transfer over the simulated local panel (libOrvHpx.so over TAVORA_PANEL_DEVICE) and over a
// simulated CE device (TAVORA_CE_DEVICE) with a test loader that records how it was started.
#include "cedevicefixture.h"
#include "compiler/transfer.h"
#include "compilertestsupport.h"
#include "hpx/binding.h"
#include "scopedenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tav::compiler::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, the same as an empty file. Where that
// difference matters, the tests ask fs::exists as well.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Makes the parent folders first, so a test can write into a device folder that does not exist
// yet. The temporary stream closes at the end of its statement, so the bytes are on disk when this
// returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Stands in for the transfer's dialogs: it counts the calls, keeps the progress values and answers
// the question about a different connected system with goOn, which is false until a test sets it.
class FakeTransferDialogs : public CompilerTransferDialogs {
public:
    explicit FakeTransferDialogs(editor::EditorState& state) : state(&state) {}
    void ShowTransfer() override { ++shown; }
    void SetTransferProgress(int percent) override {
        // The value is stored before the hook runs, so the step at which a test cancels is still
        // in the list.
        progress.push_back(percent);
        if (onProgress) {
            onProgress(percent);
        }
    }
    void UnloadTransfer() override { ++unloaded; }
    void ShowTransferComplete(bool modal) override {
        ++completions;
        completeModal = modal;
        // Copies the result at the moment the completion dialog appears. The transfer must have
        // set glngTransferResult before this call; a result set later would leave the old value
        // here. -1 means the dialog never came.
        resultAtCompletion = state->glngTransferResult;
    }
    bool AskConnectedSystem() override {
        ++asked;
        return goOn;
    }

    // A pointer rather than a reference keeps the class assignable. The CE tests assign a new
    // object between transfers to set the counters, the progress list and the hook back.
    editor::EditorState* state;
    int shown = 0;
    int unloaded = 0;
    int completions = 0;
    bool completeModal = false;
    std::int32_t resultAtCompletion = -1;
    int asked = 0;
    bool goOn = false;
    std::vector<int> progress;
    std::function<void(int)> onProgress;
};

// A project of one unit with one key, built by the transfer when it is not yet compiled.
class TransferTest : public CompilerTest {
protected:
    // Sets up a project that is ready for the local road: the connected system equals the target
    // system, so no question comes up, and the lock mask 0xFFFE has every bit set but that of
    // panel 0, the unit's own.
    TransferTest()
        : scratch(cetest::scratchFolder("transfer")), panel(scratch / "Panel"),
          panelEnv("TAVORA_PANEL_DEVICE", panel) {
        SetProject(QStringLiteral("P"), QStringLiteral("BS1214 Operator Panel"), 1);
        auto key = NewKey(element::Rect);
        key.lngButtonHardwareNumber = 1;
        key.strLayer1PressScanCode = Codes({0x16});
        key.strLayer1ReleaseScanCode = Codes({0xF0, 0x16});
        project.AddChannel(QStringLiteral("PANELMONITOR")).AddUnit("u.tvd", 0xFFFE).keys = {key};
        auto& connection = state.gudtProject.Connection;
        connection.blnHPXConnection = editor::kTrue;
        connection.strHPXSystem = state.gudtProject.Settings.strTargetSystem;
        PanelDescriptor("");
    }

    // Rewrites the whole descriptor, so a second call replaces what the constructor wrote.
    // Steps=10 makes a full download report 10, 20, up to 100. The extra text lands behind the
    // [Behaviour] keys and so needs its own section header.
    void PanelDescriptor(const std::string& extra) {
        WriteBytes(panel / "device.ini", "[Device]\nType=7\n[Behaviour]\nSteps=10\n" + extra);
    }

    // Every call makes a new compiler, so what carries over from a build to a transfer, or from
    // one transfer to the next, is held by the fixture: the state, the listing, the fakes and the
    // device folders.
    std::int32_t Transfer(hpx::HpxLibrary& library) {
        clsCompiler compiler({project, listing, mainWindow, dialogs, OrvLytBinding::Shared(), state,
                              [](std::int32_t id) { return NumberText(id); }});
        clsCompiler::TransferServices services{transferDialogs, library, ceTools, 100ms, 300ms};
        return compiler.Transfer(services);
    }
    std::int32_t Transfer() { return Transfer(hpxLibrary); }

    // Builds the project, as the user did before the transfer.
    void Built() {
        ASSERT_EQ(Build(editor::kFalse), 0);
        // A successful build leaves the main window disabled. Enabling it here plays the user
        // closing the ready dialog, so that later checks of the window speak of the transfer
        // alone.
        mainWindow.enabled = true;
    }

    // Each listing line follows a line break, so splitting "\r\na\r\nb" gives an empty piece, "a"
    // and "b"; mid(1) drops the empty piece.
    QStringList ListingLines() const { return listing.text.split(QStringLiteral("\r\n")).mid(1); }

    // Members are initialised in the order of declaration: the folder comes first, then the panel
    // path inside it, then the variable that points to it, and the library only after that, with
    // the variable already set.
    fs::path scratch;
    fs::path panel;
    testing::ScopedEnv panelEnv;
    hpx::HpxLibrary hpxLibrary{hpx::programLibraryPath()};
    FakeTransferDialogs transferDialogs{state};
    QString ceTools;
    dialogs::ScriptedDialogs script;
};

// Processor 5 has a build for version 5 only, while 0 has one for 5 and 6. An empty name means
// that no build fits, which the CE road lists as <10916>.
TEST(LoaderBuildTest, ChoosesByProcessorAndVersion) {
    const struct {
        std::int16_t processor;
        std::int16_t version;
        const char* build;
    } cases[] = {
        {5, 5, "LytLoader_CE50_ARM.exe"},
        {0, 5, "LytLoader_CE50_X86.exe"},
        {0, 6, "LytLoader_CE60_X86.exe"},
        {9, 6, "LytLoader_CE60_X86.exe"},
        {5, 6, ""},
        {0, 4, ""},
        {5, 4, ""},
        {0, 7, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoaderBuildName(c.processor, c.version), QString::fromLatin1(c.build))
            << c.processor << "/" << c.version;
    }
}

// ---- Before either road ----

TEST_F(TransferTest, ProjectWithoutUnitsIsRefused) {
    project.channels[0]->units.clear();
    script.answerMessage(dialogs::Button::Ok);
    // This refusal returns 1. The other transfers in these tests return 0, even when cancelled or
    // failed, so their outcome has to be read from glngTransferResult, the listing and the
    // dialogs.
    EXPECT_EQ(Transfer(), 1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<5531>");
    EXPECT_EQ(transferDialogs.shown, 0);
}

TEST_F(TransferTest, OutputDeletedAfterABuildAsksFirst) {
    Built();
    // The project still counts as compiled, so only a look at the disk can tell that there is
    // nothing to send.
    ASSERT_TRUE(QFile::remove(OutputPath()));
    script.answerMessage(dialogs::Button::No);
    EXPECT_EQ(Transfer(), 0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<5515>");
    EXPECT_EQ(script.asked()[0].title, "<6002>");
    EXPECT_EQ(transferDialogs.shown, 0);
    EXPECT_FALSE(fs::exists(panel / "controller.lyt"));
}

TEST_F(TransferTest, NotCompiledBuildsWithoutReadyDialogThenTransfers) {
    script.answerMessage(dialogs::Button::Yes);
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(dialogs.readyWarnings, -1);
    EXPECT_EQ(state.glngTransferResult, 1);
    EXPECT_EQ(ReadBytes(panel / "controller.lyt"), OutputBytes().toStdString());
}

TEST_F(TransferTest, FailedBuildTransfersNothing) {
    project.channels[0]->portsResult = 1;
    // The answers are used in order: the question whether to build, then the message of the failed
    // build. The transfer has to stop after the second, before its own dialog is shown.
    script.answerMessage(dialogs::Button::Yes); // build first
    script.answerMessage(dialogs::Button::Ok);  // the build's refusal
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(transferDialogs.shown, 0);
    EXPECT_FALSE(fs::exists(panel / "controller.lyt"));
}

TEST_F(TransferTest, LocalSystemWithoutDeviceInterfaceTellsSo) {
    Built();
    state.gudtProject.Connection.blnHPXConnection = editor::kFalse;
    state.gudtProject.Connection.blnLocalSystem = editor::kTrue;
    script.answerMessage(dialogs::Button::Ok);
    EXPECT_EQ(Transfer(), 0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<7607>");
    EXPECT_EQ(script.asked()[0].title, "<6001>");
    EXPECT_EQ(transferDialogs.shown, 0);
    EXPECT_TRUE(mainWindow.enabled);
}

TEST_F(TransferTest, DifferentConnectedSystemAsksAndItsDefaultAborts) {
    Built();
    state.gudtProject.Connection.strHPXSystem = QStringLiteral("VD30 Box PC");
    // The first call ends at the question and must leave the project as it was, since the second
    // call goes through with only the answer changed. The fake is not reset in between, so asked
    // reaches 2.
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(transferDialogs.asked, 1);
    EXPECT_EQ(transferDialogs.shown, 0);
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_FALSE(fs::exists(panel / "controller.lyt"));

    transferDialogs.goOn = true;
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(transferDialogs.asked, 2);
    EXPECT_EQ(state.glngTransferResult, 1);
}

// ---- Local road ----

TEST_F(TransferTest, LocalDownloadLoadsTheBuiltFile) {
    Built();
    transferDialogs.onProgress = [this](int) { EXPECT_FALSE(mainWindow.enabled); };
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(ReadBytes(panel / "controller.lyt"), OutputBytes().toStdString());
    const QStringList lines = ListingLines();
    ASSERT_GE(lines.size(), 3);
    // The build's own listing is gone: the transfer starts the text afresh, with the path of the
    // file it sends.
    EXPECT_EQ(lines.first(), "<10703>" + OutputPath());
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.last(), "<10704>");
    EXPECT_EQ(transferDialogs.progress.size(), 10u);
    EXPECT_EQ(transferDialogs.progress.back(), 100);
    EXPECT_EQ(transferDialogs.completions, 1);
    // On this road the completion dialog is not modal, so Transfer returns while it is still open
    // and the main window stays disabled.
    EXPECT_FALSE(transferDialogs.completeModal);
    EXPECT_EQ(transferDialogs.resultAtCompletion, 1);
    EXPECT_EQ(transferDialogs.unloaded, 1);
    // The completion dialog enables the main window when it closes.
    EXPECT_FALSE(mainWindow.enabled);
}

TEST_F(TransferTest, LocalFailureListsTheDeviceError) {
    Built();
    PanelDescriptor("[Failures]\nTransferFailAt=50\nTransferError=31\n");
    EXPECT_EQ(Transfer(), 0);
    // The device's error number appears in brackets. Completion is still shown after a failure,
    // with result 2, unlike after a cancel.
    EXPECT_EQ(ListingLines().last(), "<10705> (31)");
    EXPECT_EQ(transferDialogs.completions, 1);
    EXPECT_EQ(transferDialogs.resultAtCompletion, 2);
    EXPECT_FALSE(fs::exists(panel / "controller.lyt"));
}

TEST_F(TransferTest, CancelStopsTheDownloadAndShowsNoCompletion) {
    // An earlier file on the panel shows that a cancelled download neither replaces nor removes
    // what was there.
    WriteBytes(panel / "controller.lyt", "earlier");
    Built();
    bool returned = false;
    transferDialogs.onProgress = [&](int percent) {
        EXPECT_FALSE(mainWindow.enabled);
        if (percent == 30) {
            // The flag is set from inside the progress call, as a button handler would do it, and
            // must take effect before the next step: the list ends at 30, with no 40.
            state.gblnCancelTransfer = editor::kTrue; // Cancel pressed
        }
    };
    EXPECT_EQ(Transfer(), 0);
    returned = true;
    EXPECT_TRUE(returned && mainWindow.enabled);
    EXPECT_EQ(transferDialogs.progress, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(ListingLines().last(), "<10833>");
    EXPECT_EQ(transferDialogs.completions, 0);
    EXPECT_EQ(transferDialogs.unloaded, 1);
    EXPECT_EQ(state.glngTransferResult, 2);
    EXPECT_EQ(ReadBytes(panel / "controller.lyt"), "earlier");
    // 1223 is the Windows code ERROR_CANCELLED; the panel's log shows that the cancel reached the
    // library and did not merely end the wait for it.
    EXPECT_NE(ReadBytes(panel / "calls.log").find("error 1223"), std::string::npos);
}

TEST_F(TransferTest, PathOutsideTheAnsiCodePageIsNotSent) {
    const QString folder = m_dir.path() + QStringLiteral("/\u03a9");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The library cannot build there either: the file is put there by hand.
    Built();
    ASSERT_TRUE(QFile::copy(OutputPath(), folder + QStringLiteral("/P.lyt")));
    state.gudtProject.Data.strOutputFilePath = folder + QStringLiteral("/P.lyt");
    EXPECT_EQ(Transfer(), 0);
    // 1113 is the Windows code for a character with no counterpart in the target code page. The
    // path is refused before the library is asked to download, so the panel's log holds no such
    // call.
    EXPECT_EQ(ListingLines().last(), "<10705> (1113)");
    EXPECT_EQ(transferDialogs.resultAtCompletion, 2);
    EXPECT_EQ(ReadBytes(panel / "calls.log").find("Download"), std::string::npos);
}

TEST_F(TransferTest, MissingLibraryEndsTheTransferWithTheMainWindowUsable) {
    Built();
    hpx::HpxLibrary missing(scratch / "libOrvHpx.so");
    EXPECT_EQ(Transfer(missing), 0);
    EXPECT_TRUE(ListingLines().last().startsWith("<10705>: File not found"))
        << ListingLines().last().toStdString();
    EXPECT_EQ(transferDialogs.completions, 0);
    EXPECT_EQ(transferDialogs.unloaded, 1);
    // No completion dialog comes here that could enable the main window on closing, so the
    // transfer has to do it itself.
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_EQ(state.glngTransferResult, 2);
}

// ---- CE road ----

class CeTransferTest : public TransferTest {
protected:
    // The base class is built first, so scratch is there for the CE folder. The constructor then
    // turns the project from the local road to the CE road, again with matching system names.
    CeTransferTest() : ceEnv(remote::kCeDeviceVariable, scratch / "CE") {
        auto& connection = state.gudtProject.Connection;
        connection.blnHPXConnection = editor::kFalse;
        connection.blnCEConnection = editor::kTrue;
        connection.strCESystem = state.gudtProject.Settings.strTargetSystem;
        // Three loader builds that differ, so that the one copied can be told apart.
        const fs::path tools = scratch / "CETools";
        fs::create_directories(tools);
        const std::string loader = ReadBytes(TAV_TEST_LOADER);
        for (const char* build :
             {"LytLoader_CE50_ARM.exe", "LytLoader_CE50_X86.exe", "LytLoader_CE60_X86.exe"}) {
            WriteBytes(tools / build, loader + "\n#" + build);
            fs::permissions(tools / build, fs::perms::owner_all);
        }
        ceTools = QString::fromStdString(tools.string() + "/");
        Device({});
    }

    void Device(const cetest::CeDeviceSpec& spec) { cetest::makeCeDevice(scratch / "CE", spec); }
    fs::path Files() const { return scratch / "CE" / remote::kFilesFolder; }
    // The loader's recorded starts, once it has had the time to write them.
    std::string LoaderRuns(bool expectRun) const {
        const fs::path runs = Files() / "loader-runs.txt";
        // Waits at most 500 times 10 ms, about 5 seconds. With expectRun false it looks once and
        // does not wait, so two tests sleep 300 ms first to give a wrongly started loader time to
        // show itself.
        for (int i = 0; expectRun && i < 500 && !fs::exists(runs); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return fs::exists(runs) ? ReadBytes(runs) : std::string();
    }
    void ExpectCompletedModally(std::int32_t result) {
        EXPECT_EQ(transferDialogs.completions, 1);
        EXPECT_TRUE(transferDialogs.completeModal);
        EXPECT_EQ(transferDialogs.resultAtCompletion, result);
        // The dialog is modal on this road, so it has closed by the time Transfer returns and the
        // main window must be usable again, whatever the result.
        EXPECT_TRUE(mainWindow.enabled);
    }

    testing::ScopedEnv ceEnv;
};

TEST_F(CeTransferTest, CopiesFileAndChosenLoaderAndStartsItOnce) {
    const struct {
        int processor;
        int version;
        const char* build; // "" none fits
    } cases[] = {
        {5, 5, "LytLoader_CE50_ARM.exe"},
        {0, 5, "LytLoader_CE50_X86.exe"},
        {0, 6, "LytLoader_CE60_X86.exe"},
        {5, 6, ""},
        {0, 4, ""},
    };
    Built();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.processor) + "/" + std::to_string(c.version));
        cetest::CeDeviceSpec spec;
        spec.processorArchitecture = c.processor;
        spec.ceMajorVersion = c.version;
        // The loop relies on this giving an empty device each time: the cases without a loader
        // check that no LYTLoader.exe exists, although earlier cases copied one.
        Device(spec);
        transferDialogs = FakeTransferDialogs(state);
        EXPECT_EQ(Transfer(), 0);
        const bool fits = *c.build != '\0';
        // The file is copied even when no loader fits. The progress steps and the last line
        // <10103> are the same too; only <10916> and result 2 tell the cases apart.
        EXPECT_EQ(ReadBytes(Files() / "LYT.LYT"), OutputBytes().toStdString());
        EXPECT_EQ(ListingLines().contains("\t<10916>"), !fits);
        if (fits) {
            EXPECT_EQ(ReadBytes(Files() / "LYTLoader.exe"),
                      ReadBytes(scratch / "CETools" / c.build));
            EXPECT_EQ(LoaderRuns(true), "\\LYT.LYT\n");
        } else {
            EXPECT_FALSE(fs::exists(Files() / "LYTLoader.exe"));
            EXPECT_EQ(LoaderRuns(false), "");
        }
        ExpectCompletedModally(fits ? 1 : 2);
        EXPECT_EQ(transferDialogs.progress, (std::vector<int>{10, 20, 30, 50, 70, 80, 90, 100}));
        EXPECT_EQ(ListingLines().first(), "<10100>");
        EXPECT_EQ(ListingLines().last(), "<10103>");
    }
}

TEST_F(CeTransferTest, LoaderLeftByAnEarlierTransferIsNotRunWhenNoneFits) {
    Built();
    ASSERT_EQ(Transfer(), 0);
    ASSERT_EQ(LoaderRuns(true), "\\LYT.LYT\n");
    // The same device, now reporting ARM with CE 6: the old loader stays but must not run.
    cetest::CeDeviceSpec armSix;
    armSix.ceMajorVersion = 6;
    armSix.processorArchitecture = 5;
    // Only the descriptor is rewritten. Calling Device would clear the folder and with it the old
    // loader that this test is about.
    WriteBytes(scratch / "CE" / remote::kDescriptorFile, cetest::descriptorText(armSix));
    transferDialogs = FakeTransferDialogs(state);
    EXPECT_EQ(Transfer(), 0);
    ASSERT_TRUE(fs::exists(Files() / "LYTLoader.exe"));
    std::this_thread::sleep_for(300ms);
    // The record still holds the one line of the first transfer; a second start would add another.
    EXPECT_EQ(LoaderRuns(false), "\\LYT.LYT\n");
    ExpectCompletedModally(2);
}

TEST_F(CeTransferTest, FailedCopyOfTheFileStartsNothing) {
    Built();
    fs::create_directories(Files() / "LYT.LYT"); // the device cannot create the file
    EXPECT_EQ(Transfer(), 0);
    EXPECT_TRUE(ListingLines().contains("\t<10918>" + OutputPath())) << listing.text.toStdString();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(LoaderRuns(false), "");
    ExpectCompletedModally(2);
}

TEST_F(CeTransferTest, NotConnectedReportsFailureAfterTheWait) {
    Built();
    cetest::CeDeviceSpec offline;
    offline.connected = false;
    Device(offline);
    EXPECT_EQ(Transfer(), 0);
    // The listing stops after its heading and progress stays at 10, with no closing <10103>, yet
    // the completion dialog still reports result 2.
    EXPECT_EQ(ListingLines(), (QStringList{"<10100>", ""}));
    EXPECT_EQ(transferDialogs.progress, std::vector<int>{10});
    ExpectCompletedModally(2);
}

TEST_F(CeTransferTest, DifferentConnectedSystemAbortsByDefault) {
    Built();
    state.gudtProject.Connection.strCESystem = QStringLiteral("VD30 Box PC");
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(transferDialogs.asked, 1);
    EXPECT_EQ(transferDialogs.shown, 0);
    EXPECT_FALSE(fs::exists(Files() / "LYT.LYT"));
    EXPECT_TRUE(mainWindow.enabled);
}

// The processes working in the device's root folder: the loaders this test started there.
std::vector<pid_t> ProcessesIn(const fs::path& folder) {
    std::vector<pid_t> found;
    std::error_code ec;
    // The cwd links hold resolved paths, so the folder is resolved too before comparing.
    const fs::path wanted = fs::canonical(folder, ec);
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A process can end during the scan or belong to another user. Its link then reads as an
        // empty path, which would equal wanted if the folder itself had not resolved, so the error
        // is checked as well.
        std::error_code linkError;
        if (fs::read_symlink(entry.path() / "cwd", linkError) == wanted && !linkError) {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

TEST_F(CeTransferTest, LoaderLoadsTheFileIntoTheController) {
    // The loader's own CE builds, on a device whose download succeeds and needs no restart, so
    // that the loader closes by itself.
    ceTools = QStringLiteral(TAV_CETOOLS_FOLDER "/");
    ASSERT_TRUE(fs::exists(TAV_CETOOLS_FOLDER "/LytLoader_CE50_X86.exe"));
    Built();
    cetest::CeDeviceSpec spec;
    spec.controllerType = 3;
    Device(spec);
    EXPECT_EQ(Transfer(), 0);
    // Result 1 means that the loader was started. It works on by itself after Transfer has
    // returned, hence the waits below.
    ExpectCompletedModally(1);
    const fs::path controller = scratch / "CE" / remote::kControllerFolder / "controller.lyt";
    // One clock serves both waits: up to 30 seconds for the file, and 45 seconds in all for the
    // loader to close.
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(controller) && waited.elapsed() < 30000) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(ReadBytes(controller), OutputBytes().toStdString());
    while (!ProcessesIn(Files()).empty() && waited.elapsed() < 45000) {
        std::this_thread::sleep_for(100ms);
    }
    // A loader still waiting for the user would outlive the test: end the ones started here.
    const std::vector<pid_t> left = ProcessesIn(Files());
    for (const pid_t pid : left) {
        ::kill(pid, SIGTERM);
    }
    // The list was taken before the signals were sent, so ending the leftovers does not hide that
    // they were there.
    EXPECT_TRUE(left.empty()) << "the loader did not close by itself";
}

} // namespace
} // namespace tav::compiler::test
