// Where the units stand: groups, the overlap and move checks, moving, dragging, alignment, zoom,
// zoom to fit, the magnifier and shifting every unit. Positions are twips at the current zoom
// relative to the visible origin; the ...NotScaled values follow every move at 100 %.
#include "systemview/ctltavsystemcreator.h"

#include "support.h"

#include "element/helpscale.h"
#include "panelview/ctltavpanelviewer.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::systemview {

using detail::RoundTwips;
using panelview::ctlTAVPanelViewer;

namespace {

// Both ends belong to the range. Zoom and ActivateMagnifier let no other value into m_Zoom, and as
// MoveUnit divides by it, zero must stay out.
bool ZoomInRange(std::int32_t zoom) {
    return zoom >= 10 && zoom <= 200;
}

// The magnifier pointer: a lens with a plus, hot spot in the lens's middle.
QCursor MagnifierCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The lens is drawn twice, first in wide white and then in narrow black, so that a white rim
    // keeps it visible on dark ground.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QPointF(12, 12), 8, 8);
    painter.drawLine(QPointF(18, 18), QPointF(28, 28));
    painter.drawLine(QPointF(8, 12), QPointF(16, 12));
    painter.drawLine(QPointF(12, 8), QPointF(12, 16));
    // The painter has to let go of the pixmap before the cursor is made from it.
    painter.end();
    return QCursor(picture, 12, 12);
}

} // namespace

// --- Groups ----------------------------------------------------------------------------------

std::vector<int> ctlTAVSystemCreator::AttachedIndexes(const ctlTAVPanelViewer& unit) const {
    // Address 0 means a free connector, and an address without a loaded unit is skipped. Each
    // index returned thus belongs to a unit found just now, which is why callers use Unit(index)
    // without a null check. The unit itself is not added.
    std::vector<int> attached;
    for (int k = 1; k <= 4; ++k) {
        const std::int32_t address = unit.ExtensionConnectorConnectedPanel(k);
        if (address == 0) {
            continue;
        }
        if (const ctlTAVPanelViewer* other = FirstUnitWithAddress(address)) {
            attached.push_back(IndexOf(other));
        }
    }
    return attached;
}

// Gives the unit, its main panel and the units attached to that. An index may occur more than
// once: for a main panel 0 with an extension unit 3 the result is 0, 0, 3. That does no harm in
// the membership test it is used for, but it should not be walked to move units.
std::vector<int> ctlTAVSystemCreator::GroupOf(int index) const {
    const ctlTAVPanelViewer* unit = Unit(index);
    if (unit == nullptr) {
        return {};
    }
    const ctlTAVPanelViewer* main = unit;
    if (unit->DeviceType() == 2) {
        // An extension unit names its main panel in a connector. The highest connector in use
        // decides, as in the lock masks. If that address has no unit, main becomes null and the
        // group is the unit alone.
        for (int k = 4; k >= 1; --k) {
            const std::int32_t address = unit->ExtensionConnectorConnectedPanel(k);
            if (address != 0) {
                main = FirstUnitWithAddress(address);
                break;
            }
        }
    }
    std::vector<int> group{index};
    if (main != nullptr) {
        group.push_back(IndexOf(main));
        for (int attached : AttachedIndexes(*main)) {
            group.push_back(attached);
        }
    }
    return group;
}

// --- Overlap and move checks -----------------------------------------------------------------

