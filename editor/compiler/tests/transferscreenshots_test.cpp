// The transfer as the user sees it over the simulated local panel: frmTransfer over the disabled
// main window during the download, then frmTransferComplete offering the restart, whose Reboot
// reaches the restart service. Pictures saved in the build folder for review.
#include "compiler/transferdialogs.h"
#include "compilertestsupport.h"
#include "editordialogs/frmtransfer.h"
#include "editordialogs/frmtransfercomplete.h"
#include "hpx/binding.h"
#include "platform/restart.h"
#include "scopedenv.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "screenshots.h"

namespace tav::compiler::test {
namespace {

namespace fs = std::filesystem;

// A plain main window with an output box, standing in for the editor's.
class MainWindowStandIn : public QMainWindow, public CompilerMainWindow, public CompilerListing {
public:
    // Window() hands out this same object, so code that disables or parents to the main window
    // acts on the widget the pictures are taken of. The fixed start size of 800 by 480 keeps those
    // pictures comparable between runs.
    MainWindowStandIn() {
        setWindowTitle(QStringLiteral("Orvel Tavora - Demo"));
        menuBar()->addMenu(QStringLiteral("&File"));
        menuBar()->addMenu(QStringLiteral("&Project"));
        output = new QPlainTextEdit(this);
        output->setReadOnly(true);
        setCentralWidget(output);
        statusBar()->showMessage(QStringLiteral("Ready"));
        resize(800, 480);
    }
    QWidget* Window() override { return this; }
    // Forwarded to the real widget state, because the test reads isEnabled() to see whether the
    // window is locked during the download and while the completion dialog is open.
    void SetEnabled(bool on) override { setEnabled(on); }
    void SetHourglass(bool) override {}
    std::int32_t SaveProject() override { return 0; }
    void SelectListingTab() override {}
    void SetListingText(const QString& text) override { output->setPlainText(text); }
    QPlainTextEdit* output = nullptr;
};

// The window with the dialog painted where it stands over it, under a plain title bar (the
// test's X server has no window manager to draw one).
QImage Composite(QWidget& main, QWidget& dialog) {
    QImage picture = main.grab().toImage();
    QPainter painter(&picture);
    // Both geometries are in screen coordinates, so their difference is the dialog's place inside
    // the picture. With the window at (50, 40) and the dialog at (200, 150), the dialog is painted
    // at (150, 110) and its title strip covers y 86 to 109.
    const QPoint at = dialog.geometry().topLeft() - main.geometry().topLeft();
    const QRect title(at - QPoint(0, 24), QSize(dialog.width(), 24));
    painter.fillRect(title, QColor(0x3c, 0x5a, 0x82));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter, dialog.windowTitle());
    painter.drawPixmap(at, dialog.grab());
    return picture;
}

void Save(const QImage& picture, const QString& name) {
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    // A failed save is reported with the picture's name but does not stop the test, so the later
    // checks still run.
    EXPECT_TRUE(picture.save(folder + u'/' + name, "PNG")) << name.toStdString();
}

// Takes the picture of the progress dialog half-way through the download.
class PicturedTransferDialogs : public TransferDialogs {
public:
    using TransferDialogs::TransferDialogs;
    void SetTransferProgress(int percent) override {
        // The base class goes first, so the dialog already shows the new percentage when its
        // picture is taken.
        TransferDialogs::SetTransferProgress(percent);
        if (percent == 50 && Transfer() != nullptr) {
            // Lets pending events, such as repaints of the dialog, be handled before it is
            // grabbed.
            QCoreApplication::processEvents();
            // Recorded here because Transfer has finished by the time the test can look; the
            // window's state during the download would be gone by then.
            mainEnabled = main->isEnabled();
            during = Composite(*main, *Transfer());
        }
    }
    // Must be set before the transfer starts, since SetTransferProgress dereferences it at 50
    // percent.
    QMainWindow* main = nullptr;
    QImage during;
    // Starts as true, so the test's EXPECT_FALSE holds only if the window was really found
    // disabled at the half-way point.
    bool mainEnabled = true;
};

TEST(TransferScreenshotTest, LocalDownloadAndCompletionWithReboot) {
    CompilerRun run;
    const fs::path panel = fs::path(run.m_dir.path().toStdString()) / "Panel";
    fs::create_directories(panel);
    // The temporary stream is closed at the end of this statement, so the device description is
    // complete on disk before the library is created.
    std::ofstream(panel / "device.ini") << "[Device]\nType=7\n[Behaviour]\nSteps=10\n";
    tav::testing::ScopedEnv env("TAVORA_PANEL_DEVICE", panel);

    run.SetProject(QStringLiteral("Demo"), QStringLiteral("Tolex 14"), 1);
    auto key = NewKey(element::Rect);
    key.lngButtonHardwareNumber = 1;
    key.strLayer1PressScanCode = Codes({0x16});
    key.strLayer1ReleaseScanCode = Codes({0xF0, 0x16});
    run.project.AddChannel(QStringLiteral("PANELMONITOR")).AddUnit("u.tvd", 0xFFFE).keys = {key};
    run.state.gudtProject.Connection.blnHPXConnection = editor::kTrue;
    run.state.gudtProject.Connection.strHPXSystem = QStringLiteral("Tolex 14");
    // An assertion rather than an expectation: the transfer below has nothing meaningful to send
    // when the build failed.
    ASSERT_EQ(run.Build(editor::kFalse), 0);

    MainWindowStandIn main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    PicturedTransferDialogs dialogs(
        &main, [&main] { return main.SaveProject(); }, run.state);
    dialogs.main = &main;
    hpx::HpxLibrary library(hpx::programLibraryPath());
    clsCompiler compiler(
        {run.project, main, main, run.dialogs, OrvLytBinding::Shared(), run.state, {}});
    clsCompiler::TransferServices services{dialogs, library, {}};
    ASSERT_EQ(compiler.Transfer(services), 0);
    // Null unless a progress of exactly 50 was reported while the progress dialog existed, so this
    // also proves that the download passed through the half-way point.
    ASSERT_FALSE(dialogs.during.isNull());
    EXPECT_FALSE(dialogs.mainEnabled);
    Save(dialogs.during, QStringLiteral("transfer-progress.png"));
    EXPECT_EQ(dialogs.Transfer(), nullptr);

    // The completion dialog is still open after Transfer has returned, so the test can press its
    // buttons itself; the main window stays disabled until OK is clicked.
    editordialogs::frmTransferComplete* complete = dialogs.Complete();
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(complete));
    EXPECT_TRUE(complete->cmdReboot->isVisible());
    EXPECT_FALSE(main.isEnabled());
    Save(Composite(main, *complete), QStringLiteral("transfer-complete-reboot.png"));

    // click() runs the connected slots before it returns, so the request file can be checked right
    // away. Reboot leaves the dialog open, which is why OK is still clicked afterwards.
    complete->cmdReboot->click();
    EXPECT_TRUE(fs::exists(panel / restart::kRequestFile));
    complete->cmdOK->click();
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
} // namespace tav::compiler::test
