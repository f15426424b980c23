// The download command: one file of several reaches the simulated controller; cancel, failure
// and success as the user sees them; and a program without its device interface library.
#include "support.h"

#include "shellext/downloaddialog.h"
#include "shellext/programs.h"

#include "hpx/orvhpx.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "scopedenv.h"

namespace tav::shellext::test {
namespace {

using tav::dialogs::ScriptedDialogs;

// Gives each test a panel directory of its own, which the simulated controller reads its
// descriptor from and writes its call log and received file to. Tests shape the panel's behaviour
// through describe() before they start a download.
class DownloadTest : public ShellextTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(device()));
        // The directory has to exist before the descriptor is written into it.
        panel_.emplace("TAVORA_PANEL_DEVICE", device());
        describe("");
    }
    QString device() const { return dir.filePath("panel"); }
    // The simulated controller: a panel of type 9 with these extra descriptor lines.
    void describe(const QByteArray& extra) {
        // Writes the complete descriptor, so a later call replaces the behaviour set by an earlier
        // one. The extra lines follow the [Device] section and therefore open a section of their
        // own.
        writeBytes(device() + "/device.ini", "[Device]\nType=9\n" + extra);
    }
    // The streams belong to the fixture, so a context must not outlive the test. Each call returns
    // a fresh value, which lets a test alter one field, such as the library path, without
    // affecting later calls.
    ProgramContext context() {
        ProgramContext c;
        c.programFile = SHELLEXT_LYTMENU;
        c.dataHome = dir.filePath("data");
        c.out = &out;
        c.err = &err;
        c.hpxLibrary = SHELLEXT_HPX;
        c.hpxStandardSearch = false;
        return c;
    }
    // One entry for each logged line; skipping empty parts keeps the final line break from
    // counting as another call.
    QStringList calls() const {
        return QString::fromUtf8(readBytes(device() + "/calls.log"))
            .split('\n', Qt::SkipEmptyParts);
    }

    // Optional because the value depends on the directory that SetUp creates.
    std::optional<tav::testing::ScopedEnv> panel_;
    // Declared before the streams that write into them, so that they are destroyed after them.
    QString outText, errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
};

// Waits (with the event loop running) until `done` holds.
template <typename F> bool waitFor(F done, int ms = 10000) {
    // Returns false on timeout, so callers wrap it in ASSERT_TRUE and do not go on to check a
    // state that was never reached.
    return QTest::qWaitFor(done, ms);
}

// The two files carry different versions, so their bytes differ and the comparison with the
// controller's copy shows which one was sent.
TEST_F(DownloadTest, OnlyTheFirstFileIsDownloadedAndTheDialogStaysOpenWithClose) {
    makeLyt(path("a.lyt"), {"02.01"});
    makeLyt(path("b.lyt"), {"03.01"});
    ScriptedDialogs script;
    // The answer is queued beforehand because lytMenuMain does not return until the dialog is
    // closed.
    script.answerDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<CDownloadDlg&>(d);
        // A failed ASSERT here leaves just this lambda, not the whole test.
        ASSERT_TRUE(waitFor([&] { return dialog.cmdCancel->text() == "Close"; }));
        EXPECT_EQ(dialog.windowTitle(), "Download finished");
        EXPECT_EQ(dialog.progress->value(), 100);
        // Still open until the user closes it.
        QTest::qWait(3 * CDownloadDlg::kTickMs);
        EXPECT_TRUE(dialog.isVisible());
        // The same button serves as Cancel during the transfer and as Close afterwards.
        dialog.cmdCancel->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(lytMenuMain({path("a.lyt"), path("b.lyt")}, context()), 0);
    // Shows that the queued answer was used; otherwise the checks inside it could have been
    // skipped unnoticed.
    EXPECT_TRUE(script.drained());
    EXPECT_EQ(script.asked().size(), 1u); // the dialog, no message
    EXPECT_EQ(readBytes(device() + "/controller.lyt"), readBytes(path("a.lyt")));
    const QStringList log = calls();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("HpxDownloadFileA ")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("a.lyt"));
}

TEST_F(DownloadTest, RunningDialogShowsPercentInTheTitle) {
    // At 100 steps of 20 ms the transfer takes about two seconds, which leaves time to look at the
    // dialog between 20 percent and the end.
    describe("[Behaviour]\nSteps=100\nStepDelayMs=20\n");
    makeLyt(path("a.lyt"));
    // Built directly and shown without blocking, so the test itself can poll the running dialog.
    CDownloadDlg dialog(
        path("a.lyt"),
        [](const char* p, std::uint32_t f, DownloadProgressCallback cb, intptr_t ctx) {
            return HpxDownloadFileA(p, f, cb, ctx);
        },
        Language::English);
    ScriptedDialogs script;
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.progress->value() >= 20; }));
    EXPECT_TRUE(dialog.windowTitle().endsWith("% - Download"))
        << dialog.windowTitle().toStdString();
    EXPECT_EQ(dialog.cmdCancel->text(), "Cancel");
    // Rejecting only asks for the cancel; the dialog may stay visible until the transfer has
    // stopped, hence the wait.
    dialog.reject();
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(DownloadTest, CancelClosesWithoutAMessageAndLeavesTheController) {
    describe("[Behaviour]\nSteps=100\nStepDelayMs=50\n");
    makeLyt(path("a.lyt"));
    ScriptedDialogs script;
    script.answerDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<CDownloadDlg&>(d);
        // Lets at least one tick pass so that the cancel meets a running transfer, which would
        // need about five seconds (100 steps of 50 ms).
        QTest::qWait(CDownloadDlg::kTickMs + 50);
        dialog.cmdCancel->click();
        // Closes only once the worker has returned.
        EXPECT_TRUE(dialog.isVisible() || dialog.workerFinished());
        ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
        EXPECT_TRUE(dialog.workerFinished());
    });
    // 1223 is the Windows code for an operation cancelled by the user, so a caller can tell a
    // cancel from success and from a failed transfer.
    EXPECT_EQ(lytMenuMain({path("a.lyt")}, context()), 1223);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_FALSE(QFile::exists(device() + "/controller.lyt"));
}

