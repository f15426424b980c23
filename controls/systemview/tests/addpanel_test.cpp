// Adding display units: placement, resolution, addresses, masks, connectors, key counts and the
// result codes.
#include "systemviewtestsupport.h"

#include "element/helpscale.h"
#include "panelview/ctltavpanelviewer.h"

#include <QSignalSpy>
#include <QStyle>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;

// Runs the add path of the system view on a control of known pixel size and checks where the new
// unit lands and which address, mask, connectors and key counts it gets. The tests hand an Add
// description to the shared helper add(), which returns the control's result code and, when asked,
// the new address; then they read the unit back by its slot number. GoogleTest builds a fresh
// fixture for every test, so slots and addresses start at 1 again. Refused adds are followed by
// checks of the counts, because a failure must leave the control as it was.
class AddPanelTest : public SystemViewTest {
protected:
    void SetUp() override {
        SystemViewTest::SetUp();
        control.resize(1000, 700); // 15000 x 10500 twips
    }
    // The pixel width that makes the room right of the units (control width minus the
    // vertical bar) `twips` wide.
    int widthForRoom(double twips) const {
        // The scroll bar's thickness depends on the active style, so it is asked for instead of
        // assumed. The division drops the fraction of a pixel: 3700 twips give 246 pixels, which
        // leaves a room of 3690 twips and not 3700.
        const int extent = control.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return static_cast<int>(twips / 15) + extent;
    }
    ctlTAVSystemCreator control;
};

TEST_F(AddPanelTest, AutomaticPlacement) {
    // A scroll position other than 0 is set first, so that the check for 0 further down proves
    // that the add itself scrolled back.
    control.setScrollbarPosX(40);
    QSignalSpy files(&control, &ctlTAVSystemCreator::ActualHWCFile);
    std::int32_t address = 0;
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd")), &address), 0);
    ctlTAVPanelViewer* first = control.Unit(1);
    EXPECT_FLOAT_EQ(first->Left(), 240);
    EXPECT_FLOAT_EQ(first->Top(), 120);
    EXPECT_EQ(address, 1);
    EXPECT_EQ(first->PanelNumber(), 1);
    EXPECT_TRUE(first->MasterPanel());
    EXPECT_EQ(control.ScrollbarPosX(), 0);
    EXPECT_TRUE(first->isVisibleTo(&control));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.front().at(0).toString(), sampleTvd("LM45-HH16.tvd"));

    // The next one right of it: R + HOffset, at VOffset.
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd")), &address), 0);
    // The first unit ends at 240 + 3600 = 3840 twips, and the gap of 240 puts the second at 4080.
    // Both bring 18 keys, hence the project total of 36. The zoom is 100, so the unscaled left is
    // the same 4080.
    ctlTAVPanelViewer* second = control.Unit(2);
    EXPECT_FLOAT_EQ(second->Left(), 240 + 3600 + 240);
    EXPECT_FLOAT_EQ(second->Top(), 120);
    EXPECT_EQ(address, 2);
    EXPECT_FALSE(second->MasterPanel());
    EXPECT_EQ(control.Panels(), 2);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 36);
    EXPECT_EQ(second->LeftNotScaled(), 4080);
    EXPECT_EQ(second->WidthNotScaled(), 3600);
    EXPECT_EQ(second->HeigthNotScaled(), 5550);
}

// The unit at pixel 200 ends at 6600 twips, so a place to its right would start at 6840, far
// outside a room of 3000. The search then begins at the origin, where 0 to 2550 is clear of the
// first unit, which starts at 3000.
TEST_F(AddPanelTest, GridFallbackWhenTheRightEdgeIsBeyondTheView) {
    control.resize(widthForRoom(3000), 700);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 200, 0)), 0); // 3000 ... 6600 twips
    // R + HOffset lies beyond the room: the option unit (2550 x 1260) fits at the origin.
    ASSERT_EQ(add(control, Add(sampleTvd("EO-4K-KS.tvd"))), 0);
    EXPECT_FLOAT_EQ(control.Unit(2)->Left(), 0);
    EXPECT_FLOAT_EQ(control.Unit(2)->Top(), 0);
}

// Covers both ends of the grid search: the first free row when nothing fits beside the units, and
// code 5 when no position is left.
TEST_F(AddPanelTest, GridRowsFirstAndNoPlaceGives5) {
    control.resize(widthForRoom(3700), 700);                           // room 3690 twips < R + 240
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 0, 0)), 0); // 3600 x 5550 at the origin
    // Right of the first unit would mean 3840, beyond the room of 3690, so the grid decides. A
    // unit 3600 wide fits only near the left edge and has to go below the first. Its bottom comes
    // to 5700 + 5550 = 11250 twips, more than the 10500 of the view, and the place is still
    // accepted.
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"))), 0);
    // Every left of the rows above 5550 meets the first unit (its edge included).
    EXPECT_FLOAT_EQ(control.Unit(2)->Left(), 0);
    EXPECT_FLOAT_EQ(control.Unit(2)->Top(), 5700);
    control.resize(widthForRoom(600), 40); // no grid position is free any more
    EXPECT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"))), 5);
    EXPECT_EQ(control.Panels(), 2);
    EXPECT_EQ(control.UnitUpperBound(), 2);
}

