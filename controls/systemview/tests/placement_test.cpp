// Placement geometry: overlap and move checks, dragging, alignment, zoom, zoom to fit, the
// magnifier, shifting every unit, and lock masks.
#include "systemviewtestsupport.h"

#include "panelview/ctltavpanelviewer.h"

#include <QSignalSpy>
#include <QStyle>
#include <QTest>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;

// Fixture with one system view of known visible size. Units are put at exact twip positions by
// unitAt, linked by attach and selected by select; the tests then name them by the address they
// got in the order of adding, from 1 upwards.
class PlacementTest : public SystemViewTest {
protected:
    void SetUp() override {
        SystemViewTest::SetUp();
        // The scroll bar extent depends on the platform style, so it is read at run time and added
        // on both sides; the visible size then does not change with the style. At 15 twips a pixel
        // 9000 x 6000 twips are 600 x 400 pixels.
        const int extent = control.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // A visible work space of 9000 x 6000 twips.
        control.resize(604 + extent, 404 + extent);
        control.setCheckResolution(false);
    }
    // A unit at (left, top) twips with the given size (twips), its 100 % values in step.
    ctlTAVPanelViewer* unitAt(float left, float top, float width, float height,
                              std::int32_t deviceType = 1) {
        // Add takes pixels, so 3000 twips go in as 200. The division drops a remainder, which does
        // no harm because Move below sets the exact twips.
        Add a(sampleTvd(deviceType == 2 ? "EU-16K-L.tvd" : "LM45-HH16.tvd"),
              static_cast<std::int32_t>(left / 15), static_cast<std::int32_t>(top / 15));
        a.deviceType = deviceType;
        EXPECT_EQ(add(control, a), 0);
        ctlTAVPanelViewer* unit = control.Unit(control.UnitUpperBound());
        // Replaces the size the unit got when it was added by the one the test asks for. Move
        // makes no overlap check here, so tests can also build overlapping layouts.
        unit->Move(left, top, width, height);
        // Zooming starts from the values at 100 %, so they have to match the position just set, or
        // the next zoom would lay the unit out somewhere else. At zoom 150 a left of 3600 is kept
        // as 2400.
        unit->setLeftNotScaled(static_cast<std::int32_t>(left * 100 / control.ZoomFactor()));
        unit->setTopNotScaled(static_cast<std::int32_t>(top * 100 / control.ZoomFactor()));
        unit->setWidthNotScaled(static_cast<std::int32_t>(width * 100 / control.ZoomFactor()));
        unit->setHeigthNotScaled(static_cast<std::int32_t>(height * 100 / control.ZoomFactor()));
        return unit;
    }
    // Attaches `ext` at connector `k` of `main` and `main` at connector 1 of `ext`.
    static void attach(ctlTAVPanelViewer& main, int k, ctlTAVPanelViewer& ext) {
        // The link is kept on both sides and by address, not by pointer, so both units need their
        // final address before this call.
        main.setExtensionConnectorConnectedPanel(k, ext.PanelNumber());
        ext.setExtensionConnectorConnectedPanel(1, main.PanelNumber());
    }
    // Adds to the selection and clears nothing: units selected earlier in a test stay selected
    // until it calls setFocusVisible(false) on them.
    static void select(std::initializer_list<ctlTAVPanelViewer*> units) {
        for (ctlTAVPanelViewer* u : units) {
            u->setFocusVisible(true);
        }
    }
    ctlTAVSystemCreator control;
};