bool ctlTAVSystemCreator::IsAPanelInThisPosition(std::int32_t ExcludedPanelIndex, std::int32_t Left,
                                                 std::int32_t Top, std::int32_t Width,
                                                 std::int32_t Height,
                                                 std::int32_t Tolerance) const {
    const float x1 = static_cast<float>(Left) + static_cast<float>(Tolerance);
    const float y1 = static_cast<float>(Top) + static_cast<float>(Tolerance);
    const float x2 = x1 + static_cast<float>(Width);
    const float y2 = y1 + static_cast<float>(Height) - static_cast<float>(Tolerance);
    // The whole group is left out, since its members move together and must not block each other.
    // With -1 no unit is left out, which is what the search for a free place needs.
    const std::vector<int> excluded =
        ExcludedPanelIndex == -1 ? std::vector<int>{} : GroupOf(ExcludedPanelIndex);
    for (const ctlTAVPanelViewer* p : LoadedUnits()) {
        if (std::find(excluded.begin(), excluded.end(), IndexOf(p)) != excluded.end()) {
            continue;
        }
        // Rectangles that meet, edges included: every case of the probes at edges, corners and
        // middles, and bars that cross away from them.
        const float left = p->Left();
        const float top = p->Top();
        const float right = left + p->Width();
        const float bottom = top + p->Height();
        // Touching counts as a hit: next to a unit that ends at 3000, a left edge of 3000 is taken
        // and 3001 is free.
        if (x1 <= right && left <= x2 && y1 <= bottom && top <= y2) {
            return true;
        }
    }
    return false;
}

// Tells whether a unit and the units attached to it could move by the given twips, without moving
// them. The result is 0 if all have room, 1 if the unit is unknown or blocked itself, and 1 + k if
// the unit at connector k is blocked, so 4 stands for connector 3.
std::int32_t ctlTAVSystemCreator::CheckNewPositionOfAllPanels(std::int32_t DeviceAddress,
                                                              std::int32_t XPosDiff,
                                                              std::int32_t YPosDiff) const {
    const ctlTAVPanelViewer* unit = FirstUnitWithAddress(DeviceAddress);
    if (unit == nullptr) {
        return 1;
    }
    // A target left of or above the origin counts as blocked, just like one that meets a unit of
    // another group.
    const auto blocked = [&](const ctlTAVPanelViewer& u) {
        const std::int32_t left = RoundTwips(static_cast<double>(u.Left()) + XPosDiff);
        const std::int32_t top = RoundTwips(static_cast<double>(u.Top()) + YPosDiff);
        return left < 0 || top < 0 ||
               IsAPanelInThisPosition(IndexOf(&u), left, top, RoundTwips(u.Width()),
                                      RoundTwips(u.Height()), 0);
    };
    if (blocked(*unit)) {
        return 1;
    }
    for (int k = 1; k <= 4; ++k) {
        const std::int32_t address = unit->ExtensionConnectorConnectedPanel(k);
        const ctlTAVPanelViewer* attached = address == 0 ? nullptr : FirstUnitWithAddress(address);
        if (attached != nullptr && blocked(*attached)) {
            return 1 + k;
        }
    }
    return 0;
}

// --- Moving ----------------------------------------------------------------------------------

void ctlTAVSystemCreator::MoveUnit(ctlTAVPanelViewer& unit, double dx, double dy) {
    // Moves one unit without any check; callers that need room tested do so beforehand.
    unit.Move(static_cast<float>(unit.Left() + dx), static_cast<float>(unit.Top() + dy));
    // Taken from where the unit stands after the move: at zoom 50 a left of 1500 is stored as
    // 3000. Zoom places the units from these values, so a move that did not update them would be
    // lost at the next zoom.
    unit.setLeftNotScaled(RoundTwips(unit.Left() * 100.0f / static_cast<float>(m_Zoom)));
    unit.setTopNotScaled(RoundTwips(unit.Top() * 100.0f / static_cast<float>(m_Zoom)));
}

void ctlTAVSystemCreator::MoveUnitGroup(ctlTAVPanelViewer& unit, double dx, double dy) {
    const std::vector<int> attached = AttachedIndexes(unit);
    MoveUnit(unit, dx, dy);
    for (int index : attached) {
        // A connector that names the unit's own address would otherwise move the unit twice.
        if (ctlTAVPanelViewer* other = Unit(index); other != nullptr && other != &unit) {
            MoveUnit(*other, dx, dy);
        }
    }
}

// The first argument shifts the units horizontally and the second vertically. No overlap check is
// made, as all units shift by the same amount. The result is 0 in every case.
std::int32_t ctlTAVSystemCreator::MoveAllPanels(std::int32_t YPosDiff, std::int32_t XPosDiff) {
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        MoveUnit(*unit, YPosDiff, XPosDiff);
    }
    return 0;
}

