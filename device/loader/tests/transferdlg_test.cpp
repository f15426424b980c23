// The transfer dialog over a simulated panel: the restart check, download and upload byte for
// byte, failures and cancelling, the close countdown and its setting, the /c option, the
// remaining-time display and a timer or worker that cannot start.
#include "loadertest.h"

#include "errortext.h"
#include "loaderapp.h"
#include "settings.h"

#include "platform/dialogs.h"
#include "platform/lasterror.h"
#include "remote/deviceregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <system_error>

using namespace tav::loader;
using tav::dialogs::ScriptedDialogs;

namespace loadertest {
namespace {

using TransferDialog = LoaderTest;

// The need for a restart depends on device type and firmware together: types 6 and 7 up to and
// including version 1.21. If either query fails, the answer is no.
TEST_F(TransferDialog, RestartNeededTable) {
    struct Case {
        const char* descriptor;
        bool restart;
    };
    // The part after the point counts as decimal digits, not as a whole number: 1.2 lies below
    // 1.21, while 1.3 lies above it just as 1.30 would.
    const Case cases[] = {
        {"[Device]\nType=6\nFirmware=1.21\n", true},
        {"[Device]\nType=6\nFirmware=1.20\n", true},
        {"[Device]\nType=6\nFirmware=0.99\n", true},
        {"[Device]\nType=7\nFirmware=1.21\n", true},
        {"[Device]\nType=7\nFirmware=1.2\n", true},
        {"[Device]\nType=6\nFirmware=1.22\n", false},
        {"[Device]\nType=6\nFirmware=1.3\n", false},
        {"[Device]\nType=7\nFirmware=10.0\n", false},
        {"[Device]\nType=5\nFirmware=1.00\n", false},
        // The version query fails: the text is missing, or longer than the 10 characters asked.
        {"[Device]\nType=6\n", false},
        {"[Device]\nType=6\nFirmware=1.00 build 17\n", false},
        {"[Device]\nType=6\nFirmware=1.00\n[Failures]\nHpxReadVersionText=31\n", false},
        {"[Device]\nType=6\nFirmware=1.00\n[Failures]\nHpxReadDeviceType=1167\n", false},
    };
    for (const Case& c : cases) {
        // The device is described anew for each case while the bound routines stay the same, so
        // they must read the description at each call.
        controller(c.descriptor);
        EXPECT_EQ(restartNeededAfterDownload(routines()), c.restart) << c.descriptor;
    }
}

// Both dialogs run on a device that needs a restart after a download, so only the direction of the
// transfer makes the difference.
TEST_F(TransferDialog, RestartFlagSetByADownloadOnlyAndShownAsNote) {
    controller("[Device]\nType=6\nFirmware=1.21\n");
    deviceFile("LYT.LYT", keyConfiguration("needs restart"));
    {
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        dialog.m_strPath = QStringLiteral("\\LYT.LYT");
        runToEnd(dialog);
        // The flag is already set when the worker has ended; the note and its icon need the tick
        // that follows.
        EXPECT_EQ(dialog.m_bRestartNeeded, 1u);
        dialog.OnTimer();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download finished"));
        EXPECT_EQ(
            dialog.txtNote->text(),
            QStringLiteral("You must restart the system to take over the new key configuration."));
        EXPECT_TRUE(dialog.icoInformation->isVisible());
    }
    {
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        // The direction is set before the dialog is shown, because showing it starts the worker.
        dialog.m_bDownload = 0;
        dialog.m_strPath = QString::fromStdString((scratch / "up.lyt").string());
        runToEnd(dialog);
        EXPECT_EQ(dialog.m_bRestartNeeded, 0u);
    }
}

TEST_F(TransferDialog, DownloadLeavesTheFileInTheController) {
    const std::string bytes = keyConfiguration("line 7");
    deviceFile("LYT.LYT", bytes);
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    runToEnd(dialog);
    EXPECT_EQ(readFile(controllerFile()), bytes);
    // The dialog noted the start at 1000 when it was shown, so moving the clock by 2 gives the "2
    // sec." below.
    now += 2;
    dialog.OnTimer();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download finished"));
    EXPECT_EQ(dialog.progress->value(), 100);
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog.txtTime->text(), QStringLiteral("Required time: 2 sec."));
    // Type 9 needs no restart, so a success leaves the note empty and all three icons hidden.
    EXPECT_TRUE(dialog.txtNote->text().isEmpty());
    EXPECT_FALSE(dialog.icoInformation->isVisible() || dialog.icoWarning->isVisible() ||
                 dialog.icoError->isVisible());
}

TEST_F(TransferDialog, UploadWritesTheControllersConfiguration) {
    const std::string bytes = keyConfiguration("in the controller");
    cetest::writeText(controllerFile(), bytes);
    const fs::path target = scratch / "saved.lyt";
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_bDownload = 0;
    dialog.m_strPath = QString::fromStdString(target.string());
    // Shown here and not first in runToEnd, because the note for a running upload has to be
    // checked before the outcome replaces it. The timer never fires by itself, so nothing can
    // replace it in between.
    dialog.show();
    EXPECT_EQ(
        dialog.txtNote->text(),
        QStringLiteral("The upload may pause during some Flash memory operations. Please wait!"));
    EXPECT_TRUE(dialog.icoInformation->isVisible());
    // The dialog is already visible, so the second show inside has no effect and only the wait
    // counts.
    runToEnd(dialog);
    dialog.OnTimer();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Upload finished"));
    EXPECT_EQ(readFile(target), bytes);
}

TEST_F(TransferDialog, FailureHalfWayShowsItsTextAndIcon) {
    controller("[Device]\nType=9\n[Failures]\nTransferFailAt=50\nTransferError=23\n");
    const std::string before = keyConfiguration("before");
    // Gives the controller a configuration the failed download could damage; at the end it must
    // still be there byte for byte.
    cetest::writeText(controllerFile(), before);
    deviceFile("LYT.LYT", keyConfiguration("new"));
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    runToEnd(dialog);
    dialog.OnTimer();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download aborted"));
    EXPECT_EQ(dialog.txtNote->text(), ErrorText(23));
    EXPECT_TRUE(dialog.icoError->isVisible());
    EXPECT_FALSE(dialog.icoWarning->isVisible());
    // The test did not move the clock, so the required time is 0. It is shown after a failure as
    // well as after a success.
    EXPECT_EQ(dialog.txtTime->text(), QStringLiteral("Required time: 0 sec."));
    // A failure starts no close countdown, so the timer ends with this tick and the dialog waits
    // for its button.
    EXPECT_FALSE(dialog.timerRunning());
    EXPECT_EQ(readFile(controllerFile()), before);
    // Installed just before the click, so an empty list shows that closing a failed transfer asks
    // nothing.
    ScriptedDialogs script;
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(TransferDialog, FailuresByCodeAndAPathInQuotes) {
    struct Case {
        const char* descriptor;
        const char* path;
        const char* note;
    };
    // The first two cases use a file that exists, so their failure can only come from the device.
    // In the last two the device works and the path is wrong.
    const Case cases[] = {
        // A stop with 1223 shows no note and no icon.
        {"[Device]\nType=9\n[Failures]\nTransferFailAt=0\nTransferError=1223\n", "\\LYT.LYT", ""},
        // A failure the device injects into the routine itself.
        {"[Device]\nType=9\n[Failures]\nHpxDownloadToDevice=31\n", "\\LYT.LYT",
         "A device attached to the system is not functioning."},
        // The quotes are part of the name.
        {"[Device]\nType=9\n", "\"\\LYT.LYT\"", "The system cannot find the file specified."},
        {"[Device]\nType=9\n", "\\NONE.LYT", "The system cannot find the file specified."},
    };
    deviceFile("LYT.LYT", keyConfiguration("x"));
    for (const Case& c : cases) {
        controller(c.descriptor);
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        dialog.m_strPath = QString::fromUtf8(c.path);
        runToEnd(dialog);
        dialog.OnTimer();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download aborted")) << c.path;
        EXPECT_EQ(dialog.txtNote->text().toStdString(), c.note) << c.descriptor;
        // The error icon goes with the note: shown when there is a text, hidden when a stop leaves
        // the note empty.
        EXPECT_EQ(dialog.icoError->isVisible(), *c.note != '\0') << c.descriptor;
    }
}

TEST_F(TransferDialog, CancelWaitsForTheWorkerAndShowsNoNote) {
    // 100 steps of 20 ms make a transfer of at least 2 s, long enough to cancel it in the middle.
    controller("[Device]\nType=9\n[Behaviour]\nSteps=100\nStepDelayMs=20\n");
    const std::string before = keyConfiguration("before");
    cetest::writeText(controllerFile(), before);
    deviceFile("LYT.LYT", keyConfiguration("new"));
    ScriptedDialogs script;
    // Uses the dialog's own clock and timer, as nothing here calls OnTimer: progress and closing
    // must come by themselves.
    CTransferDlg dialog(routines(), LoaderSettings(device));
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    dialog.show();
    // Waits for visible progress, so that Escape meets a running transfer and not one that has yet
    // to begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.progress->value() >= 5; }, 10000));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // The cancel is only a request. The button is locked at once against a second one, and the
    // dialog stays until the worker has ended.
    EXPECT_FALSE(dialog.cmdCancel->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
    EXPECT_TRUE(dialog.finished());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The note for a running download is still there, so the cancel closed the dialog without
    // showing an outcome.
    EXPECT_EQ(dialog.txtNote->text(), QStringLiteral("The download may pause during erase of the "
                                                     "Flash memory. Do NOT switch off the PC!"));
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(readFile(controllerFile()), before);
    // The device's log shows that the routine itself ended with 1223 and was not just left behind
    // by the dialog.
    EXPECT_NE(callLog().find("error 1223"), std::string::npos);
}

TEST_F(TransferDialog, ClosesThreeTicksAfterSuccessUnlessTheBoxIsCleared) {
    deviceFile("LYT.LYT", keyConfiguration("x"));
    {
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        EXPECT_EQ(dialog.m_bCloseAtEnd, 1u); // nothing stored: close
        dialog.m_strPath = QStringLiteral("\\LYT.LYT");
        runToEnd(dialog);
        dialog.OnTimer(); // the finished display
        // The tick that shows the outcome sets the countdown to 3 and does not count itself. The
        // next two bring it to 1 with the dialog still open, and the third closes it.
        EXPECT_EQ(dialog.closeCountdown(), 3);
        dialog.OnTimer();
        dialog.OnTimer();
        EXPECT_TRUE(dialog.isVisible());
        dialog.OnTimer();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.timerRunning());
    }
    {
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        dialog.m_strPath = QStringLiteral("\\LYT.LYT");
        runToEnd(dialog);
        dialog.OnTimer();
        dialog.OnTimer();
        dialog.chkCloseAtEnd->click(); // cleared: the pending close is called off
        EXPECT_EQ(dialog.closeCountdown(), 0);
        // Five ticks are more than a full countdown, so a close that was only delayed would show
        // here.
        for (int i = 0; i < 5; ++i) {
            dialog.OnTimer();
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.timerRunning());
        // The setting is stored by the click on the box, while the dialog is still open, and not
        // when it closes.
        EXPECT_FALSE(LoaderSettings(device).closeAtEnd());
        dialog.cmdCancel->click();
        // The button is the same one that cancels, but after a success it ends the dialog with OK.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        // Stored 0: the next dialog waits for Close.
        CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
        EXPECT_EQ(dialog.m_bCloseAtEnd, 0u);
        dialog.m_strPath = QStringLiteral("\\LYT.LYT");
        runToEnd(dialog);
        EXPECT_FALSE(dialog.chkCloseAtEnd->isChecked());
        dialog.OnTimer();
        // With the box cleared from the start the finished display begins no countdown, and the
        // timer stops with that tick.
        EXPECT_EQ(dialog.closeCountdown(), 0);
        EXPECT_FALSE(dialog.timerRunning());
        dialog.chkCloseAtEnd->click();
        EXPECT_TRUE(LoaderSettings(device).closeAtEnd());
    }
    // Reads the registry from its file, so the check does not depend on anything LoaderSettings
    // may hold in memory. The value must be the 1 from the last click.
    const auto registry = tav::remote::loadRegistry(device / "registry.reg");
    ASSERT_TRUE(registry);
    const auto* value =
        registry->value(tav::remote::RegRoot::CurrentUser, kSettingsKey, kCloseAtEndValue);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, tav::remote::REG_DWORD);
    EXPECT_EQ(value->dword, 1u);
    // The device's other keys stay.
    EXPECT_NE(registry->value(tav::remote::RegRoot::LocalMachine,
                              "System\\StorageManager\\Profiles\\HDProfile", "Folder"),
              nullptr);
}

TEST_F(TransferDialog, WithCancelDisabledNothingCancelsWhileRunning) {
    // 20 steps of 50 ms keep the transfer running for at least 1 s, so that the three attempts
    // below meet it at work.
    controller("[Device]\nType=9\n[Behaviour]\nSteps=20\nStepDelayMs=50\n");
    const std::string bytes = keyConfiguration("x");
    deviceFile("LYT.LYT", bytes);
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    dialog.m_bCancelDisabled = 1;
    // Switches the countdown off for this dialog, so that it stays open for the click on Close at
    // the end.
    dialog.m_bCloseAtEnd = 0;
    dialog.show();
    // With nothing to cancel the button is called Close from the start, and it stays disabled
    // until the outcome is shown.
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("Close"));
    EXPECT_FALSE(dialog.cmdCancel->isEnabled());
    // Escape, closing the window and a direct reject are three ways to the same end, and each must
    // be ignored while the worker runs.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.finished(); }, 10000));
    dialog.OnTimer();
    EXPECT_EQ(readFile(controllerFile()), bytes);
    EXPECT_TRUE(dialog.cmdCancel->isEnabled());
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    // The ignored attempts leave no trace: the transfer succeeded, so the result is OK.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Returns the 0 of a failure but leaves 0 as the last error, so the dialog can tell the failure
// only by the return value.
std::int32_t failsWithoutReason(const char16_t*, HpxProgressCallback, intptr_t) {
    SetLastError(0);
    return 0;
}

TEST_F(TransferDialog, AFailureWithoutReasonIsNeverShownAsFinished) {
    HpxRoutines silent = routines();
    silent.DownloadToDevice = &failsWithoutReason;
    CTransferDlg dialog(silent, LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    runToEnd(dialog);
    dialog.OnTimer();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download aborted"));
    // Error 31 takes the place of the missing reason, so the note has a text and the outcome does
    // not pass for a success.
    EXPECT_EQ(dialog.txtNote->text(), ErrorText(31));
    EXPECT_EQ(dialog.closeCountdown(), 0);
}

TEST_F(TransferDialog, RemainingTimeOnlyAfterTwoSecondsAndTwoDifferingEstimates) {
    HeldDownload::release = false;
    HpxRoutines held = routines();
    held.DownloadToDevice = &HeldDownload::routine;
    CTransferDlg dialog(held, LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    dialog.show();
    // One step of the test: set the clock, report the percent as the routine would, then let the
    // dialog refresh its display. The order matters, since the estimate uses both values at the
    // tick.
    const auto tick = [&](std::int64_t at, std::int32_t percent) {
        now = 1000 + at;
        CTransferDlg::TransferProgress(percent, reinterpret_cast<intptr_t>(&dialog));
        dialog.OnTimer();
        return dialog.txtTime->text().toStdString();
    };
    EXPECT_EQ(tick(0, 10), "");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("10% - Download"));
    EXPECT_EQ(tick(1, 20), "");                       // not more than 1 s
    // 200 / 20 - 2 + 1 = 9. The tick before gave 5, but it came too early to count; otherwise this
    // would be the second estimate and be shown.
    EXPECT_EQ(tick(2, 20), "");                       // first differing estimate (9)
    // 200 / 40 - 2 + 1 = 4 differs from the empty display as well. The two estimates need not
    // agree with each other, and the later one is shown.
    EXPECT_EQ(tick(2, 40), "Remaining time: 4 sec."); // second one: shown
    EXPECT_EQ(tick(3, 40), "Remaining time: 4 sec."); // 5: first
    EXPECT_EQ(tick(3, 40), "Remaining time: 5 sec."); // 5 again, still differing: shown
    EXPECT_EQ(tick(3, 40), "Remaining time: 5 sec."); // same as shown: nothing counts
    EXPECT_EQ(tick(4, 40), "Remaining time: 5 sec."); // 7
    // 7 was the first estimate to differ from the 5 shown, and 13000 / 50 - 130 + 1 = 131 is the
    // second, so it appears as 2 min. 11 sec.
    EXPECT_EQ(tick(130, 50), "Remaining time: 2 min. 11 sec.");
    EXPECT_EQ(dialog.progress->value(), 50);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("50% - Download"));
    HeldDownload::release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.finished(); }, 10000));
    // The routine got the dialog's address as its context, the same value the test has passed to
    // TransferProgress.
    EXPECT_EQ(HeldDownload::context.load(), reinterpret_cast<intptr_t>(&dialog));
    // 3725 is 3600 + 2 * 60 + 5, so that hours, minutes and seconds all appear in the text.
    now = 1000 + 3725;
    dialog.OnTimer();
    EXPECT_EQ(dialog.txtTime->text(), QStringLiteral("Required time: 1 hours 2 min. 5 sec."));
}