TEST_F(PlacementTest, OverlapTest) {
    unitAt(3000, 1400, 3000, 200); // a horizontal bar
    // The bar covers 3000 to 6000 across and 1400 to 1600 down, and its edges belong to it: a left
    // of 6000 overlaps, 6001 does not. The rectangle left of it ends at 2000 + 985 = 2985, and
    // only the tolerance of 15 brings it to the edge at 3000.
    const struct {
        const char* name;
        std::int32_t left, top, width, height, tolerance;
        bool overlaps;
    } cases[] = {
        {"shares the left edge", 6000, 1400, 100, 100, 0, true},
        {"one twip right of it", 6001, 1400, 100, 100, 0, false},
        {"shares the top edge from above", 3100, 1300, 100, 100, 0, true},
        {"left of it", 2000, 1400, 985, 100, 0, false},
        {"tolerance moves the left 15 right", 2000, 1400, 985, 100, 15, true},
        // 200 x 3000 across the bar, its middle below the bar: no edge middle or corner of
        // either lies in the other.
        {"a vertical bar crossing off its middle", 3400, 200, 200, 3000, 0, true},
        {"inside", 3100, 1450, 10, 10, 0, true},
        {"around it", 0, 0, 9000, 6000, 0, true},
    };
    for (const auto& c : cases) {
        // With -1 no unit counts as the moving one, so the bar itself is tested.
        EXPECT_EQ(control.IsAPanelInThisPosition(-1, c.left, c.top, c.width, c.height, c.tolerance),
                  c.overlaps)
            << c.name;
    }
}

TEST_F(PlacementTest, TheMovingGroupIsExcluded) {
    ctlTAVPanelViewer* main = unitAt(0, 0, 3000, 3000);
    ctlTAVPanelViewer* ext = unitAt(3000, 0, 1000, 3000, 2);
    ctlTAVPanelViewer* other = unitAt(6000, 0, 1000, 1000);
    attach(*main, 1, *ext);
    // The rectangle runs from 100 to 3900 and so lies over both main (0 to 3000) and ext (3000 to
    // 4000). Either address leaves out the whole group; with -1 the same rectangle is taken.
    EXPECT_FALSE(control.IsAPanelInThisPosition(2, 100, 100, 3800, 100, 0))
        << "the extension unit's group is its main panel and the units attached to it";
    EXPECT_FALSE(control.IsAPanelInThisPosition(1, 100, 100, 3800, 100, 0));
    EXPECT_TRUE(control.IsAPanelInThisPosition(-1, 100, 100, 3800, 100, 0));
    // 100 + 6000 = 6100 reaches past the left edge of the third unit at 6000, which is not in the
    // group.
    EXPECT_TRUE(control.IsAPanelInThisPosition(2, 100, 100, 6000, 100, 0)) << "the other unit";
    (void)other;
}

TEST_F(PlacementTest, MoveCheck) {
    ctlTAVPanelViewer* main = unitAt(0, 0, 2000, 2000);
    ctlTAVPanelViewer* ext = unitAt(2000, 0, 1000, 2000, 2);
    unitAt(6000, 0, 1000, 1000);
    attach(*main, 3, *ext);
    EXPECT_EQ(control.CheckNewPositionOfAllPanels(1, 1000, 3000), 0);
    EXPECT_EQ(control.CheckNewPositionOfAllPanels(1, -1, 0), 1) << "left of the work space";
    // Main would span 3500 to 5500 and stay clear of the unit at 6000, but ext would follow to
    // 5500 to 6500 and hit it. The result tells which unit is in the way: 1 for main itself, 4 for
    // the one at connector 3.
    EXPECT_EQ(control.CheckNewPositionOfAllPanels(1, 3500, 0), 4) << "the unit at connector 3";
    // Main would now span 4500 to 6500 and hit the unit itself. Ext, at 6500 to 7500, would hit it
    // too, but main's result is the one returned.
    EXPECT_EQ(control.CheckNewPositionOfAllPanels(1, 4500, 0), 1);
    EXPECT_EQ(control.CheckNewPositionOfAllPanels(9, 0, 0), 1) << "no unit has the address";
}