// Cuts an offset down so that the unit does not pass the start of the work space. The offsets are
// changed in place, so calls for several units in turn leave an offset narrowed by each of them.
void ctlTAVSystemCreator::LimitOffset(const ctlTAVPanelViewer& unit, double& dx, double& dy) const {
    // One scroll step is 10 twips at 100 %. A scroll value of 300 at zoom 50 thus puts the start
    // of the work space 1500 twips left of the visible origin, and -1500 is the smallest left
    // allowed.
    const double sx = RoundTwips(m_hscScroll->value() * 10.0 / 100.0 * m_Zoom);
    const double sy = RoundTwips(m_vscScroll->value() * 10.0 / 100.0 * m_Zoom);
    double left = std::max(unit.Left() + dx, -sx);
    double top = std::max(unit.Top() + dy, -sy);
    // At the end of the work space the unit may not leave the view either.
    if (m_hscScroll->value() == m_hscScroll->maximum() && m_Zoom == 10) {
        left = std::min(left, VisibleWidth() - unit.Width());
    }
    if (m_vscScroll->value() == m_vscScroll->maximum() && m_Zoom == 10) {
        top = std::min(top, VisibleHeight() - unit.Height());
    }
    // Whole twips go back to the caller, who can then cast them to integers without loss.
    dx = RoundTwips(left - unit.Left());
    dy = RoundTwips(top - unit.Top());
}

// --- Dragging --------------------------------------------------------------------------------

void ctlTAVSystemCreator::OnUnitPanelSelected(ctlTAVPanelViewer& unit, float x, float y) {
    // Extension units do not start a drag; they travel with the main panel they are attached to.
    if (unit.DeviceType() == 2 || m_PositionLocked || m_ShowVextraPort) {
        return;
    }
    setCursor(Qt::SizeAllCursor);
    // The start point stays fixed and gives the total offset on release, while the last point
    // follows the pointer and gives the step of the frame.
    m_DragStartX = m_DragLastX = x;
    m_DragStartY = m_DragLastY = y;
    // The frame takes in the unit and the units attached to it.
    double left = unit.Left();
    double top = unit.Top();
    double right = left + unit.Width();
    double bottom = top + unit.Height();
    for (int index : AttachedIndexes(unit)) {
        const ctlTAVPanelViewer* other = Unit(index);
        left = std::min<double>(left, other->Left());
        top = std::min<double>(top, other->Top());
        right = std::max<double>(right, other->Left() + other->Width());
        bottom = std::max<double>(bottom, other->Top() + other->Height());
    }
    m_FrameLeft = left;
    m_FrameTop = top;
    m_FrameWidth = right - left;
    m_FrameHeight = bottom - top;
    PlaceDragFrame();
    m_shpMovingFocus->raise();
    m_shpMovingFocus->show();
    m_Dragging = true;
    // The focus mark is off during the drag; OnUnitPanelDeSelected puts it back.
    unit.setFocusVisible(false);
    unit.FocusPaint(true);
}

// Shifts the frame by the way since the last event; the units themselves stay put until release.
// With the frame at 1500 and the pointer going from 200 to 260, the new left is 1560.
void ctlTAVSystemCreator::OnUnitPanelMoved(float x, float y) {
    if (m_PositionLocked || !m_Dragging) {
        return;
    }
    const double left = RoundTwips(m_FrameLeft - (m_DragLastX - x));
    const double top = RoundTwips(m_FrameTop - (m_DragLastY - y));
    if (left != m_FrameLeft || top != m_FrameTop) {
        m_FrameLeft = left;
        m_FrameTop = top;
        PlaceDragFrame();
    }
    m_DragLastX = x;
    m_DragLastY = y;
}

