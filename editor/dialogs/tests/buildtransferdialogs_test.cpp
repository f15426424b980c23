// The build and transfer dialogs: what each shows on load, what its buttons do to the globals
// and to the main window.
#include "editordialogs/builddialogs.h"
#include "editordialogs/frmbuild.h"
#include "editordialogs/frmbuildready.h"
#include "editordialogs/frmtargetsystemconnectedsystem.h"
#include "editordialogs/frmtransfer.h"
#include "editordialogs/frmtransfercomplete.h"

#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav::editordialogs::test {
namespace {

using editor::kFalse;
using editor::kTrue;

// Expected texts come from the language table by number, so the tests do not depend on the wording
// of the language in use.
QString Text(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

class DialogTest : public ::testing::Test {
protected:
    // The owner is shown first because the dialogs are placed and made visible over it. Each test
    // gets a new fixture, so flags left in state do not reach the next one.
    DialogTest() {
        main.resize(800, 500);
        main.show();
    }
    editor::EditorState state;
    QMainWindow main;
};

TEST_F(DialogTest, BuildCancelCanBePressedOnceAndStaysUsableOverTheDisabledMainWindow) {
    BuildDialogs dialogs(&main, {}, state);
    dialogs.ShowBuild();
    // Disabled by hand, as a build would do it. Qt does not pass the disabled state on to child
    // windows, so Cancel has to stay clickable.
    main.setEnabled(false);
    frmBuild* build = dialogs.Build();
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->isVisible());
    EXPECT_EQ(build->windowTitle(), Text(5500));
    EXPECT_EQ(build->labRunning->text(), Text(5505));
    EXPECT_EQ(build->cmdCancel->text(), Text(101));
    EXPECT_TRUE(build->cmdCancel->isEnabled());
    dialogs.SetBuildProgressMaximum(1024);
    // A plain QProgressBar ignores a value above its maximum and would keep the old one. The
    // result of 1024 shows that 2000 is cut down before it gets there.
    dialogs.SetBuildProgressValue(2000);
    EXPECT_EQ(build->prbProgressBar->value(), 1024);

    build->cmdCancel->click();
    EXPECT_EQ(state.gblnCancelBuild, kTrue);
    EXPECT_FALSE(build->cmdCancel->isEnabled());
    // Cleared so that the second click would be noticed if it set the flag again.
    state.gblnCancelBuild = kFalse;
    build->cmdCancel->click(); // a disabled button does nothing
    EXPECT_EQ(state.gblnCancelBuild, kFalse);
    EXPECT_FALSE(main.isEnabled());
    // After unloading, Build() must give null, which callers can use to tell whether the dialog is
    // up.
    dialogs.UnloadBuild();
    EXPECT_EQ(dialogs.Build(), nullptr);
}

TEST_F(DialogTest, BuildReadyShowsWarningsOrSuccess) {
    for (const std::int32_t warnings : {0, 3}) {
        SCOPED_TRACE(warnings);
        BuildDialogs dialogs(
            &main, [] {}, state);
        main.setEnabled(false);
        dialogs.ShowBuildReady(warnings);
        // QPointer turns null when the dialog is destroyed, so the test can ask about it
        // afterwards without touching freed memory.
        QPointer<frmBuildReady> ready = dialogs.Ready();
        ASSERT_TRUE(ready);
        EXPECT_EQ(ready->m_Warnings, warnings);
        EXPECT_EQ(ready->labSentence1->text(), Text(warnings != 0 ? 10794 : 5506));
        EXPECT_EQ(ready->labSentence2->text(), Text(warnings != 0 ? 10795 : 5507));
        // isVisibleTo asks whether the picture would show inside the dialog, whatever the state of
        // the windows above it. Exactly one of the two pictures shows: the error one for 3
        // warnings, the ready one for 0.
        EXPECT_EQ(ready->imgBuildError->isVisibleTo(ready), warnings != 0);
        EXPECT_EQ(ready->imgBuildReady->isVisibleTo(ready), warnings == 0);
        EXPECT_EQ(ready->imgBuildError->y(), 16);
        EXPECT_EQ(ready->imgBuildReady->y(), 14);
        EXPECT_EQ(ready->imgBuildError->x(), 0);
        ready->cmdOK->click();
        EXPECT_TRUE(main.isEnabled());
        // A deleteLater takes effect only when the event loop handles it, and no loop runs here.
        // Sending the deferred deletes by hand lets the next check see the dialog gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ready) << "closed and deleted";
    }
}

TEST_F(DialogTest, BuildReadyOffersTransferForAnyDetectedTarget) {
    // The three low bits stand for the three connection flags, so 0 to 7 covers each combination.
    // For example 5 sets CE and local without HPX, and only 0 leaves the transfer button disabled.
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(flags);
        auto& connection = state.gudtProject.Connection;
        connection.blnCEConnection = editor::toFlag(flags & 1);
        connection.blnHPXConnection = editor::toFlag(flags & 2);
        connection.blnLocalSystem = editor::toFlag(flags & 4);
        int transfers = 0;
        main.setEnabled(false);
        // Created with new and never deleted here, because the dialog deletes itself after
        // closing. An object on the stack would be destroyed twice.
        auto* ready = new frmBuildReady(
            &main, [&] { ++transfers; }, state);
        QPointer<frmBuildReady> alive = ready;
        ready->ShowOverOwner();
        EXPECT_EQ(ready->cmdTransfer->isEnabled(), flags != 0);
        // Clicked for 0 as well: a disabled button ignores the click, so the counter stays at 0.
        ready->cmdTransfer->click();
        EXPECT_EQ(transfers, flags != 0 ? 1 : 0);
        if (flags != 0) {
            // The transfer enables the main window when it ends, not the ready dialog.
            EXPECT_FALSE(main.isEnabled());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(alive);
        } else {
            // With no target the transfer click closes nothing, so OK has to close the dialog
            // before the next round.
            ready->cmdOK->click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogTest, BuildReadyWithoutATransferToRunOffersNone) {
    // The connection is present, so the empty transfer function is the one reason left for the
    // button to be disabled.
    state.gudtProject.Connection.blnHPXConnection = kTrue;
    auto* ready = new frmBuildReady(&main, {}, state);
    ready->ShowOverOwner();
    EXPECT_FALSE(ready->cmdTransfer->isEnabled());
    ready->cmdOK->click();
}

TEST_F(DialogTest, TransferCancelStopsTheDownloadButLeavesTheMainWindowToTheTransfer) {
    // This dialog lives on the stack, unlike the ready and complete dialogs, and Cancel must leave
    // it open. It only raises the flag and disables itself; the running transfer decides when to
    // end.
    frmTransfer transfer(&main, state);
    transfer.ShowOverOwner();
    main.setEnabled(false);
    EXPECT_EQ(transfer.windowTitle(), Text(5501));
    EXPECT_EQ(transfer.labRunning->text(), Text(5512));
    EXPECT_EQ(transfer.prbProgressBar->maximum(), 100);
    transfer.cmdCancel->click();
    EXPECT_EQ(state.gblnCancelTransfer, kTrue);
    EXPECT_FALSE(transfer.cmdCancel->isEnabled());
    EXPECT_TRUE(transfer.isVisible());
    EXPECT_FALSE(main.isEnabled());
}

TEST_F(DialogTest, TransferCompleteOffersRestartOnlyAfterSuccessWhereTheTargetAsks) {
    // Only result 1 counts as success. The top of the status text depends on the case: 8 when the
    // restart message needs room below it, 33 for success alone and 23 for a failure. Results 2
    // and 0 are both failures, and neither offers a restart even on the target that asks for one.
    const struct {
        std::int32_t result;
        const char* target; // RebootAfterDownload: Tolex 14 1, VD30 Box PC 0
        int statusText;
        int statusTop;
        bool restart;
    } cases[] = {
        {1, "Tolex 14", 5513, 8, true},
        {1, "VD30 Box PC", 5513, 33, false},
        {2, "Tolex 14", 5533, 23, false},
        {0, "Tolex 14", 5533, 23, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + " " + c.target);
        state.glngTransferResult = c.result;
        state.gudtProject.Settings.strTargetSystem = QString::fromLatin1(c.target);
        main.setEnabled(false);
        // The first function saves the project and the second restarts; here both are harmless
        // because the restart button is not pressed.
        auto* complete = new frmTransferComplete(
            &main, [] { return 0; }, state, [] { return false; });
        complete->ShowOverOwner();
        EXPECT_EQ(complete->windowTitle(), Text(5501));
        EXPECT_EQ(complete->labStatusMessage->text(), Text(c.statusText));
        EXPECT_EQ(complete->labStatusMessage->y(), c.statusTop);
        EXPECT_TRUE(complete->labStatusMessage->isVisibleTo(complete));
        EXPECT_EQ(complete->cmdReboot->isVisibleTo(complete), c.restart);
        EXPECT_EQ(complete->labRebootMessage->isVisibleTo(complete), c.restart);
        // The restart texts are checked only where those controls are shown.
        if (c.restart) {
            EXPECT_EQ(complete->labRebootMessage->text(), Text(5514));
            EXPECT_EQ(complete->cmdReboot->text(), Text(10832));
        }
        EXPECT_TRUE(complete->cmdOK->isEnabled());
        complete->cmdOK->click();
        EXPECT_TRUE(main.isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogTest, RestartFollowsOnlyASuccessfulSave) {
    state.glngTransferResult = 1;
    state.gudtProject.Settings.strTargetSystem = QStringLiteral("Tolex 14");
    // The save function returns 0 for success, so the round with 1 is the failed save and must not
    // restart, while the round with 0 restarts once.
    for (const std::int32_t saved : {1, 0}) {
        SCOPED_TRACE(saved);
        int saves = 0;
        int restarts = 0;
        auto* complete = new frmTransferComplete(
            &main,
            [&] {
                ++saves;
                return saved;
            },
            state,
            [&] {
                ++restarts;
                return false; // refused: nothing more happens
            });
        QPointer<frmTransferComplete> alive = complete;
        complete->ShowOverOwner();
        complete->cmdReboot->click();
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(restarts, saved == 0 ? 1 : 0);
        // The dialog stays open in both rounds, after a failed save as well as after a refused
        // restart, so the user can still leave with OK.
        EXPECT_TRUE(alive && alive->isVisible());
        complete->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogTest, ConnectedSystemQuestionAbortsByDefault) {
    const struct {
        const char* name;
        std::function<void(frmTargetSystemConnectedSystem&)> answer;
        bool goOn;
    } cases[] = {
        {"OK with the default", [](auto& d) { d.cmdOK->click(); }, false},
        {"OK with go on",
         [](auto& d) {
             d.optErrorHandling[1]->click();
             d.cmdOK->click();
         },
         true},
        {"Cancel after choosing go on",
         [](auto& d) {
             // Choosing to go on must have no effect until OK confirms it, so Cancel still gives
             // false.
             d.optErrorHandling[1]->click();
             d.cmdCancel->click();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to true beforehand so that the check inside the dialog can see Load clear it.
        // Otherwise an answer from an earlier transfer could count for this one.
        state.gblnContinueTransfer = kTrue;
        dialogs::ScriptedDialogs script;
        // Ask blocks until the dialog closes, so the answer is registered before the call and runs
        // while the dialog is open.
        script.answerDialog([&](QDialog& dialog) {
            // The cast to a reference throws if some other dialog appears, which fails the test
            // instead of pressing buttons on the wrong one.
            auto& question = dynamic_cast<frmTargetSystemConnectedSystem&>(dialog);
            EXPECT_EQ(state.gblnContinueTransfer, kFalse) << "cleared on load";
            EXPECT_TRUE(question.optErrorHandling[0]->isChecked());
            c.answer(question);
        });
        EXPECT_EQ(frmTargetSystemConnectedSystem::Ask(state), c.goOn);
        EXPECT_EQ(state.gblnContinueTransfer, editor::toFlag(c.goOn));
        // Shows that the scripted answer was used, so the result did not come from skipping the
        // question.
        EXPECT_TRUE(script.drained());
    }
}

TEST_F(DialogTest, ConnectedSystemQuestionNamesBothSystems) {
    // The first two rows fix the order of precedence for the connected system: the HPX name wins
    // over the CE name, and the local name wins over the HPX name. The project side comes from the
    // target system setting alone.
    const struct {
        const char *local, *hpx, *ce, *target;
        QString connected, project;
    } cases[] = {
        {"", "Tolex 14", "Lumo 45 Handheld", "VD30 Box PC", "Tolex 14", "VD30 Box PC"},
        {"Local", "Tolex 14", "", "VD30 Box PC", "Local", "VD30 Box PC"},
        {"", "", "Lumo 45 Handheld", "", "Lumo 45 Handheld", Text(5499)},
        {"", "", "", "Tolex 14", Text(5499), "Tolex 14"},
    };
    for (const auto& c : cases) {
        auto& connection = state.gudtProject.Connection;
        connection.strLocalSystem = QString::fromLatin1(c.local);
        connection.strHPXSystem = QString::fromLatin1(c.hpx);
        connection.strCESystem = QString::fromLatin1(c.ce);
        state.gudtProject.Settings.strTargetSystem = QString::fromLatin1(c.target);
        frmTargetSystemConnectedSystem question(state);
        // Load fills the labels without showing the dialog, so no scripted answer is needed here.
        question.Load();
        EXPECT_EQ(question.labConnectedSystem->text(), c.connected);
        EXPECT_EQ(question.labTargetSystem->text(), c.project);
        EXPECT_EQ(question.windowTitle(), Text(5522));
        EXPECT_EQ(question.fraErrorHandling->title(), Text(5527));
    }
}

} // namespace
} // namespace tav::editordialogs::test