TEST_F(PlacementTest, DraggingMovesTheGroupOverFreeSpaceOnly) {
    ctlTAVPanelViewer* main = unitAt(0, 0, 2000, 2000);
    ctlTAVPanelViewer* ext = unitAt(2000, 0, 1000, 2000, 2);
    ctlTAVPanelViewer* other = unitAt(0, 4000, 1000, 1000);
    attach(*main, 1, *ext);

    // Only the distance from the press counts. Pressed at (100, 100) and released at (3100, 1100),
    // the group moves by (3000, 1000), so ext goes from 2000 to 5000. The move to 600 in between
    // adds nothing to that.
    emit main->PanelSelected(100, 100);
    EXPECT_FALSE(main->FocusVisible());
    emit main->PanelMoved(600, 100);
    emit main->PanelMoved(3100, 1100);
    emit main->PanelDeSelected(3100, 1100);
    EXPECT_FLOAT_EQ(main->Left(), 3000);
    EXPECT_FLOAT_EQ(main->Top(), 1000);
    EXPECT_FLOAT_EQ(ext->Left(), 5000);
    EXPECT_FLOAT_EQ(ext->Top(), 1000);
    // The values at 100 % must follow the drag for both units, or the next zoom would put them
    // back at their old places.
    EXPECT_EQ(main->LeftNotScaled(), 3000);
    EXPECT_EQ(ext->TopNotScaled(), 1000);
    EXPECT_TRUE(main->FocusVisible());

    // Onto the other unit: nothing moves.
    emit main->PanelSelected(0, 0);
    // The offset would put main at (0, 4000), right on the other unit. Ext would land on free
    // space at (2000, 4000), yet it stays as well, because the group moves as a whole or not at
    // all.
    emit main->PanelDeSelected(-3000, 3000);
    EXPECT_FLOAT_EQ(main->Left(), 3000);
    EXPECT_FLOAT_EQ(ext->Left(), 5000);
    EXPECT_FLOAT_EQ(other->Top(), 4000);

    // Past the work space's left edge: the offset stops at the edge.
    emit main->PanelSelected(0, 0);
    // Main stands at 3000, so the offset is cut from -5000 to -3000 and applied to both units; ext
    // keeps its distance of 2000 to main.
    emit main->PanelDeSelected(-5000, 0);
    EXPECT_FLOAT_EQ(main->Left(), 0);
    EXPECT_FLOAT_EQ(ext->Left(), 2000);
}