struct FailureCase {
    // Labels a failed check and also selects the special case in the loop.
    const char* what;
    QByteArray descriptor;
    const char* message;
};

// Covers a call that fails at once, a transfer that breaks off halfway and a panel without a type.
// In the first case code 6, invalid handle, has to reach the user as "not ready".
TEST_F(DownloadTest, FailureShowsTheTextWithTheSystemsMessage) {
    const std::vector<FailureCase> cases = {
        {"invalid handle shown as device not ready", "[Failures]\nHpxDownloadFileA=6\n",
         "Cannot download file.\nThe device is not ready for use."},
        {"access denied mid-way", "[Failures]\nTransferFailAt=50\nTransferError=5\n",
         "Cannot download file.\nAccess is denied."},
        {"no device", "", "Cannot download file.\nThe device is not connected."},
    };
    makeLyt(path("a.lyt"));
    for (const FailureCase& c : cases) {
        // describe() would add the Type line, and its absence is what makes the panel count as not
        // connected. The string_view compares characters, where a plain comparison would compare
        // pointers.
        if (std::string_view(c.what) == "no device") {
            writeBytes(device() + "/device.ini", "[Device]\n");
        } else {
            describe(c.descriptor);
        }
        // Created anew for each case so that asked() starts empty and the count of two holds every
        // time.
        ScriptedDialogs script;
        script.answerMessage(tav::dialogs::Button::Ok);
        script.answerDialog([](QDialog& d) {
            auto& dialog = dynamic_cast<CDownloadDlg&>(d);
            ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
            EXPECT_EQ(dialog.windowTitle(), "Download aborted");
        });
        EXPECT_NE(lytMenuMain({path("a.lyt")}, context()), 0) << c.what;
        // The dialog is recorded first and the message box second, hence index 1 below.
        ASSERT_EQ(script.asked().size(), 2u) << c.what;
        const auto& box = script.asked()[1];
        EXPECT_EQ(box.title, "LYT Download");
        EXPECT_EQ(box.icon, tav::dialogs::Icon::Critical);
        EXPECT_EQ(box.text, c.message) << c.what;
    }
}

// A download that returns 0 with no error code must not pass for success. The dialog reports code
// 31 instead, whose system text says that an attached device is not functioning.
TEST_F(DownloadTest, FailureWithoutAReasonIsStillAFailure) {
    ScriptedDialogs script;
    CDownloadDlg dialog(
        path("a.lyt"),
        [](const char*, std::uint32_t, DownloadProgressCallback, intptr_t) {
            SetLastError(0);
            return 0;
        },
        Language::German);
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.error(), 31u);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "Download der Datei kann nicht durchgeführt werden.\nEin an das System "
              "angeschlossenes Gerät funktioniert nicht.");
    EXPECT_EQ(dialog.windowTitle(), "Download abgebrochen");
}

TEST_F(DownloadTest, WithoutTheLibraryThereIsNoActionAndNoDownload) {
    ProgramContext c = context();
    c.hpxLibrary = dir.filePath("nowhere/libOrvHpx.so");
    makeLyt(path("a.lyt"));
    ScriptedDialogs script;
    // 126 is the Windows code for a module that was not found. The single recorded item is the
    // message, so no download dialog was opened.
    EXPECT_EQ(lytMenuMain({path("a.lyt")}, c), 126);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "Cannot download file.\nThe specified module could not be found. (libOrvHpx.so)");
    // Registering still succeeds without the library: the application file is written, but the
    // service menu that offers the action is left out. These checks must precede the second
    // registration, which uses the same data directory.
    EXPECT_EQ(lytMenuMain({"--register"}, c), 0);
    EXPECT_TRUE(errText.contains("not registered"));
    EXPECT_TRUE(QFile::exists(applicationFile(c.dataHome, Component::Menu)));
    EXPECT_FALSE(QFile::exists(serviceMenuFile(c.dataHome)));
    // With the library the action is there.
    EXPECT_EQ(lytMenuMain({"--register"}, context()), 0);
    EXPECT_TRUE(QString::fromUtf8(readBytes(serviceMenuFile(c.dataHome)))
                    .contains("\nActions=download;\n"));
}

} // namespace
} // namespace tav::shellext::test
