// Unit records and key records read and written through the system view, the controller panel
// number rule and the display's dots per inch.
#include "systemviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "panelview/ctltavpanelviewer.h"

#include <QSignalSpy>

#include <limits>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Probe = SystemCreatorTestProbe;

// Each test gets its own fixture object, so control starts fresh with one template and no units.
// It is built before the test body runs; a test that must change the zoom parameter or the screen
// dpi before construction therefore builds a local control instead of using this member.
class RecordTest : public SystemViewTest {
protected:
    ctlTAVSystemCreator control;
};

// The record holds the place twice: lngPosX in pixels with the zoom taken out, Left in twips as
// zoomed. At 96 dpi a pixel is 15 twips, so 300 pixels are 4500 twips and 9000 at 200 %. At 120
// dpi it is 12 twips, giving 3600 and 7200. Both cases must come back as 300.
TEST_F(RecordTest, PositionAtZoomAndAt100Percent) {
    // A unit at (300, 150) pixels of the work space, read at 200 %.
    setUserParameter("Zoomfactor", "200");
    struct DpiCase {
        int dpi;
        float left200; // twips at 200 %
        float top200;
    };
    for (const DpiCase& k : {DpiCase{96, 9000, 4500}, DpiCase{120, 7200, 3600}}) {
        // Set ahead of the control and the load, so that both run at this dpi.
        element::OverrideScreenDpi(k.dpi);
        ctlTAVSystemCreator c;
        ASSERT_EQ(c.ZoomFactor(), 200);
        Probe::Load(c, sampleTvd("LM45-HH16.tvd"), k.left200, k.top200);
        const udtTAVPanelViewer_PanelInfo record = c.GetZukPanelViewerInfoByIndex(1);
        EXPECT_EQ(record.lngPosX, 300) << k.dpi;
        EXPECT_EQ(record.lngPosY, 150) << k.dpi;
        EXPECT_FLOAT_EQ(record.Left, k.left200) << k.dpi;
        EXPECT_FLOAT_EQ(record.Top, k.top200) << k.dpi;
        // The width is fixed in twips at 15 for each bitmap pixel, 240 * 15 = 3600, and then
        // divided by the screen's twips per pixel: 240 pixels at 96 dpi, 300 at 120. The 200 %
        // zoom does not enter it.
        EXPECT_EQ(record.lngWidth, 240 * 15 / (1440 / k.dpi)) << k.dpi; // bmpsize 240 x 370
        EXPECT_EQ(record.Index, 1);
    }
}

// A scroll step is 10 twips, so steps 10 and 3 move the unit by 100 and 30: Left goes from 4500 to
// 4400, Top from 2250 to 2220. The record adds the scroll back before it converts to pixels, (4400
// + 100) / 15 = 300; without that a scrolled channel would report other positions than an
// unscrolled one.
TEST_F(RecordTest, ScrollingKeepsThePositionAndMovesTheUnit) {
    auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"), 4500, 2250);
    control.setScrollbarPosX(10);
    control.setScrollbarPosY(3);
    const udtTAVPanelViewer_PanelInfo record = control.GetZukPanelViewerInfoByIndex(1);
    EXPECT_EQ(record.lngPosX, 300);
    EXPECT_EQ(record.lngPosY, 150);
    EXPECT_FLOAT_EQ(record.Left, 4400);
    EXPECT_FLOAT_EQ(record.Top, 2220);
    EXPECT_EQ(unit->LeftNotScaled(), 4400);
    // Going back to step 0 must return the unit to exactly 4500, so scrolling back and forth
    // leaves no drift.
    control.setScrollbarPosX(0);
    EXPECT_FLOAT_EQ(unit->Left(), 4500);
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(1).lngPosX, 300);
}

// A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, 1.5 becomes 2 and 4.5 becomes
// 4. The first and the last value tell this apart from rounding halves up, which would give 3 and
// 5.
TEST_F(RecordTest, HalfPixelsRoundToEven) {
    element::OverrideScreenDpi(120); // 12 twips per pixel
    ctlTAVSystemCreator c;
    auto* unit = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    unit->setLeftNotScaled(30);   // 2.5 pixels
    unit->setTopNotScaled(42);    // 3.5
    unit->setWidthNotScaled(18);  // 1.5
    unit->setHeigthNotScaled(54); // 4.5
    const udtTAVPanelViewer_PanelInfo record = c.GetZukPanelViewerInfoByIndex(1);
    EXPECT_EQ(record.lngPosX, 2);
    EXPECT_EQ(record.lngPosY, 4);
    EXPECT_EQ(record.lngWidth, 2);
    EXPECT_EQ(record.lngHeight, 4);
}