TEST_F(PlacementTest, TheDragFrameTakesInTheGroupAndFollowsThePointer) {
    // A child widget counts as visible only while its parent is shown, so without this the check
    // of the frame below would fail.
    control.show();
    ctlTAVPanelViewer* main = unitAt(1500, 1500, 1500, 1500);
    ctlTAVPanelViewer* ext = unitAt(3000, 750, 750, 3000, 2);
    attach(*main, 1, *ext);
    QWidget* frame = nullptr;
    // The frame is found by its traits: a hidden direct child whose class is exactly QWidget,
    // which leaves out units and other subclasses. A second hidden plain QWidget in the view would
    // make this search ambiguous, as the last match wins.
    for (QWidget* child : control.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->metaObject() == &QWidget::staticMetaObject && child->isHidden()) {
            frame = child;
        }
    }
    ASSERT_NE(frame, nullptr);
    emit main->PanelSelected(0, 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(control.cursor().shape(), Qt::SizeAllCursor);
    // In pixels the box around both units is 1500 / 15 = 100 and 750 / 15 = 50 for the corner,
    // 2250 / 15 = 150 and 3000 / 15 = 200 for the size.
    EXPECT_EQ(frame->geometry(), QRect(100, 50, 150, 200)) << "1500..3750 x 750..3750 twips";
    emit main->PanelMoved(300, -150);
    // 300 twips are 20 pixels and -150 are -10, so only the corner moves and the size stays.
    EXPECT_EQ(frame->geometry(), QRect(120, 40, 150, 200));
    emit main->PanelDeSelected(300, -150);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(control.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FLOAT_EQ(main->Left(), 1800);
    EXPECT_FLOAT_EQ(ext->Top(), 600);
}

TEST_F(PlacementTest, NoDragFromAnExtensionUnitOrWithPositionsLocked) {
    ctlTAVPanelViewer* main = unitAt(0, 0, 2000, 2000);
    ctlTAVPanelViewer* ext = unitAt(2000, 0, 1000, 2000, 2);
    attach(*main, 1, *ext);
    emit ext->PanelSelected(0, 0);
    emit ext->PanelDeSelected(3000, 3000);
    EXPECT_FLOAT_EQ(ext->Left(), 2000);
    EXPECT_TRUE(ext->FocusVisible()) << "the release selects it all the same";

    // The target is free and inside the work space, with main at 3000 to 5000 and ext at 5000 to
    // 6000, so nothing but the lock keeps main at the origin.
    control.setPositionLocked(true);
    emit main->PanelSelected(0, 0);
    emit main->PanelDeSelected(3000, 3000);
    EXPECT_FLOAT_EQ(main->Left(), 0);
    EXPECT_FLOAT_EQ(main->Top(), 0);
}

TEST_F(PlacementTest, AlignmentResults) {
    ctlTAVPanelViewer* a = unitAt(0, 300, 1500, 1000);
    ctlTAVPanelViewer* b = unitAt(3000, 900, 1500, 2000);
    ctlTAVPanelViewer* c = unitAt(6000, 0, 1000, 1000);
    ctlTAVPanelViewer* ext = unitAt(0, 4000, 1000, 1000, 2);
    // The results seen in this test are 3 for a single selected unit, 2 for more than two, 5 when
    // an extension unit is among them and 0 when the alignment was done.
    select({a});
    EXPECT_EQ(control.AlignTop(), 3);
    select({b, c});
    EXPECT_EQ(control.AlignBottom(), 2);
    c->setFocusVisible(false);
    // Units a and b are still selected, so there are three here as well, but the result is 5 for
    // the extension unit.
    select({ext});
    EXPECT_EQ(control.AlignJoin(), 5);
    ext->setFocusVisible(false);

    EXPECT_EQ(control.AlignTop(), 0);
    EXPECT_FLOAT_EQ(a->Top(), 300);
    EXPECT_FLOAT_EQ(b->Top(), 300);
    EXPECT_EQ(b->TopNotScaled(), 300);
    // The bottom of b lies at 300 + 2000 = 2300, lower than that of a at 1300. So a, which is 1000
    // high, moves down to 2300 - 1000 = 1300.
    EXPECT_EQ(control.AlignBottom(), 0);
    EXPECT_FLOAT_EQ(a->Top(), 1300);
    EXPECT_FLOAT_EQ(b->Top(), 300);
    EXPECT_EQ(control.AlignJoin(), 0);
    // The right edge of a is at 1500. As units sharing an edge count as overlapping, b stops one
    // twip beyond it.
    EXPECT_FLOAT_EQ(b->Left(), 1501) << "moved by -1499";
    EXPECT_FLOAT_EQ(a->Left(), 0);
}

TEST_F(PlacementTest, AlignRefusesAnOverlap) {
    ctlTAVPanelViewer* a = unitAt(0, 0, 1500, 1000);
    ctlTAVPanelViewer* b = unitAt(3000, 3000, 1500, 1000);
    unitAt(3000, 500, 1500, 1000); // in b's way up
    select({a, b});
    // Aligned with a, b would cover 0 to 1000 from the top and run into the unit that starts at
    // 500. The refusal has to leave b where it was.
    EXPECT_EQ(control.AlignTop(), 4);
    EXPECT_FLOAT_EQ(b->Top(), 3000);
}

TEST_F(PlacementTest, ZoomFitAll) {
    ASSERT_DOUBLE_EQ(SystemCreatorTestProbe::VisibleWidth(control), 9000);
    unitAt(0, 0, 3600, 5550);
    ctlTAVPanelViewer* right = unitAt(2400, 0, 3600, 5550); // the units span 6000 twips
    QSignalSpy zoomed(&control, &ctlTAVSystemCreator::ZoomLevelChanged);
    // The visible width is 9000 twips and the span 6000, so the zoom is 9000 / 6000 * 100 = 150,
    // and the right unit goes to 2400 * 1.5 = 3600.
    control.ZoomFitAll(FitAllWidth);
    EXPECT_EQ(control.ZoomFactor(), 150);
    ASSERT_EQ(zoomed.size(), 1);
    EXPECT_EQ(zoomed.front().at(0).toInt(), 150);
    EXPECT_FLOAT_EQ(right->Left(), 3600);

    // Only the value at 100 % is changed, which shows that the span is taken from these values and
    // not from the current position. 9000 / 100000 would be zoom 9, which is raised to the lowest
    // zoom, 10.
    right->setLeftNotScaled(96400); // a span of 100 000 twips
    control.ZoomFitAll(FitAllWidth);
    EXPECT_EQ(control.ZoomFactor(), 10);
    control.ZoomFitAll(static_cast<enumZoomFitAllTypes>(7));
    EXPECT_EQ(control.ZoomFactor(), 10);
    EXPECT_EQ(zoomed.size(), 3) << "raised for any value";
}

TEST_F(PlacementTest, ZoomFitAllWithoutUnitsDoesNothing) {
    QSignalSpy zoomed(&control, &ctlTAVSystemCreator::ZoomLevelChanged);
    // Without units there is no span to divide by, so the zoom stays and no event is raised.
    control.ZoomFitAll(FitAllAll);
    EXPECT_EQ(control.ZoomFactor(), 100);
    EXPECT_TRUE(zoomed.isEmpty());
}

TEST_F(PlacementTest, ZoomFitAllMovesTheUnitsToTheOrigin) {
    ctlTAVPanelViewer* a = unitAt(1500, 750, 3000, 3000);
    ctlTAVPanelViewer* b = unitAt(4500, 1500, 3000, 3000);
    // The smaller of the two zooms has to win: at 160 the box would be 6000 * 1.6 = 9600 twips
    // wide and no longer fit into 9000.
    control.ZoomFitAll(FitAllAll);
    // Box 6000 x 3750 at 100 %: width zoom 150, height zoom 160.
    EXPECT_EQ(control.ZoomFactor(), 150);
    // The corner of the box, (1500, 750), is taken off every unit, so b goes from (4500, 1500) to
    // (3000, 750) at 100 %, and 750 * 1.5 = 1125 is its top on the screen.
    EXPECT_EQ(a->LeftNotScaled(), 0);
    EXPECT_EQ(a->TopNotScaled(), 0);
    EXPECT_EQ(b->LeftNotScaled(), 3000);
    EXPECT_FLOAT_EQ(b->Top(), 1125);
}

TEST_F(PlacementTest, ZoomRelaysOutEveryUnitFromItsValuesAt100) {
    ctlTAVPanelViewer* unit = unitAt(1500, 600, 3600, 5550);
    control.Zoom(50);
    EXPECT_EQ(control.ZoomFactor(), 50);
    EXPECT_FLOAT_EQ(unit->Left(), 750);
    EXPECT_FLOAT_EQ(unit->Top(), 300);
    EXPECT_FLOAT_EQ(unit->Width(), 1800);
    control.Zoom(0);
    control.Zoom(210);
    EXPECT_EQ(control.ZoomFactor(), 50) << "out of range changes nothing";
    // Each zoom works from the values at 100 % and not from the last layout, so the way over 50
    // and back ends at the starting position.
    control.Zoom(100);
    EXPECT_FLOAT_EQ(unit->Left(), 1500);
    EXPECT_FLOAT_EQ(unit->Width(), 3600);
}

TEST_F(PlacementTest, ZoomHoldingBackItsWindowLeavesTheViewDrawing) {
    QWidget window;
    control.setParent(&window);
    control.Zoom(50, &window);
    // In Qt a widget whose updates are off switches off its children too, so the window and the
    // view are checked separately.
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_TRUE(control.updatesEnabled()) << "the view stays switched off after the zoom";
    // A QWidget deletes its children when it is destroyed. The view is a member of the fixture, so
    // it must leave the window before the window goes out of scope.
    control.setParent(nullptr);
}

TEST_F(PlacementTest, MagnifierZoomsInOnTheClickedPoint) {
    control.show();
    ctlTAVPanelViewer* unit = unitAt(4500, 0, 3600, 5550);
    QSignalSpy zoomed(&control, &ctlTAVSystemCreator::ZoomLevelChanged);
    QSignalSpy ended(&control, &ctlTAVSystemCreator::MagnifierModeDeActivated);
    // A refused start returns 1 and must leave the mode off.
    EXPECT_EQ(control.ActivateMagnifier(0), 1);
    EXPECT_FALSE(control.MagnifierActive());
    ASSERT_EQ(control.ActivateMagnifier(100), 0);
    EXPECT_TRUE(control.MagnifierActive());
    // A disabled widget does not handle the mouse, so while the magnifier waits a unit cannot take
    // the click for itself. Ending the mode enables the units again.
    EXPECT_FALSE(unit->isEnabled());
    // A release at (4500, 3000) twips: zoom 200, and the point in the middle of the view:
    // h = round(4500 - 9000/2/200*100 - 10/2/200*100) = round(2247.5) = 2248 -> position 225,
    // v = round(1497.5) = 1498 -> position 150.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(control.ZoomFactor(), 200);
    // A scroll step is 10 twips, so position 225 reads as 2250.
    EXPECT_EQ(control.ScrollbarPosX(), 2250);
    EXPECT_EQ(control.ScrollbarPosY(), 1500);
    ASSERT_EQ(zoomed.size(), 1);
    EXPECT_EQ(zoomed.front().at(0).toInt(), 200);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(control.MagnifierActive());
    EXPECT_TRUE(unit->isEnabled());
    // Scrolling is part of the values at 100 %: 4500 - 2250 = 2250, and at zoom 200 this brings
    // the unit back to 4500.
    EXPECT_EQ(unit->LeftNotScaled(), 2250);
    EXPECT_FLOAT_EQ(unit->Left(), 4500);

    control.ActivateMagnifier(200);
    // A cancel still ends the mode and raises its event, so the second count goes to 2, while the
    // zoom event stays at one.
    EXPECT_EQ(control.DeActivateMagnifier(true, 0, 0), 0);
    EXPECT_EQ(control.ZoomFactor(), 200) << "a cancel zooms nothing";
    EXPECT_EQ(zoomed.size(), 1);
    EXPECT_EQ(ended.size(), 2);
}

TEST_F(PlacementTest, MoveAllPanelsMovesAlongXByItsFirstArgument) {
    ctlTAVPanelViewer* a = unitAt(0, 0, 1000, 1000);
    ctlTAVPanelViewer* b = unitAt(3000, 1500, 1000, 1000);
    EXPECT_EQ(control.MoveAllPanels(600, 0), 0);
    EXPECT_FLOAT_EQ(a->Left(), 600);
    EXPECT_FLOAT_EQ(a->Top(), 0);
    EXPECT_FLOAT_EQ(b->Left(), 3600);
    // The value at 100 % has to move along, or the next zoom would bring b back to 3000.
    EXPECT_EQ(b->LeftNotScaled(), 3600);
    control.MoveAllPanels(0, 300);
    EXPECT_FLOAT_EQ(b->Top(), 1800);
}

// --- Lock masks ------------------------------------------------------------------------------

TEST_F(PlacementTest, ClearingALockBit) {
    // Clearing bit 0 of 65535 leaves 65534. Bits 0 to 31 can be cleared, the sign bit included,
    // which turns -1 into 0x7FFFFFFF. A bit number outside them returns the mask unchanged, as C++
    // does not define a shift by such a count.
    const struct {
        std::int32_t mask, bit, result;
    } cases[] = {
        {65535, 0, 65534},    {65535, 15, 32767}, {-1, 30, static_cast<std::int32_t>(0xBFFFFFFF)},
        {-1, 31, 0x7FFFFFFF}, {12, 32, 12},       {12, -1, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(ctlTAVSystemCreator::ClearLockBit(c.mask, c.bit), c.result) << c.bit;
    }
}

// One kind of link connector with the masks expected on a main panel and on its extension unit.
struct LockCase {
    const char* connector;
    std::int32_t mainMask;
    std::int32_t extMask;
};

TEST_F(PlacementTest, LockMasksOfAMainPanelAndItsExtensionUnit) {
    // Both units lose the same two bits: 65532 is 65535 without bits 0 and 1, 64767 is 65535
    // without bits 8 and 9. The link connector decides which pair it is.
    for (const LockCase& k :
         {LockCase{"PANELMONITOR", 65532, 65532}, LockCase{"CVLINK", 64767, 64767}}) {
        ctlTAVSystemCreator c;
        c.setLinkConnector(QString::fromLatin1(k.connector));
        Add main(sampleTvd("CV4-121-32K.tvd"), 0, 0);
        // Names address 2 before that unit exists. The unit added next gets this address and
        // points back to 1.
        main.attached = {2, 0, 0, 0};
        ASSERT_EQ(add(c, main), 0);
        Add ext(sampleTvd("EU-16K-L.tvd"), 600, 0);
        ext.deviceType = 2;
        ext.attached = {1, 0, 0, 0};
        ASSERT_EQ(add(c, ext), 0);
        // The main panel comes first, because an extension unit takes its mask from the main panel
        // it is attached to.
        EXPECT_EQ(c.UpdatePanelLockGroup_MainPanel(1), 0);
        EXPECT_EQ(c.UpdatePanelLockGroup_ExtensionUnit(2), 0);
        EXPECT_EQ(c.Unit(1)->LockGroup(), k.mainMask) << k.connector;
        EXPECT_EQ(c.Unit(2)->LockGroup(), k.extMask) << k.connector;
        EXPECT_EQ(c.UpdatePanelLockGroup_ExtensionUnit(1), 3) << "a main panel";
        EXPECT_EQ(c.Unit(1)->LockGroup(), k.mainMask);
    }
}

TEST_F(PlacementTest, ExtensionUnitsAsStandAloneUnitsKeepTheirMask) {
    setUserOption("TreatExtUnitAsStandaloneDevice", "1");
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    ASSERT_EQ(add(control, Add(sampleTvd("CV4-121-32K.tvd"), 0, 0)), 0);
    Add ext(sampleTvd("EU-16K-L.tvd"), 600, 0);
    ext.deviceType = 2;
    ext.attached = {1, 0, 0, 0};
    ASSERT_EQ(add(control, ext), 0);
    // The 2 reports that nothing was done. 65533 lacks only bit 1, the unit's own bit at address
    // 2; the main panel's bit 0, which would otherwise be cleared too, is still set.
    EXPECT_EQ(control.UpdatePanelLockGroup_ExtensionUnit(2), 2);
    EXPECT_EQ(control.Unit(2)->LockGroup(), 65533);
}

TEST_F(PlacementTest, AnExtensionUnitTakesTheMaskAtItsHighestConnector) {
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    ASSERT_EQ(add(control, Add(sampleTvd("CV4-121-32K.tvd"), 0, 0)), 0); // 1
    Add second(sampleTvd("CV4-121-32K.tvd"), 0, 300);
    second.lockGroup = 0x0F0F;
    ASSERT_EQ(add(control, second), 0); // 2, controller number 1
    Add ext(sampleTvd("EU-16K-L.tvd"), 600, 0);
    ext.deviceType = 2;
    // Connector 1 leads to the first main panel and connector 3 to the second, so the mask has to
    // come from the second.
    ext.attached = {1, 0, 2, 0};
    ASSERT_EQ(add(control, ext), 0);
    EXPECT_EQ(control.UpdatePanelLockGroup_ExtensionUnit(3), 0);
    // 0x0F0F without bit 1, the controller number of the second main panel, is 0x0F0D.
    EXPECT_EQ(control.Unit(3)->LockGroup(), 0x0F0D);
    Add loose(sampleTvd("EU-16K-L.tvd"), 800, 0);
    loose.deviceType = 2;
    ASSERT_EQ(add(control, loose), 0);
    EXPECT_EQ(control.UpdatePanelLockGroup_ExtensionUnit(4), 1) << "attached to nothing";
    // The loose unit has address 4 and so controller number 3. Its mask still lacks just its own
    // bit.
    EXPECT_EQ(control.Unit(4)->LockGroup(), 65535 & ~(1 << 3));
}

} // namespace
} // namespace tav::systemview::test