// Ends a drag or a plain click. For a drag the total offset is limited, then checked, and only a
// free target moves the group; otherwise the units stay where they were. In both cases the unit
// ends up with its focus mark, which is what makes it part of the selection for the alignment.
void ctlTAVSystemCreator::OnUnitPanelDeSelected(ctlTAVPanelViewer& unit, float x, float y) {
    if (m_Dragging) {
        setCursor(Qt::ArrowCursor);
        m_shpMovingFocus->hide();
        double dx = RoundTwips(static_cast<double>(x) - m_DragStartX);
        double dy = RoundTwips(static_cast<double>(y) - m_DragStartY);
        LimitOffset(unit, dx, dy);
        for (int index : AttachedIndexes(unit)) {
            // The attached units narrow the same offset further, so that one common offset is left
            // and the group keeps its shape.
            LimitOffset(*Unit(index), dx, dy);
        }
        if (CheckNewPositionOfAllPanels(unit.PanelNumber(), static_cast<std::int32_t>(dx),
                                        static_cast<std::int32_t>(dy)) == 0) {
            MoveUnitGroup(unit, dx, dy);
        }
        m_Dragging = false;
    } else if (m_shpMovingFocus->isVisible()) {
        m_shpMovingFocus->hide();
        m_shpMovingFocus->update();
    }
    unit.setFocusVisible(true);
    unit.FocusPaint(true);
}

void ctlTAVSystemCreator::PlaceDragFrame() {
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    // The size is kept to at least one pixel, so that a very small frame does not vanish through
    // rounding.
    m_shpMovingFocus->setGeometry(RoundTwips(m_FrameLeft / tppX), RoundTwips(m_FrameTop / tppY),
                                  std::max(1, RoundTwips(m_FrameWidth / tppX)),
                                  std::max(1, RoundTwips(m_FrameHeight / tppY)));
}

// --- Alignment -------------------------------------------------------------------------------

std::vector<ctlTAVPanelViewer*> ctlTAVSystemCreator::SelectedUnits() const {
    // The selection is not stored anywhere else: a unit is selected while its focus mark is
    // visible.
    std::vector<ctlTAVPanelViewer*> selected;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->FocusVisible()) {
            selected.push_back(unit);
        }
    }
    return selected;
}

// Returns 0 for exactly two selected units without an extension unit among them. The extension
// unit test comes first, so three units with one of that type give 5 and not 2. AlignJoin relies
// on the count when it takes the first two entries.
std::int32_t ctlTAVSystemCreator::CheckSelectionForAlignment() const {
    const auto selected = SelectedUnits();
    if (std::any_of(selected.begin(), selected.end(),
                    [](const ctlTAVPanelViewer* u) { return u->DeviceType() == 2; })) {
        return 5;
    }
    if (selected.size() > 2) {
        return 2;
    }
    if (selected.size() < 2) {
        return 3;
    }
    return 0;
}

// Moves the unit and its attached units together or not at all; 4 means there was no room.
std::int32_t ctlTAVSystemCreator::MoveGroupChecked(ctlTAVPanelViewer& unit, std::int32_t dx,
                                                   std::int32_t dy) {
    if (CheckNewPositionOfAllPanels(unit.PanelNumber(), dx, dy) != 0) {
        return 4;
    }
    MoveUnitGroup(unit, dx, dy);
    return 0;
}

// Brings the selected units to the highest top or the lowest bottom. With bottoms at 3000 and 4500
// the target is 4500, and the units move by 1500 and 0.
std::int32_t ctlTAVSystemCreator::AlignVertically(bool bottoms) {
    if (const std::int32_t refused = CheckSelectionForAlignment()) {
        return refused;
    }
    const auto selected = SelectedUnits();
    const auto edge = [bottoms](const ctlTAVPanelViewer* u) {
        return bottoms ? static_cast<double>(u->Top()) + u->Height()
                       : static_cast<double>(u->Top());
    };
    std::int32_t target = bottoms ? 0 : std::numeric_limits<std::int32_t>::max();
    for (const ctlTAVPanelViewer* unit : selected) {
        const std::int32_t e = RoundTwips(edge(unit));
        target = bottoms ? std::max(target, e) : std::min(target, e);
    }
    for (ctlTAVPanelViewer* unit : selected) {
        // The unit that already stands at the target is checked too, with an offset of 0. The loop
        // ends at the first refusal, and a unit moved before that stays in its new place.
        if (const std::int32_t refused =
                MoveGroupChecked(*unit, 0, RoundTwips(target - edge(unit)))) {
            return refused;
        }
    }
    return 0;
}

