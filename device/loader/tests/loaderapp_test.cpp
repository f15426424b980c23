// The loader program: one dialog per command line, batch mode and /c, the restart question, the
// main dialog's Update, Save and Help, the binding of the device's library, and the program
// started as the device starts it.
#include "loadertest.h"

#include "loaderapp.h"
#include "loaderdlg.h"

#include "platform/dialogs.h"

#include <QPushButton>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <vector>

// POSIX leaves the declaration of this variable to the program. runOnDevice copies the list from
// it to build the child's environment.
extern char** environ;

using namespace tav::loader;
using tav::dialogs::Asked;
using tav::dialogs::Button;
using tav::dialogs::Icon;
using tav::dialogs::ScriptedDialogs;

namespace loadertest {
namespace {

using LoaderProgram = LoaderTest;

// A dialog handler that lets a transfer dialog run until it closes itself after a success, or
// presses its Close button once the outcome is shown and the dialog will not close itself.
void runTransfer(QDialog& dialog) {
    // The scripted handler passes any QDialog, so the cast tells whether the expected one was
    // opened. A failed ASSERT leaves only this function, not the test that called it.
    auto* transfer = qobject_cast<CTransferDlg*>(&dialog);
    ASSERT_NE(transfer, nullptr);
    // All three conditions are needed. The button is also enabled while a transfer that can be
    // cancelled runs, and a finished worker with a running timer means that the outcome is not
    // shown yet or that the close countdown is still going.
    const auto waitsForClose = [&] {
        return transfer->cmdCancel->isEnabled() && transfer->finished() &&
               !transfer->timerRunning();
    };
    // qWaitFor keeps handling events, so the dialog's own timer goes on and can close it. The 10 s
    // limit turns a hanging transfer into a failed test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() || waitsForClose(); }, 10000));
    // Still visible here means a failed transfer, or one whose setting says not to close at the
    // end.
    if (dialog.isVisible()) {
        transfer->cmdCancel->click();
    }
}

// The device is one that needs a restart after a download, so the missing question can only come
// from batch mode. The flag m_bRestartNeeded is checked as 1 to prove that the need was found and
// not simply missed.
TEST_F(LoaderProgram, BatchWithCancelDisabledDownloadsAndClosesWithoutRestartQuestion) {
    controller("[Device]\nType=6\nFirmware=1.21\n");
    const std::string bytes = keyConfiguration("batch");
    deviceFile("LYT.LYT", bytes);
    // With nothing stored the dialog would close at the end anyway. Storing false first makes the
    // 1 seen in m_bCloseAtEnd the work of batch mode.
    ASSERT_TRUE(LoaderSettings(device).setCloseAtEnd(false));
    ScriptedDialogs script;
    bool cancelDisabled = false;
    script.answerDialog([&](QDialog& dialog) {
        auto* transfer = qobject_cast<CTransferDlg*>(&dialog);
        ASSERT_NE(transfer, nullptr);
        // Read before the transfer runs, because the same button is enabled again as Close once
        // the outcome is shown.
        cancelDisabled = !transfer->cmdCancel->isEnabled();
        EXPECT_EQ(transfer->m_bCloseAtEnd, 1u);
        runTransfer(dialog);
        // The handler runs while the dialog still exists, so its members can be read after it has
        // closed.
        EXPECT_EQ(transfer->m_bRestartNeeded, 1u);
    });
    CLoaderApp app(device, routines());
    EXPECT_EQ(app.run(QStringLiteral("/b /c \\LYT.LYT")), 0);
    EXPECT_EQ(app.m_bBatch, 1u);
    EXPECT_TRUE(cancelDisabled);
    // The transfer dialog is the only entry; a restart question would be a second one.
    ASSERT_EQ(script.asked().size(), 1u);
    // For a dialog the script records the class name as its text, while for a message box it
    // records the message.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("tav::loader::CTransferDlg"));
    EXPECT_EQ(readFile(controllerFile()), bytes);
    // The stored setting stays as it was.
    EXPECT_FALSE(LoaderSettings(device).closeAtEnd());
}

// Both answers run against the same device, so the call log grows over the two passes and is
// judged once after the loop.
TEST_F(LoaderProgram, RestartQuestionAfterADownloadThatNeedsIt) {
    controller("[Device]\nType=7\nFirmware=1.20\n");
    deviceFile("LYT.LYT", keyConfiguration("restart"));
    for (const Button answer : {Button::Yes, Button::No}) {
        // A new script for each pass starts with an empty list, which keeps the indexes below
        // valid: 0 is the transfer, 1 the question, 2 the error after a Yes.
        ScriptedDialogs script;
        script.answerDialog(runTransfer);
        script.answerMessage(answer);
        CLoaderApp app(device, routines());
        app.run(QStringLiteral("\\LYT.LYT"));
        const auto& asked = script.asked();
        // The count depends on the answer, so only the two entries read next are required here;
        // the exact number follows in each branch.
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[1].icon, Icon::Question);
        EXPECT_EQ(asked[1].buttons, tav::dialogs::Buttons::YesNo);
        EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("You must restart your system")));
        // The simulated device answers the restart request with 0, a failure, so the Yes brings
        // one more message and the program goes on instead of ending with the system.
        if (answer == Button::Yes) {
            ASSERT_EQ(asked.size(), 3u);
            EXPECT_EQ(asked[2].icon, Icon::Critical);
            EXPECT_EQ(asked[2].text, QStringLiteral("Cannot restart system."));
            EXPECT_NE(callLog().find("HpxRestartSystem -> 0"), std::string::npos);
        } else {
            EXPECT_EQ(asked.size(), 2u);
        }
        EXPECT_EQ(asked[0].title, QStringLiteral("Transfer"));
    }
    // One restart request, for the Yes.
    const std::string log = callLog();
    // Equal first and last positions mean a single entry. They would also be equal with no entry
    // at all, but the Yes pass has already found one.
    EXPECT_EQ(log.find("HpxRestartSystem"), log.rfind("HpxRestartSystem"));
}