// The values set here differ from one another where fields are easily swapped, such as shift
// registers 5 and 2 or connector offsets 150 and 300. Size, key count and FurtherPanelAllowed are
// not set by the test, so they show what the load left in the unit.
TEST_F(RecordTest, ReadFillsEveryFieldFromTheUnit) {
    auto* unit =
        Probe::Load(control, sampleTvd("CV4-121-32K.tvd"), 0, 0, 3, sampleTvd("EO-4K-KS.tvd"));
    unit->setDisplayResolutionX(800);
    unit->setDisplayResolutionY(600);
    unit->setLegendStrips(QStringLiteral("eo-4k-ks.lgs"));
    // Above the range of a signed 16-bit number; a narrower signed field on the way would give -2
    // instead.
    unit->setLockGroup(65534);
    unit->setPanelType(QStringLiteral("CV4-121-32K"));
    unit->setKeyShiftRegister(5);
    unit->setLedShiftRegister(2);
    unit->setSelectedBaseElementIndex(-1);
    unit->setPanelNumber(1);
    unit->setDeleteable(true);
    unit->setnExtensionConnectors(2);
    unit->setExtensionConnectorType(1, 2);
    unit->setExtensionConnectorOffset(1, 150);
    unit->setExtensionConnectorConnectedPanel(1, 2);
    unit->setExtensionConnectorType(2, 3);
    unit->setExtensionConnectorOffset(2, 300);
    const udtTAVPanelViewer_PanelInfo r = control.GetZukPanelViewerInfoByIndex(1);
    EXPECT_EQ(r.lngWidth, 600);
    EXPECT_EQ(r.lngHeight, 420);
    EXPECT_FLOAT_EQ(r.Width, 9000);
    EXPECT_FLOAT_EQ(r.Height, 6300);
    EXPECT_EQ(r.strHwcFileName, sampleTvd("CV4-121-32K.tvd"));
    EXPECT_EQ(r.strExtOptHwcFileName, sampleTvd("EO-4K-KS.tvd"));
    EXPECT_EQ(r.lngButtons, 41);
    EXPECT_EQ(r.lngKeyShiftRegister, 5);
    EXPECT_EQ(r.lngLedShiftRegister, 2);
    EXPECT_EQ(r.lngSelectedButtonIndex, -1);
    EXPECT_EQ(r.lngVextraPortNumber, 1);
    EXPECT_TRUE(r.bDeleteable);
    EXPECT_TRUE(r.FurtherPanelAllowed);
    EXPECT_EQ(r.ExtConnector1, (udtExtensionConnectorInfo{2, 150, 2}));
    // No connected panel was set for connector 2, so its last member stays 0, and connector 3
    // below reads as a default record.
    EXPECT_EQ(r.ExtConnector2, (udtExtensionConnectorInfo{3, 300, 0}));
    EXPECT_EQ(r.ExtConnector3, (udtExtensionConnectorInfo{}));
    EXPECT_EQ(r.nExtensionConnectors, 2);
    EXPECT_EQ(r.PanelType, QStringLiteral("CV4-121-32K"));
    EXPECT_EQ(r.PanelLockGroup, 65534);
    EXPECT_EQ(r.DeviceType, 3);
    EXPECT_EQ(r.LegendStrips, QStringLiteral("eo-4k-ks.lgs"));
    EXPECT_EQ(r.DisplayResolutionX, 800);
    EXPECT_EQ(r.DisplayResolutionY, 600);
}

// Reading hands out a copy and only a write brings it back to the unit. The write takes the
// address, the lock mask and the connector data with their count; position, size, file, device
// type and the other fields stay as the unit has them.
TEST_F(RecordTest, AWriteTakesOnlyAddressMaskAndConnectors) {
    auto* unit = Probe::Load(control, sampleTvd("CV4-121-32K.tvd"), 1500, 750);
    unit->setPanelNumber(1);
    const udtTAVPanelViewer_PanelInfo before = control.GetZukPanelViewerInfoByIndex(1);
    udtTAVPanelViewer_PanelInfo record = before;
    // A copy changed and not written changes nothing.
    record.lngVextraPortNumber = 7;
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(1), before);

    // These seven values must be dropped by the write. The address 7 set above is still in the
    // record and goes in with it, as do the mask and the connectors set below.
    record.lngPosX = 999;
    record.lngPosY = 999;
    record.strHwcFileName = QStringLiteral("other.tvd");
    record.DeviceType = 2;
    record.bDeleteable = true;
    record.PanelType = QStringLiteral("X");
    record.Left = 1;
    record.PanelLockGroup = 0x7FF0;
    record.ExtConnector1 = {2, 150, 3};
    record.ExtConnector4 = {4, 20, 5};
    record.nExtensionConnectors = 4;
    EXPECT_EQ(control.SetZukPanelViewerInfoByIndex(1, record), 0);

    // Built from the record read before the write, so that comparing whole records also catches a
    // change in a field this test does not name.
    udtTAVPanelViewer_PanelInfo expected = before;
    expected.lngVextraPortNumber = 7;
    expected.PanelLockGroup = 0x7FF0;
    expected.ExtConnector1 = {2, 150, 3};
    expected.ExtConnector4 = {4, 20, 5};
    expected.nExtensionConnectors = 4;
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(1), expected);
    // The new address is in force for lookups at once.
    EXPECT_EQ(control.GetZukPanelViewerInfoByDeviceAddress(7).Index, 1);
}

