// Pictures of the three wizard pages and of the properties box as the user sees them, saved in
// the build folder for review.
#include "wizardtestsupport.h"

#include "wizard/buttonwizardpage1.h"
#include "wizard/buttonwizardpage2.h"
#include "wizard/buttonwizardpage3.h"
#include "wizard/propertiesbutton.h"

#include "dialogs/restrictedcombobox.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "screenshots.h"

namespace tav::element::test {
namespace {

// Saves what `page` shows; the picture's size for the caller to check.
QSize Shoot(QWidget& page, const QString& name) {
    // Waiting runs the event loop until the window is exposed or the wait times out, so the page
    // is laid out before it is grabbed. A timeout is reported, but the picture is still taken.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    const QPixmap picture = page.grab();
    // A failed save is reported under the picture's name, and the size is returned all the same.
    EXPECT_TRUE(picture.save(folder + u'/' + name, "PNG")) << name.toStdString();
    return picture.size();
}

using ScreenshotTest = WizardTest;

// Takes one element through the wizard and then the properties box. The page actions are queued in
// the order the pages appear and before OpenWizard starts them, and each one takes its picture
// before clicking on.
TEST_F(ScreenshotTest, WizardPagesAndPropertiesBox) {
    ctlTAVBaseElement& element = NewElement(RectLed);
    std::vector<QSize> sizes;
    OnPage<frmButtonWizardPage1>([&](frmButtonWizardPage1& page) {
        page.optKeyType[NormalKey]->click();
        QTest::keyClick(page.txtScanCodes, Qt::Key_Return);
        // These keys go straight to the keyboard hook, not to the text field, and come before the
        // picture so that it can show the captured combination.
        Combination({CtrlLeft, KeyC});
        sizes.push_back(Shoot(page, QStringLiteral("wizard-page1.png")));
        page.cmdForward->click();
    });
    OnPage<frmButtonWizardPage2>([&](frmButtonWizardPage2& page) {
        // The entry is looked up by its caption, since its index depends on the target system;
        // NewElement's default, AllSpecials, has POWERLED=1.
        page.cmbLEDTypes->setCurrentIndex(page.cmbLEDTypes->findText("Power LED"));
        sizes.push_back(Shoot(page, QStringLiteral("wizard-page2.png")));
        page.cmdForward->click();
    });
    OnPage<frmButtonWizardPage3>([&](frmButtonWizardPage3& page) {
        sizes.push_back(Shoot(page, QStringLiteral("wizard-page3.png")));
        page.cmdOK->click();
    });
    OpenWizard(element);
    OnPage<frmPropertiesButton>([&](frmPropertiesButton& box) {
        sizes.push_back(Shoot(box, QStringLiteral("properties-box.png")));
        box.close();
    });
    element.OpenPropertiesDialog();

    // Stops the test unless all four pictures were taken, as the loop below would pass over a
    // shorter list without complaint. The limits are only lower bounds, so fonts and styles may
    // change the exact sizes.
    ASSERT_EQ(sizes.size(), 4u);
    for (const QSize& size : sizes) {
        EXPECT_GT(size.width(), 200);
        EXPECT_GT(size.height(), 100);
    }
}

} // namespace
} // namespace tav::element::test
