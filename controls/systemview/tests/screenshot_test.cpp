// What the engineer sees of a channel: three display units side by side, the first with an
// extension unit attached at its right connector and selected (frame and connector images).
#include "systemviewtestsupport.h"

#include "panelview/ctltavpanelviewer.h"
#include "screenshots.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;

class SystemViewScreenshot : public SystemViewTest {};

TEST_F(SystemViewScreenshot, ChannelWithThreeUnits) {
    ctlTAVSystemCreator control;
    control.resize(1180, 540);
    control.setCheckResolution(false);
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));

    // The main panel, its extension unit at the right connector (offset 150 on both), then a
    // hand-held unit with the automatic gap.
    Add main(sampleTvd("CV4-121-32K.tvd"), 16, 8);
    main.attached = {2, 0, 0, 0};
    ASSERT_EQ(add(control, main), 0);
    Add ext(sampleTvd("EU-16K-L.tvd"), 16 + 600, 8);
    ext.deviceType = 2;
    ext.attached = {1, 0, 0, 0};
    ASSERT_EQ(add(control, ext), 0);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 16 + 600 + 136 + 32, 8)), 0);
    ASSERT_EQ(control.UpdatePanelLockGroup_MainPanel(1), 0);
    ASSERT_EQ(control.UpdatePanelLockGroup_ExtensionUnit(2), 0);
    ctlTAVPanelViewer* selected = control.Unit(1);
    selected->setSelectedBaseElementIndex(-1);
    ASSERT_EQ(control.SetSelectedDevice(1), 0);
    ASSERT_TRUE(selected->FocusVisible());
    QTest::qWait(50);

    const QPixmap shot = control.grab();
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/systemview-channel.png"), "PNG"));

    // The units are drawn where the records put them and the work space around them keeps its
    // colour (0x808080 from the installation's settings).
    const QImage image = shot.toImage();
    EXPECT_EQ(image.pixelColor(1100, 500), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(image.pixelColor(16 + 300, 8 + 210), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(image.pixelColor(16 + 600 + 68, 8 + 300), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(3).lngPosX, 16 + 600 + 136 + 32);
}

TEST_F(SystemViewScreenshot, KeypadPortView) {
    // The keypad-port view in device interface mode after the user clicked the main panel, which
    // numbered its extension unit too, then the hand-held unit (which allows no unit after it):
    // every unit shows its number and controller panel number, the extension unit in grey.
    ctlTAVSystemCreator control;
    control.resize(1180, 540);
    control.setCheckResolution(false);
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    control.setHPXEnabled(true);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    Add main(sampleTvd("CV4-121-32K.tvd"), 16, 8);
    main.attached = {2, 0, 0, 0};
    ASSERT_EQ(add(control, main), 0);
    Add ext(sampleTvd("EU-16K-L.tvd"), 16 + 600, 8);
    ext.deviceType = 2;
    ext.attached = {1, 0, 0, 0};
    ASSERT_EQ(add(control, ext), 0);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 16 + 600 + 136 + 32, 8)), 0);
    control.setShowVextraPort(true);
    ctlTAVPanelViewer* handHeld = control.Unit(3);
    emit control.Unit(1)->PanelClicked(1, 1);
    emit handHeld->PanelClicked(1, handHeld->PanelNumber());
    QTest::qWait(50);
    EXPECT_EQ(control.Unit(1)->Badge().Text, QStringLiteral("1 (0)"));
    EXPECT_EQ(control.Unit(2)->Badge().Text, QStringLiteral("2 (1)"));
    EXPECT_EQ(handHeld->Badge().Text, QStringLiteral("3 (2)"));
    EXPECT_EQ(control.Unit(1)->ExtensionConnectorConnectedPanel(1), 2);
    EXPECT_EQ(control.Unit(2)->ExtensionConnectorConnectedPanel(1), 1);

    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    ASSERT_TRUE(
        control.grab().save(folder + QStringLiteral("/systemview-keypad-ports.png"), "PNG"));
}

} // namespace
} // namespace tav::systemview::test
