// Pictures of the loader's dialogs for review: the main dialog, a download running with its
// remaining time, a download finished with the restart note, and a failed one; the Xvfb run
// saves them with the real X platform.
#include "loadertest.h"

#include "loaderdlg.h"

#include "platform/dialogs.h"

#include <QLabel>
#include <QPixmap>

#include "screenshots.h"

using namespace tav::loader;

namespace loadertest {
namespace {

using LoaderScreenshot = LoaderTest;

void shoot(QWidget& window, const QString& name) {
    window.show();
    // Grabbing before the window is exposed could give an unfinished picture. A failure here
    // leaves only shoot; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Handles events for a moment longer, so that pending layout and paint work is done before the
    // grab.
    QTest::qWait(50);
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    const QPixmap picture = window.grab();
    EXPECT_TRUE(picture.save(folder + u'/' + name, "PNG")) << name.toStdString();
    // A window that collapsed or was never laid out would still save as a file; its width gives it
    // away.
    EXPECT_GT(picture.width(), 250);
}

TEST_F(LoaderScreenshot, MainDialog) {
    CLoaderDlg dialog(routines(), LoaderSettings(device));
    shoot(dialog, "loader-main.png");
}

TEST_F(LoaderScreenshot, DownloadRunning) {
    // The flag is static and stays true after a test that released it, and then the routine would
    // return at once.
    HeldDownload::release = false;
    // A copy, so that only this dialog gets the held download and the fixture's table stays as
    // bound.
    HpxRoutines held = routines();
    held.DownloadToDevice = &HeldDownload::routine;
    CTransferDlg dialog(held, LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\Storage Card\\Projects\\Press line 7\\LYT.LYT");
    dialog.show();
    // The clock starts at 1000. The estimates are 200 / 20 - 2 + 1 = 9, then 300 / 30 - 3 + 1 = 8
    // and 400 / 40 - 4 + 1 = 7. The second differing one is shown, and 7 is again only the first
    // to differ, so the text stays at 8.
    for (const auto& [at, percent] : {std::pair{2, 20}, {3, 30}, {4, 40}}) {
        now = 1000 + at;
        CTransferDlg::TransferProgress(percent, reinterpret_cast<intptr_t>(&dialog));
        dialog.OnTimer();
    }
    shoot(dialog, "loader-download-running.png");
    EXPECT_EQ(dialog.txtTime->text(), QStringLiteral("Remaining time: 8 sec."));
    // The routine waits for nothing but this flag, and the dialog waits for its worker when it is
    // destroyed, so without the release the test would hang.
    HeldDownload::release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.finished(); }, 10000));
}

TEST_F(LoaderScreenshot, DownloadFinishedWithRestartNote) {
    controller("[Device]\nType=6\nFirmware=1.21\n");
    deviceFile("LYT.LYT", keyConfiguration("x"));
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    runToEnd(dialog);
    now += 5;
    // The worker's end alone changes nothing on the display; this tick shows the outcome. Only one
    // is given, as three more would close the dialog before the picture.
    dialog.OnTimer();
    shoot(dialog, "loader-download-finished.png");
}

TEST_F(LoaderScreenshot, DownloadFailed) {
    // The device itself breaks off at 50 percent with error 23, so the picture shows the same
    // failure on every run.
    controller("[Device]\nType=9\n[Failures]\nTransferFailAt=50\nTransferError=23\n");
    deviceFile("LYT.LYT", keyConfiguration("x"));
    CTransferDlg dialog(routines(), LoaderSettings(device), handDriven());
    dialog.m_strPath = QStringLiteral("\\LYT.LYT");
    runToEnd(dialog);
    now += 1;
    dialog.OnTimer();
    shoot(dialog, "loader-download-failed.png");
}

} // namespace
} // namespace loadertest