// Each case removes one of the two conditions for the question. The first device needs a restart,
// but the quotes belong to the path, so the file is not found and the download fails. The second
// download succeeds on a type that needs no restart.
TEST_F(LoaderProgram, NoRestartQuestionAfterAFailureOrOnAnotherDevice) {
    struct Case {
        const char* descriptor;
        const char* line;
    };
    const Case cases[] = {
        {"[Device]\nType=6\nFirmware=1.21\n", "\"\\LYT.LYT\""},
        {"[Device]\nType=9\nFirmware=1.00\n", "\\LYT.LYT"},
    };
    deviceFile("LYT.LYT", keyConfiguration("x"));
    for (const Case& c : cases) {
        controller(c.descriptor);
        ScriptedDialogs script;
        script.answerDialog(runTransfer);
        // The line goes in as it stands, quotes included, since the program takes them for part of
        // the file name.
        CLoaderApp(device, routines()).run(QString::fromUtf8(c.line));
        EXPECT_EQ(script.asked().size(), 1u) << c.line;
    }
}

TEST_F(LoaderProgram, UsageAndMainDialogByCommandLine) {
    {
        ScriptedDialogs script;
        // A usage switch wins over everything else on the line: neither the batch switch before it
        // nor the path after it starts a transfer.
        CLoaderApp(device, routines()).run(QStringLiteral("/b /? \\LYT.LYT"));
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].icon, Icon::Information);
        EXPECT_EQ(script.asked()[0].title, QStringLiteral("Orvel LYT Loader"));
        EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("LYT Loader loads")));
    }
    // Without a path there is nothing to transfer, so switches alone lead to the main dialog, even
    // /b. The blank at the end of the last line does not count as a path.
    for (const char* line : {"", "/c", "/b /c "}) {
        ScriptedDialogs script;
        CLoaderApp(device, routines()).run(QString::fromUtf8(line));
        ASSERT_EQ(script.asked().size(), 1u) << line;
        EXPECT_EQ(script.asked()[0].text, QStringLiteral("tav::loader::CLoaderDlg")) << line;
    }
}

// Firmware 1.00 on type 6 needs a restart, which is why a third entry follows the picker and the
// transfer.
TEST_F(LoaderProgram, MainDialogUpdateDownloadsWithCancelEnabled) {
    controller("[Device]\nType=6\nFirmware=1.00\n");
    const std::string bytes = keyConfiguration("picked");
    const fs::path file = deviceFile("Picked.lyt", bytes);
    ScriptedDialogs script;
    // The picker returns the full path of the file on the host, not a device path such as
    // \LYT.LYT; the download takes both forms.
    script.answerFile(QString::fromStdString(file.string()));
    bool cancelEnabled = false;
    script.answerDialog([&](QDialog& dialog) {
        // Has to be read at the start of the transfer: at its end the button is enabled with or
        // without /c.
        cancelEnabled = qobject_cast<CTransferDlg*>(&dialog)->cmdCancel->isEnabled();
        runTransfer(dialog);
    });
    // A No keeps the restart request from being made, so no error message is added to the three
    // entries.
    script.answerMessage(Button::No);
    CLoaderDlg main(routines(), LoaderSettings(device));
    main.cmdUpdate->click();
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(readFile(controllerFile()), bytes);
    const auto& asked = script.asked();
    ASSERT_EQ(asked.size(), 3u); // picker, transfer, restart question
    EXPECT_EQ(asked[0].file.mode, tav::dialogs::FileMode::Open);
    EXPECT_EQ(asked[0].file.defaultSuffix, QStringLiteral("lyt"));
    EXPECT_EQ(asked[0].file.filter,
              QStringLiteral("Key Configuration Files (*.lyt)|*.lyt|All Files (*.*)|*.*||"));
    EXPECT_EQ(asked[2].icon, Icon::Question);
}