// A read that finds no unit gives a default record, a write gives 1. The template holds index 0
// and panel number 0, so index 0 and address 0 are the inputs that would reach it if the search
// did not leave it out; the last two checks show that it stays untouched.
TEST_F(RecordTest, UnknownAddressesAndIndexesChangeNothing) {
    auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    unit->setPanelNumber(1);
    ctlTAVPanelViewer* unitTemplate = Probe::Template(control);
    EXPECT_EQ(control.GetZukPanelViewerInfoByDeviceAddress(2), udtTAVPanelViewer_PanelInfo{});
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(0), udtTAVPanelViewer_PanelInfo{});
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(5), udtTAVPanelViewer_PanelInfo{});

    udtTAVPanelViewer_PanelInfo record;
    record.lngVextraPortNumber = 9;
    record.PanelLockGroup = 12;
    const udtTAVPanelViewer_PanelInfo unitBefore = control.GetZukPanelViewerInfoByIndex(1);
    EXPECT_EQ(control.SetZukPanelViewerInfoByDeviceAddress(2, record), 1);
    EXPECT_EQ(control.SetZukPanelViewerInfoByDeviceAddress(0, record), 1);
    EXPECT_EQ(control.SetZukPanelViewerInfoByIndex(0, record), 1);
    EXPECT_EQ(control.SetZukPanelViewerInfoByIndex(2, record), 1);
    EXPECT_EQ(control.GetZukPanelViewerInfoByIndex(1), unitBefore);
    EXPECT_EQ(unitTemplate->PanelNumber(), 0);
    EXPECT_EQ(unitTemplate->LockGroup(), 0);
}

// A lookup by address stops at the first unit in index order, for reading and writing alike.
// SetSelectedDevice differs: with a duplicate address it selects the last one.
TEST_F(RecordTest, TwoUnitsWithOneAddressAreReadAndWrittenAsTheFirst) {
    auto* first = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    auto* second = Probe::Load(control, sampleTvd("LM45-HH16.tvd"), 4500, 0);
    first->setPanelNumber(3);
    second->setPanelNumber(3);
    first->setLockGroup(0x00F0);
    second->setLockGroup(0x000F);
    udtTAVPanelViewer_PanelInfo record = control.GetZukPanelViewerInfoByDeviceAddress(3);
    EXPECT_EQ(record.Index, 1);
    // Mask bits are added to those read, 0x00F0 | 0x0100 = 0x01F0, and the result replaces the
    // unit's mask as a whole.
    record.PanelLockGroup |= 0x0100;
    EXPECT_EQ(control.SetZukPanelViewerInfoByDeviceAddress(3, record), 0);
    EXPECT_EQ(first->LockGroup(), 0x01F0);
    EXPECT_EQ(second->LockGroup(), 0x000F) << "the other unit keeps its own mask";
}

// An empty channel gives a default record. Otherwise the first unit that has a file name counts,
// not simply the unit with index 1.
TEST_F(RecordTest, FirstDeviceInProject) {
    EXPECT_EQ(control.GetZukPanelViewerInfoOfFirstDeviceInProject(), udtTAVPanelViewer_PanelInfo{});
    auto* withoutFile = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    // With its file name gone, unit 1 is passed over and the record comes from unit 2.
    withoutFile->setHWCFileName(QString());
    Probe::Load(control, sampleTvd("BS1214-OP20.tvd"), 4500, 0);
    const udtTAVPanelViewer_PanelInfo record =
        control.GetZukPanelViewerInfoOfFirstDeviceInProject();
    EXPECT_EQ(record.Index, 2);
    EXPECT_EQ(record.strHwcFileName, sampleTvd("BS1214-OP20.tvd"));
}