// An x of -1 asks for the place right of the units and takes it without looking at the room: 3840
// is used although only 3690 twips are visible. The y of 50 is ignored in favour of the usual 120.
// Leaving the position out, as the grid tests do, is what allows the search.
TEST_F(AddPanelTest, OnlyXMinus1PlacesWithoutTheSearch) {
    control.resize(widthForRoom(3700), 700);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 0, 0)), 0);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), -1, 50)), 0);
    EXPECT_FLOAT_EQ(control.Unit(2)->Left(), 3600 + 240);
    EXPECT_FLOAT_EQ(control.Unit(2)->Top(), 120);
}

// Explicit positions are taken as they are, even on top of another unit. At zoom 200 the 30 pixels
// become 30 * 15 = 450 twips on screen and 450 / 2 = 225 unscaled. The zoom passed with the add
// becomes the zoom of the whole control.
TEST_F(AddPanelTest, GivenPositionsArePixelsAtTheZoomWithoutAnOverlapTest) {
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 20, 10)), 0);
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 30, 10).zoomAt(200)), 0);
    ctlTAVPanelViewer* second = control.Unit(2);
    EXPECT_FLOAT_EQ(second->Left(), 450);
    EXPECT_EQ(second->LeftNotScaled(), 225);
    EXPECT_EQ(control.ZoomFactor(), 200);
}

// The first unit sets the display resolution the later ones are measured against. A different one
// gives 7 and a file that states none gives 8, unless the check is switched off for one add or for
// the control.
TEST_F(AddPanelTest, Resolution) {
    const QString noResolution = writeTvd("nores.tvd", "[DESCRIPTION]\n"
                                                       "LONGNAME:No resolution,ORDERNUMBER=\"NR\"\n"
                                                       "[PANEL]\n"
                                                       "BITMAP:none.bmp\n"
                                                       "BMPSIZE:100,80\n"
                                                       "[PANELKEYS]\n"
                                                       "KEY001:10,10\n");
    ASSERT_EQ(add(control, Add(sampleTvd("BS1214-OP20.tvd"), 0, 0)), 0); // 640 x 480
    EXPECT_EQ(control.Unit(1)->DisplayResolutionX(), 640);
    EXPECT_EQ(add(control, Add(sampleTvd("CV4-121-32K.tvd"), 400, 0)), 7); // 800 x 600
    EXPECT_EQ(add(control, Add(noResolution, 400, 0)), 8);
    // Both refused adds must leave the panel count and the key total at what the first unit alone
    // brought.
    EXPECT_EQ(control.Panels(), 1);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 23); // BS1214-OP20's keys
    Add unchecked(sampleTvd("CV4-121-32K.tvd"), 400, 0);
    unchecked.doNotCheckResolution = true;
    EXPECT_EQ(add(control, unchecked), 0);
    EXPECT_EQ(add(control, Add(sampleTvd("EU-16K-L.tvd"), 1000, 0)), 0) << "0 x 0 is never refused";
    // With the check off for the whole control, the file without a resolution is accepted, and its
    // unit reports -1 for both sizes. That keeps "not stated" apart from the 0 x 0 of the unit
    // added before it.
    control.setCheckResolution(false);
    EXPECT_EQ(add(control, Add(noResolution, 0, 400)), 0);
    EXPECT_EQ(control.Unit(4)->DisplayResolutionX(), -1);
    EXPECT_EQ(control.Unit(4)->DisplayResolutionY(), -1);
}

TEST_F(AddPanelTest, MissingFiles) {
    EXPECT_EQ(add(control, Add(sampleTvd("NO-SUCH.tvd"))), 6);
    EXPECT_EQ(add(control, Add(sampleTvd("LM45-HH16.tv?"))), 6) << "a wildcard finds nothing";
    EXPECT_EQ(add(control, Add(sampleTvd(""))), 6) << "a folder is no file";
    // The main file exists here, so the result 10 can only come from the option file. A missing
    // main file gives 6 instead.
    Add option(sampleTvd("CV4-121-32K.tvd"));
    option.deviceType = 3;
    option.extOption = sampleTvd("NO-OPTION.tvd");
    EXPECT_EQ(add(control, option), 10);
    EXPECT_EQ(control.Panels(), 0);
    EXPECT_EQ(control.UnitUpperBound(), 0);
}