// One main dialog serves both halves. The controller's description changes between the clicks, and
// the second proposal follows it, so the text is read at each click and not kept from the first.
TEST_F(LoaderProgram, MainDialogSaveUploadsUnderTheDevicesName) {
    controller("[Device]\nType=9\nInfoText=Press 7 / hall \"B\"\n");
    const std::string bytes = keyConfiguration("in the panel");
    // Written straight into the controller's folder, so the upload has a known content to fetch
    // without a download before it.
    cetest::writeText(controllerFile(), bytes);
    // The slash and the quotes are dropped and the blanks on both sides of the slash stay, which
    // gives the two blanks after the 7.
    const fs::path target = scratch / "Press 7  hall B.lyt";
    ScriptedDialogs script;
    script.answerFile(QString::fromStdString(target.string()));
    script.answerDialog(runTransfer);
    CLoaderDlg main(routines(), LoaderSettings(device));
    main.cmdSave->click();
    ASSERT_EQ(script.asked().size(), 2u);
    const auto& picker = script.asked()[0].file;
    EXPECT_EQ(picker.mode, tav::dialogs::FileMode::Save);
    EXPECT_EQ(picker.fileName, QStringLiteral("Press 7  hall B.lyt"));
    EXPECT_TRUE(picker.confirmOverwrite);
    EXPECT_EQ(readFile(target), bytes);

    // Without a text from the device there is no proposed name; a cancelled picker does nothing.
    controller("[Device]\nType=9\n");
    // This script holds no answer for the picker, which counts as a cancel. The single entry shows
    // that no transfer dialog followed.
    ScriptedDialogs cancelled;
    main.cmdSave->click();
    ASSERT_EQ(cancelled.asked().size(), 1u);
    EXPECT_TRUE(cancelled.asked()[0].file.fileName.isEmpty());
}

TEST_F(LoaderProgram, MainDialogHelpAndOk) {
    ScriptedDialogs script;
    CLoaderDlg main(routines(), LoaderSettings(device));
    // Shown first, because a dialog that was never visible would pass the last check without OK
    // doing anything.
    main.show();
    main.cmdHelp->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("/b stands for \"batch\" mode")));
    main.cmdOk->click();
    EXPECT_FALSE(main.isVisible());
}

// Starts the program as the device starts it: one argument, the device's root as working folder,
// TAVORA_CE_DEVICE naming the device; its exit code, or -1 when it did not end within 20 s.
int runOnDevice(const fs::path& device, const std::string& commandLine) {
    // Copies the environment without an earlier TAVORA_CE_DEVICE. With two entries of that name
    // the child could read the wrong one.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // With start position 0, rfind only tests whether the entry begins with the name. The
        // equals sign keeps variables with a longer name in the list.
        if (std::string(*e).rfind("TAVORA_CE_DEVICE=", 0) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("TAVORA_CE_DEVICE=" + device.string());
    // The pointers are taken only after env is complete, since a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    // posix_spawn finds the end of the list by its null pointer, as it does for argv below.
    envp.push_back(nullptr);
    std::string program = TAV_LYT_LOADER;
    std::string argument = commandLine;
    // The whole command line is one argument, blanks included. The array needs pointers to
    // non-const characters, hence the local string copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    const fs::path cwd = fs::current_path();
    // The child inherits the working folder of this process, so it is changed for the start and
    // put back before the result is looked at. A relative program path would be resolved from the
    // device's folder.
    fs::current_path(device / "Files");
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    fs::current_path(cwd);
    // posix_spawn returns its error number directly and does not report through errno.
    if (spawned != 0) {
        return -2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // With WNOHANG a result of 0 means that the child still runs, so the loop can watch the
    // deadline between the calls.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The child has been killed and collected by now, so no process is left behind.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Exit codes lie between 0 and 255, so the negative results cannot be mistaken for one. Here
    // -3 means that a signal ended the program.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

TEST_F(LoaderProgram, DoesNotStartWithoutTheDevicesLibraryOrARoutine) {
    // A device of its own: the test's device keeps its library loaded under its path.
    const fs::path other = scratch / "CE without library";
    cetest::CeDeviceSpec spec;
    // Leaves ORVHPX.DLL out of the device, so the first bind fails on the library itself and the
    // second, after the copy, on a routine in it.
    spec.orvhpx = false;
    cetest::makeCeDevice(other, spec);
    QString why;
    EXPECT_FALSE(DeviceInterface::bind(other, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("ORVHPX.DLL"))) << why.toStdString();
    // A library without the routines (another device library under that name).
    fs::copy_file(other / "Windows" / "BSSYS.DLL", other / "Windows" / "ORVHPX.DLL");
    EXPECT_FALSE(DeviceInterface::bind(other, &why));
    // The reason names the missing routine and its ordinal, so the message alone tells what the
    // library lacks.
    EXPECT_TRUE(why.contains(QStringLiteral("HpxReadDeviceType"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("ordinal 1"))) << why.toStdString();
}

// The default device of type 9 needs no restart, and with no stored setting the dialog closes
// after a success. A question or a dialog waiting for Close would run into the 20 s limit and give
// -1.
TEST_F(LoaderProgram, StartedOnTheDeviceItDownloadsAndEndsByItself) {
    const std::string bytes = keyConfiguration("from the editor");
    deviceFile("LYT.LYT", bytes);
    EXPECT_EQ(runOnDevice(device, "\\LYT.LYT"), 0);
    EXPECT_EQ(readFile(controllerFile()), bytes);
}

} // namespace
} // namespace loadertest
