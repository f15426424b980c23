// Pictures of the properties dialog (one file in English, three files in German) and of the
// download dialog (running and finished), saved for review; the Xvfb run saves them with the real
// X platform.
#include "support.h"

#include "shellext/downloaddialog.h"
#include "shellext/propertiesdialog.h"
#include "shellext/propertypage.h"

#include "hpx/orvhpx.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "scopedenv.h"
#include "screenshots.h"

namespace tav::shellext::test {
namespace {

using ScreenshotTest = ShellextTest;

// Shows the window, waits until it is exposed and saves what it draws as a PNG. The checks are
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value, so a
// failed save still returns the picture's size.
QSize shoot(QWidget& window, const QString& name) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    const QPixmap picture = window.grab();
    EXPECT_TRUE(picture.save(folder + u'/' + name, "PNG")) << name.toStdString();
    return picture.size();
}

TEST_F(ScreenshotTest, PropertiesDialogOneFileEnglish) {
    makeLyt(path("Plant 7.lyt"),
            {"02.01", "2024-05-17", "Line 7, press hall\r\nBuilt by the night shift", 16, 500, 1});
    LytPropertiesDialog dialog({path("Plant 7.lyt")}, Language::English);
    // Replaces the stored 500 in the field only, so the picture shows an edit that this test does
    // not apply.
    dialog.pages()[0]->edtLockTime->setText("750");
    const QSize size = shoot(dialog, "properties-one-file.png");
    EXPECT_GT(size.width(), 300);
    EXPECT_GT(size.height(), 300);
}

TEST_F(ScreenshotTest, PropertiesDialogThreeFilesGerman) {
    QStringList files;
    // The names hold ü and ß, so they are decoded explicitly as UTF-8. All three files get
    // identical contents.
    for (const char* name : {"Halle Süd.lyt", "Linie 2.lyt", "Pressenstraße Nord 14.lyt"}) {
        files << path(QString::fromUtf8(name));
        makeLyt(files.back(), {"01.03", "2023-11-02", "Schichtbetrieb", 4, 1000, 2});
    }
    LytPropertiesDialog dialog(files, Language::German);
    // Tab indexes start at 0, so this shows the second tab.
    dialog.tabs->setCurrentIndex(1);
    const QSize size = shoot(dialog, "properties-three-files-de.png");
    EXPECT_GT(size.width(), 300);
}

TEST_F(ScreenshotTest, DownloadDialogRunningAndFinished) {
    const QString device = path("panel");
    ASSERT_TRUE(QDir().mkpath(device));
    writeBytes(device + "/device.ini", "[Device]\nType=9\n[Behaviour]\nSteps=20\nStepDelayMs=60\n");
    // Set before the dialog exists, and kept until the test ends, so that the variable covers the
    // whole download.
    tav::testing::ScopedEnv panel("TAVORA_PANEL_DEVICE", device);
    ASSERT_TRUE(QDir().mkpath(path("Pressenstraße Nord/Linie 7 Bedienpult links")));
    const QString file = path("Pressenstraße Nord/Linie 7 Bedienpult links/Konfiguration 2024.lyt");
    makeLyt(file);
    // Declared before the dialog, so it is destroyed after it and also covers the dialog's
    // destructor.
    tav::dialogs::ScriptedDialogs script; // a failure must not open a real box
    CDownloadDlg dialog(
        file,
        [](const char* p, std::uint32_t f, DownloadProgressCallback cb, intptr_t ctx) {
            return HpxDownloadFileA(p, f, cb, ctx);
        },
        Language::English);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    // qWaitFor keeps processing events while it polls, so the dialog can update. The picture may
    // show more than 40, since only the lower bound is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.progress->value() >= 40; }, 10000));
    EXPECT_TRUE(dialog.grab().save(folder + "/download-running.png", "PNG"));
    // The button's caption serves as the signal that the download has ended, which ties this wait
    // to Language::English above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cmdCancel->text() == "Close"; }, 10000));
    EXPECT_TRUE(dialog.grab().save(folder + "/download-finished.png", "PNG"));
    dialog.cmdCancel->click();
    // Checked after the click, so a box requested while closing would count too.
    EXPECT_TRUE(script.asked().empty());
}

} // namespace
} // namespace tav::shellext::test