// A default mask has every one of the low 16 bits set except the unit's own. With PANELMONITOR the
// own bit is the address minus 1, so address 1 gives 65535 - 1 = 65534. The connector has to be
// set before the add, because the unit takes it over and its mask depends on it.
TEST_F(AddPanelTest, AddressesAndDefaultMasks) {
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 0, 0)), 0);
    EXPECT_EQ(control.Unit(1)->LockGroup(), 65534);
    EXPECT_EQ(control.Unit(1)->LinkConnector(), QStringLiteral("PANELMONITOR"));
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 300, 0)), 0);
    // Raising the second unit from 2 to 3 leaves address 2 unused. The next address is the highest
    // one plus 1, so the third unit gets 4 and its mask lacks bit 3.
    control.Unit(2)->setPanelNumber(3);
    std::int32_t address = 0;
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 600, 0), &address), 0);
    EXPECT_EQ(address, 4) << "a gap is not filled";
    EXPECT_EQ(control.Unit(3)->LockGroup(), 65535 & ~(1 << 3));

    ctlTAVSystemCreator intern;
    intern.setLinkConnector(QStringLiteral("INTERN"));
    ASSERT_EQ(add(intern, Add(sampleTvd("LM45-HH16.tvd"))), 0);
    // On an INTERN channel the cleared bit is 15 whatever the address, which gives 65535 - 32768 =
    // 32767.
    EXPECT_EQ(intern.Unit(1)->LockGroup(), 32767);
    Add given(sampleTvd("LM45-HH16.tvd"), 300, 0);
    given.lockGroup = 12;
    ASSERT_EQ(add(intern, given), 0);
    EXPECT_EQ(intern.Unit(2)->LockGroup(), 12);
}

TEST_F(AddPanelTest, PropertiesFromTheFileAndTheArguments) {
    control.setHPXEnabled(true);
    control.setCheckResolution(false);
    Add a(sampleTvd("CV4-121-32K.tvd"), 0, 0);
    // The connected addresses are stored as given. No units 5 and 7 exist, and connector 3 is
    // filled although the file declares only two connectors.
    a.attached = {5, 0, 7, 0};
    ASSERT_EQ(add(control, a), 0);
    const ctlTAVPanelViewer* unit = control.Unit(1);
    EXPECT_EQ(unit->PanelType(), QStringLiteral("CV4-121-32K"));
    EXPECT_EQ(unit->HWCFileName(), sampleTvd("CV4-121-32K.tvd"));
    EXPECT_TRUE(unit->Deleteable());
    EXPECT_TRUE(unit->HPXEnabled());
    EXPECT_EQ(unit->nExtensionConnectors(), 2);
    EXPECT_EQ(unit->ExtensionConnectorType(1), 2); // RIGHT
    EXPECT_EQ(unit->ExtensionConnectorOffset(1), 150);
    EXPECT_EQ(unit->ExtensionConnectorType(2), 3); // BOTTOM
    EXPECT_EQ(unit->ExtensionConnectorOffset(2), 300);
    EXPECT_EQ(unit->ExtensionConnectorType(3), 0) << "above the declared two: as loaded";
    EXPECT_EQ(unit->ExtensionConnectorOffset(3), 0);
    EXPECT_EQ(unit->ExtensionConnectorConnectedPanel(1), 5);
    EXPECT_EQ(unit->ExtensionConnectorConnectedPanel(3), 7);
    EXPECT_EQ(unit->DisplayResolutionX(), 800);

    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 700, 0)), 0);
    const ctlTAVPanelViewer* plain = control.Unit(2);
    EXPECT_EQ(plain->nExtensionConnectors(), 0);
    // A file without connectors resets all four offsets to -1, unlike the undeclared connector 3
    // above, which stays at 0.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(plain->ExtensionConnectorType(k), 0);
        EXPECT_EQ(plain->ExtensionConnectorOffset(k), -1);
    }
}

// The option's keys are counted together with the main file's, so the unit and the project both
// report 41. The option file stays a property of the one unit and takes no slot of its own.
TEST_F(AddPanelTest, AnExtensionOptionAddsItsKeys) {
    Add a(sampleTvd("CV4-121-32K.tvd"), 0, 0);
    a.deviceType = 3;
    a.extOption = sampleTvd("EO-4K-KS.tvd");
    ASSERT_EQ(add(control, a), 0);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 41);
    EXPECT_EQ(control.Unit(1)->nButtonsOnPanel(), 41);
    EXPECT_EQ(control.Unit(1)->ExtOptHWCFileName(), sampleTvd("EO-4K-KS.tvd"));
    EXPECT_EQ(control.Unit(1)->DeviceType(), 3);
}

// The address is worked out after the keys and the panel have been counted, so a failure there has
// to undo both.
TEST_F(AddPanelTest, AFailureAfterTheCountsChangesNothing) {
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 0, 0)), 0);
    control.Unit(1)->setPanelNumber(2147483647); // the next address would overflow
    control.Unit(1)->setMasterPanel(false);
    QSignalSpy files(&control, &ctlTAVSystemCreator::ActualHWCFile);
    EXPECT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 300, 0)), 4);
    EXPECT_EQ(control.Panels(), 1);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 18);
    EXPECT_EQ(control.UnitUpperBound(), 1);
    // The search finds viewers at any depth, so a half-built unit left behind as a child would
    // raise the number to 3.
    EXPECT_EQ(control.findChildren<ctlTAVPanelViewer*>().size(), 2) << "template and unit 1";
    EXPECT_TRUE(files.isEmpty());
    EXPECT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd"), 300, 0).zoomAt(0)), 4)
        << "a zoom out of range";
    EXPECT_EQ(control.ZoomFactor(), 100);
}

} // namespace
} // namespace tav::systemview::test