// The connector name is matched without regard to case and picks the rule. PANELMONITOR and DVI
// give the address less 1 (16 gives 15), CVLINK the address plus 7 (8 gives 15), and HLXLINK the
// address itself. INTERN gives 15 and BSLINK 0 whatever the address. The last two cases would
// leave the 32-bit range, by adding 7 to the maximum and by taking 1 from the minimum, and give
// -1.
TEST_F(RecordTest, ControllerPanelNumbers) {
    const struct {
        const char* connector;
        std::int32_t address;
        std::int32_t number;
    } cases[] = {
        {"PANELMONITOR", 1, 0},
        {"panelmonitor", 16, 15},
        {"CVLINK", 1, 8},
        {"CvLink", 8, 15},
        {"INTERN", 0, 15},
        {"INTERN", -4, 15},
        {"BSLINK", 7, 0},
        {"bslink", -1, 0},
        {"HLXLINK", 3, 3},
        {"DVI", 5, 4},
        {"", 5, 4},
        {"CVLINK", std::numeric_limits<std::int32_t>::max(), -1},
        {"PANELMONITOR", std::numeric_limits<std::int32_t>::min(), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(control.ConvertDeviceAddress2QNTRPanelNumber(QString::fromLatin1(c.connector),
                                                               c.address),
                  c.number)
            << c.connector << ' ' << c.address;
    }
}

// Keys are addressed by the unit's panel number and the key's index. The record is read, changed
// and written back whole, so the fields not touched here return with their old values.
TEST_F(RecordTest, KeyRecordsByAddress) {
    auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    unit->setPanelNumber(2);
    element::udtZukBaseElement_ScanCodeInfo definition = control.GetZukBaseElementInfo(2, 3);
    definition.lngLEDTypeLayer2 = element::CapsLockLed;
    definition.strBaseElementNotes = QStringLiteral("note");
    EXPECT_EQ(control.SetZukBaseElementInfo(2, 3, definition), 0);
    EXPECT_EQ(control.GetZukBaseElementInfo(2, 3).strBaseElementNotes, QStringLiteral("note"));
    EXPECT_EQ(unit->BaseElement(3)->LEDTypeLayer2(), element::CapsLockLed);

    // An unknown address and an unknown key index look the same to a reader: both give a default
    // record without an error code.
    const element::udtZukBaseElement_ScanCodeInfo empty;
    EXPECT_EQ(control.GetZukBaseElementInfo(5, 3), empty);
    EXPECT_EQ(control.GetZukBaseElementInfo(2, 999), empty);
    definition.strBaseElementNotes = QStringLiteral("lost");
    EXPECT_EQ(control.SetZukBaseElementInfo(5, 3, definition), 1);
    // Address 0 with key 0 would name the template's first key. The write must fail, or its note
    // would be found in the template below.
    EXPECT_EQ(control.SetZukBaseElementInfo(0, 0, definition), 1);
    EXPECT_TRUE(Probe::Template(control)->BaseElement(0)->ButtonNotes().isEmpty());
}

// Only a hardware number is passed in, so the control has to find the unit and the key itself. The
// key wanted sits on the second unit loaded, which a search of the first unit alone would miss.
TEST_F(RecordTest, OpenConfigurationFindsTheKeyByItsHardwareNumber) {
    int opened = 0;
    element::ctlTAVBaseElement* openedElement = nullptr;
    element::ElementDialogHooks hooks;
    // Both hooks count into the same variable, so the test holds whichever of the two dialogs the
    // key opens. They refer to locals of this test and may be called only while it runs.
    hooks.ConfigurationDialog = [&](element::ctlTAVBaseElement& e, QWidget*) {
        ++opened;
        openedElement = &e;
        return true;
    };
    hooks.ButtonWizard = [&](element::ctlTAVBaseElement& e, QWidget*, int) {
        ++opened;
        openedElement = &e;
        return true;
    };
    element::SetElementDialogHooks(hooks);
    auto* other = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    other->setPanelNumber(2);
    auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"), 4500, 0);
    unit->setPanelNumber(1);
    const std::int32_t number = unit->BaseElement(4)->HardwareNumberButton();
    control.OpenConfiguration(static_cast<std::int16_t>(number));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedElement, unit->BaseElement(4));
    control.OpenConfiguration(999);
    EXPECT_EQ(opened, 1) << "no key has that number";
}

// The factor is the screen's dpi over 96, so 120 gives 1.25. The control exists before either
// override, which shows that the value is read at each call and not kept from construction.
TEST_F(RecordTest, DisplayDotsPerInch) {
    element::OverrideScreenDpi(120);
    EXPECT_EQ(control.GetFontDPI(), 120);
    EXPECT_DOUBLE_EQ(control.GetFontDPIScaleFactor(), 1.25);
    element::OverrideScreenDpi(96);
    EXPECT_DOUBLE_EQ(control.GetFontDPIScaleFactor(), 1.0);
    auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"));
    EXPECT_DOUBLE_EQ(unit->DPIFontScaleFactor(), 1.0);
}

} // namespace
} // namespace tav::systemview::test