TEST_F(TransferDialog, TimerThatCannotStart) {
    ScriptedDialogs script;
    TransferHooks hooks = handDriven();
    // An identifier of 0 means failure, as with Qt's own startTimer; the -1 of handDriven counts
    // as started. The reason is taken from the last error.
    hooks.startTimer = [](QObject&, int) {
        SetLastError(8);
        return 0;
    };
    bool threadStarted = false;
    // Would start a real thread and only notes that it was asked to, so a wrong order shows as a
    // failed check.
    hooks.startThread = [&](std::function<void()> work) {
        threadStarted = true;
        return std::thread(std::move(work));
    };
    CTransferDlg dialog(routines(), LoaderSettings(device), hooks);
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    dialog.show();
    // The timer comes first. Without it nobody would show the progress or the outcome, so the
    // transfer is not begun at all.
    EXPECT_FALSE(threadStarted);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].icon, tav::dialogs::Icon::Critical);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Timer cannot be started.\n") + ErrorText(8));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download aborted"));
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("Close"));
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(TransferDialog, WorkerThatCannotStart) {
    ScriptedDialogs script;
    TransferHooks hooks = handDriven();
    // std::thread reports a failed start by throwing std::system_error, and this does the same.
    // The return type is written out because the body never returns a value.
    hooks.startThread = [](std::function<void()>) -> std::thread {
        throw std::system_error(EAGAIN, std::generic_category());
    };
    CTransferDlg dialog(routines(), LoaderSettings(device), hooks);
    dialog.m_bDownload = 0;
    dialog.m_strPath = QStringLiteral("/nowhere.lyt");
    dialog.show();
    ASSERT_EQ(script.asked().size(), 1u);
    // Unlike the timer's message, this one carries no error text behind it.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Thread cannot be started."));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Upload aborted"));
    // The timer was already running when the thread failed, so it has to be stopped again.
    EXPECT_FALSE(dialog.timerRunning());
    // There is no worker to wait for, so Escape closes the dialog at once.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The routine was never called, not even from the dialog's own thread as a substitute.
    EXPECT_TRUE(callLog().find("HpxUploadFromDevice") == std::string::npos);
}

} // namespace
} // namespace loadertest
