// Pictures of the properties dialog (one file in English, three files in German), saved for
// review; the Xvfb run saves them with the real X platform.
#include "support.h"

#include "shellext/propertiesdialog.h"
#include "shellext/propertypage.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include "screenshots.h"

namespace tav::shellext::test {
namespace {

using ScreenshotTest = ShellextTest;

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
    dialog.pages()[0]->edtLockTime->setText("750");
    const QSize size = shoot(dialog, "properties-one-file.png");
    EXPECT_GT(size.width(), 300);
    EXPECT_GT(size.height(), 300);
}

TEST_F(ScreenshotTest, PropertiesDialogThreeFilesGerman) {
    QStringList files;
    for (const char* name : {"Halle Süd.lyt", "Linie 2.lyt", "Pressenstraße Nord 14.lyt"}) {
        files << path(QString::fromUtf8(name));
        makeLyt(files.back(), {"01.03", "2023-11-02", "Schichtbetrieb", 4, 1000, 2});
    }
    LytPropertiesDialog dialog(files, Language::German);
    dialog.tabs->setCurrentIndex(1);
    const QSize size = shoot(dialog, "properties-three-files-de.png");
    EXPECT_GT(size.width(), 300);
}

} // namespace
} // namespace tav::shellext::test