std::int32_t ctlTAVSystemCreator::AlignTop() {
    return AlignVertically(false);
}

std::int32_t ctlTAVSystemCreator::AlignBottom() {
    return AlignVertically(true);
}

std::int32_t ctlTAVSystemCreator::AlignJoin() {
    if (const std::int32_t refused = CheckSelectionForAlignment()) {
        return refused;
    }
    const auto selected = SelectedUnits();
    ctlTAVPanelViewer* a = selected[0];
    ctlTAVPanelViewer* b = selected[1];
    // Unlike GroupOf this lists the unit and its attached units without repeats of the unit
    // itself, and as pointers, for measuring the outer edges.
    const auto groupOf = [this](ctlTAVPanelViewer* u) {
        std::vector<const ctlTAVPanelViewer*> group{u};
        for (int index : AttachedIndexes(*u)) {
            group.push_back(Unit(index));
        }
        return group;
    };
    const auto rightmost = [](const std::vector<const ctlTAVPanelViewer*>& group) {
        double r = std::numeric_limits<double>::lowest();
        for (const ctlTAVPanelViewer* u : group) {
            r = std::max(r, static_cast<double>(u->Left()) + u->Width());
        }
        return RoundTwips(r);
    };
    const auto leftmost = [](const std::vector<const ctlTAVPanelViewer*>& group) {
        double l = std::numeric_limits<double>::max();
        for (const ctlTAVPanelViewer* u : group) {
            l = std::min(l, static_cast<double>(u->Left()));
        }
        return RoundTwips(l);
    };
    // The group further right joins the other one, starting one twip right of it.
    ctlTAVPanelViewer* fixed = a;
    ctlTAVPanelViewer* moving = b;
    // With equal left edges the first unit is the one that moves.
    if (!(b->Left() > a->Left())) {
        std::swap(fixed, moving);
    }
    // If the fixed group ends at 5000 and the other starts at 6200, the offset is 5000 - 6200 + 1
    // = -1199 and the new start is 5001. The extra twip is needed because touching edges count as
    // an overlap and the move would be refused.
    const std::int32_t dx = rightmost(groupOf(fixed)) - leftmost(groupOf(moving)) + 1;
    return MoveGroupChecked(*moving, dx, 0);
}

// --- Zoom ------------------------------------------------------------------------------------

void ctlTAVSystemCreator::Zoom(std::int16_t intZoomFactor, QWidget* heldBack) {
    // A value out of range is dropped without a message, and the old zoom stays. ZoomLevelChanged
    // is not sent from here either; callers that need it emit it themselves.
    if (!ZoomInRange(intZoomFactor)) {
        return;
    }
    // Only a window that still updates is held back, so one that the caller has already stopped is
    // not switched on again here.
    const bool hold = heldBack != nullptr && heldBack->updatesEnabled();
    if (hold) {
        heldBack->setUpdatesEnabled(false);
    }
    m_Zoom = intZoomFactor;
    // Held back here too: every unit repaints once at the end instead of once per moved part.
    // Asked of the control itself: while the held-back window waits, updatesEnabled() answers
    // false for every child, and restoring that answer would switch the view off for good.
    const bool holdOwn = !testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->Zoom(intZoomFactor);
        // Worked out from the position at 100 % and not from the current one, so rounding does not
        // add up over many zooms. A stored left of 3000 comes to 1500 at zoom 50.
        unit->Move(static_cast<float>(unit->LeftNotScaled() / 100.0 * intZoomFactor),
                   static_cast<float>(unit->TopNotScaled() / 100.0 * intZoomFactor));
    }
    setUpdatesEnabled(holdOwn);
    UpdatePageSteps();
    if (hold) {
        heldBack->setUpdatesEnabled(true);
    }
}

void ctlTAVSystemCreator::SetScrollPositionsTo0() {
    m_hscScroll->setValue(0);
    m_vscScroll->setValue(0);
}

void ctlTAVSystemCreator::ZoomFitAll(enumZoomFitAllTypes FitAllOption) {
    const auto units = LoadedUnits();
    if (units.empty()) {
        return;
    }
    // The box around all units is measured at 100 %, so the zoom found does not depend on the
    // current one.
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    for (const ctlTAVPanelViewer* u : units) {
        left = std::min<double>(left, u->LeftNotScaled());
        top = std::min<double>(top, u->TopNotScaled());
        right =
            std::max<double>(right, static_cast<double>(u->LeftNotScaled()) + u->WidthNotScaled());
        bottom =
            std::max<double>(bottom, static_cast<double>(u->TopNotScaled()) + u->HeigthNotScaled());
    }
    // Gives the largest step of ten at which the span fits: 9000 visible twips for a span of 12000
    // make 0.75, then 7.5, cut to 7, so zoom 70. Rounding down keeps the units inside the view. An
    // empty span gives 200 and avoids the division by zero.
    const auto fit = [](double visible, double span) {
        if (!(span > 0)) {
            return 200;
        }
        return std::clamp(static_cast<int>(std::floor(visible / span * 10.0)) * 10, 10, 200);
    };
    const int widthZoom = fit(VisibleWidth(), right - left);
    const int heightZoom = fit(VisibleHeight(), bottom - top);
    switch (FitAllOption) {
    case FitAllWidth:
        Zoom(static_cast<std::int16_t>(widthZoom));
        break;
    case FitAllHeight:
        Zoom(static_cast<std::int16_t>(heightZoom));
        break;
    case FitAllAll: {
        // The scroll bars go to 0 before the positions are read, since Left and Top count from the
        // visible origin.
        SetScrollPositionsTo0();
        float minLeft = std::numeric_limits<float>::max();
        float minTop = std::numeric_limits<float>::max();
        for (const ctlTAVPanelViewer* u : units) {
            minLeft = std::min(minLeft, u->Left());
            minTop = std::min(minTop, u->Top());
        }
        for (ctlTAVPanelViewer* u : units) {
            // Brings the outermost left and top edges to 0. This has to happen before Zoom,
            // because MoveUnit converts with m_Zoom, which must still be the zoom the units stand
            // at.
            MoveUnit(*u, -minLeft, -minTop);
        }
        // The smaller of the two zooms is the one at which both directions fit.
        Zoom(static_cast<std::int16_t>(std::min(widthZoom, heightZoom)));
        break;
    }
    }
    emit ZoomLevelChanged(m_Zoom);
}

// --- Magnifier -------------------------------------------------------------------------------

std::int32_t ctlTAVSystemCreator::ActivateMagnifier(std::int16_t intActualZoomFactor) {
    if (!ZoomInRange(intActualZoomFactor)) {
        return 1;
    }
    // Takes over the caller's figure as the current zoom without rescaling the units, so it has to
    // be the zoom they are shown at. DeActivateMagnifier converts the clicked point with it.
    m_Zoom = intActualZoomFactor;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        // A disabled unit does not handle mouse clicks, which leaves them to this control's
        // mouseReleaseEvent.
        unit->setEnabled(false);
    }
    setCursor(MagnifierCursor());
    m_MagnifierActive = true;
    return 0;
}

// Leaves the magnifier mode. With Cancel the view stays as it is; otherwise X and Y, in twips from
// the control's top left, name the point to enlarge, and zoom and scroll bars are set to bring it
// towards the middle.
std::int32_t ctlTAVSystemCreator::DeActivateMagnifier(bool Cancel, float X, float Y) {
    if (!Cancel) {
        const double zoom = m_Zoom;
        const std::int32_t vw = RoundTwips(VisibleWidth());
        const std::int32_t vh = RoundTwips(VisibleHeight());
        // The clicked point in work-space twips at 100 %, and the size of the lens's margin.
        const std::int32_t px =
            RoundTwips(RoundTwips(X) / zoom * 100.0 + m_hscScroll->value() * 10.0);
        const std::int32_t py =
            RoundTwips(RoundTwips(Y) / zoom * 100.0 + m_vscScroll->value() * 10.0);
        const std::int32_t e = RoundTwips(10.0 / zoom * 100.0);
        // Tries the steps from 200 downwards and takes the first at which the point plus the
        // margin lies below twice the visible size. With 9000 visible and a sum of 12000, step 150
        // gives 18000, which is not below 18000, so the answer is 140. If no step fits, the
        // current zoom stays.
        const auto largestZoom = [&](std::int32_t p, std::int32_t visible) {
            for (int z = 200; z >= 10; z -= 10) {
                if (RoundTwips((p + e) / 100.0 * z) < RoundTwips(visible / 100.0 * 200.0)) {
                    return z;
                }
            }
            return static_cast<int>(m_Zoom);
        };
        const int newZoom = std::min(largestZoom(px, vw), largestZoom(py, vh));
        // Half the view and half the margin are taken off, both converted to 100 %. For a point at
        // 12000, 9000 visible, a margin of 20 and zoom 100 this is 12000 - 4500 - 10 = 7490, hence
        // a scroll value of 749.
        const std::int32_t h =
            RoundTwips(px - vw / 2.0 / newZoom * 100.0 - e / 2.0 / newZoom * 100.0);
        const std::int32_t v =
            RoundTwips(py - vh / 2.0 / newZoom * 100.0 - e / 2.0 / newZoom * 100.0);
        // The scroll targets are meant for the new zoom, so it is set first. A point near the edge
        // can give a negative target, which the scroll bar holds at its minimum.
        Zoom(static_cast<std::int16_t>(newZoom));
        emit ZoomLevelChanged(static_cast<short>(newZoom));
        m_hscScroll->setValue(RoundTwips(h / 10.0));
        m_vscScroll->setValue(RoundTwips(v / 10.0));
    }
    // From here on both ways run alike: units enabled, pointer restored and the signal sent, after
    // a cancel as well.
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setEnabled(true);
    }
    unsetCursor();
    m_MagnifierActive = false;
    emit MagnifierModeDeActivated();
    return 0;
}

void ctlTAVSystemCreator::mouseReleaseEvent(QMouseEvent* event) {
    // A left click ends the mode only while the magnifier is on. The position comes in pixels and
    // is passed on in twips.
    if (event->button() == Qt::LeftButton && m_MagnifierActive) {
        const QPointF at = event->position();
        DeActivateMagnifier(false, static_cast<float>(at.x() * element::TwipsPerPixelX()),
                            static_cast<float>(at.y() * element::TwipsPerPixelY()));
    }
    event->accept();
}

// --- Free place ------------------------------------------------------------------------------

std::optional<QPoint> ctlTAVSystemCreator::FindFreePlace(double width, double height) const {
    // Tries places on a grid of 150 twips, row by row from the top left, and returns the first
    // free one in pixels. Width and height are twips at the current zoom, as they are compared
    // with the units' current places. With one unit of 3000 by 1500 at the origin, left 3000 still
    // touches it, so 3150 is taken, which is pixel 210 at 15 twips per pixel.
    const ScrollBarLayout l = ComputeScrollBarLayout();
    const double controlWidth = this->width() * element::TwipsPerPixelX();
    const double controlHeight = this->height() * element::TwipsPerPixelY();
    const std::int32_t w = RoundTwips(width);
    const std::int32_t h = RoundTwips(height);
    // Only the top left corner is kept within the area beside the scroll bars; the unit may reach
    // beyond it.
    for (double top = 0; top <= controlHeight - l.hHeight; top += 150) {
        for (double left = 0; left <= controlWidth - l.vWidth; left += 150) {
            if (!IsAPanelInThisPosition(-1, static_cast<std::int32_t>(left),
                                        static_cast<std::int32_t>(top), w, h, 0)) {
                return QPoint(RoundTwips(left / element::TwipsPerPixelX()),
                              RoundTwips(top / element::TwipsPerPixelY()));
            }
        }
    }
    // Without a free grid point there is no result, and the caller has to decide where the unit
    // goes.
    return std::nullopt;
}

} // namespace tav::systemview
