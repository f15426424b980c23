// The panel view's pointer input: presses, moves, releases and double clicks on the unit's
// bitmap, the clicks its key elements pass on, the badge and the connector images, and the three
// context menus with the events their items raise. Coordinates are twips of the control.
#include "panelview/ctltavpanelviewer.h"

#include "surfacegeometry.h"

#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"
#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>

#include <chrono>
#include <exception>

namespace tav::panelview {

namespace {

// What a forwarded click passes as its shift state: the timed double click answers it.
constexpr short kForwardedShift = 3;
// PanelPress compares its Button with this code. mousePressEvent gets the code from
// MouseButtonCode, while a forwarded click brings the one its element reported.
constexpr short kRightButton = 2;

// Keeps the fraction of a pointer position, unlike detail::PixelsX, which rounds on the way back.
// At 15 twips per pixel, 10.5 pixels give 157.5 twips.
float twipsX(double pixels) {
    return static_cast<float>(pixels * element::TwipsPerPixelX());
}

float twipsY(double pixels) {
    return static_cast<float>(pixels * element::TwipsPerPixelY());
}

// Finds an entry by its object name among the menu's own children, so an action owned by a submenu
// is not found. The result is null when the name is absent.
QAction* item(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace

// Wires entries by object name and skips a name the menu lacks. The control is the context object
// of each connection, so none outlives it. Call it once per set of menus, as a second call would
// connect the handlers again and raise each event twice.
void ctlTAVPanelViewer::connectMenuItems() {
    const auto on = [this](QMenu* menu, const char* name, auto&& handler) {
        if (QAction* action = item(menu, name)) {
            connect(action, &QAction::triggered, this, handler);
        }
    };
    on(m_ButtonMenu, "MNU_POPUP_BUTTON_CUTBUTTON", [this] { emit Cut(); });
    on(m_ButtonMenu, "MNU_POPUP_BUTTON_COPYBUTTON", [this] { emit Copy(); });
    on(m_ButtonMenu, "MNU_POPUP_BUTTON_PASTEBUTTON", [this] { emit Paste(); });
    on(m_ButtonMenu, "MNU_BUTTON_DELETE", [this] { emit DeleteKey(); });
    // Works on the focused element, which PanelPress has set before it opens this menu. Without
    // one the entry does nothing.
    on(m_ButtonMenu, "MNU_PROPERTIES", [this] {
        if (element::ctlTAVBaseElement* active = ActiveBaseElement()) {
            QMetaObject::invokeMethod(active, "OpenPropertiesDialog");
        }
    });
    on(m_PanelMenu, "MNU_POPUP_PANEL_CUTPANEL", [this] { emit Cut(); });
    on(m_PanelMenu, "MNU_POPUP_PANEL_COPYPANEL", [this] { emit Copy(); });
    on(m_PanelMenu, "MNU_POPUP_PANEL_DELETEPANEL", [this] { emit DeletePanel(); });
    on(m_PanelMenu, "MNU_POPUP_PANEL_LOCKEDPANELS",
       [this] { emit DefineLockedDevice(m_PanelNumber); });
    // The connector number is read when the entry is chosen, not when it is wired; eventFilter
    // stores it before the menu opens.
    on(m_ExtensionConnectorMenu, "MNU_POPUP_EXTENSIONCONNECTOR_ADD",
       [this] { emit ShowHardwareLibrary(m_SelectedConnectorNumber); });
}

// Replaces the time source of Now; an empty clock brings back the steady clock. A clock has to
// count in the unit of m_DoubleClickTime, because PanelPress adds the two.
void ctlTAVPanelViewer::setPressClock(PressClock clock) {
    m_PressClock = std::move(clock);
}

std::int64_t ctlTAVPanelViewer::Now() const {
    if (m_PressClock) {
        return m_PressClock();
    }
    // The steady clock does not jump when the system time is set, so the distance between two
    // presses stays true.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With no time stored the next press cannot pair with an earlier one, and -1 tells
// mouseDoubleClickEvent that no key press is remembered. m_LastPressIndex may stay, since it is
// compared only once a time is present.
void ctlTAVPanelViewer::ClearPressMemory() {
    m_LastPressTime.reset();
    m_KeyPressX = -1;
    m_KeyPressY = -1;
}

element::ctlTAVBaseElement* ctlTAVPanelViewer::ActiveBaseElement() const {
    // The control inside this unit that has (or last had) the focus.
    auto* active = qobject_cast<element::ctlTAVBaseElement*>(focusWidget());
    // Only a direct child counts. If the focus sits in a widget inside an element, the cast above
    // has already given null.
    return active != nullptr && active->parentWidget() == this ? active : nullptr;
}

// Leaves index at -1 on a miss, which PanelPress takes as a press on the bare surface. Positions
// are stored in twips but sizes come from the widgets in pixels, hence the conversion. The edges
// are outside: with Left 150 and 40 pixels at 15 twips, X hits between 150 and 750 but not at
// either value. Where elements overlap, the lowest index wins.
bool ctlTAVPanelViewer::HitTestElement(float X, float Y, int& index) const {
    index = -1;
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    for (int i = 1; i < BaseElementCount(); ++i) {
        const ElementSlot& slot = m_Elements[static_cast<std::size_t>(i)];
        const double left = slot.Left;
        const double top = slot.Top;
        const double width = slot.widget->width() * tppX;
        const double height = slot.widget->height() * tppY;
        if (left < X && X < left + width && top < Y && Y < top + height) {
            index = i;
            return true;
        }
    }
    return false;
}

// False means that this object is gone, so a caller with more to do must return at once without
// touching a member.
bool ctlTAVPanelViewer::ShowMenu(QMenu& menu, float X, float Y) {
    const QPointer<ctlTAVPanelViewer> self(this);
    menus::popup(menu, mapToGlobal(QPoint(detail::PixelsX(X), detail::PixelsY(Y))));
    // A chosen item's event may have made the host unload this unit.
    return !self.isNull();
}

// Both direct presses and forwarded clicks end here. PanelClicked goes out first, even while port
// numbers are shown; after that the hit test decides between the key branch and the surface
// branch. Handlers of the signals may destroy the control, so self is tested before members are
// used again.
void ctlTAVPanelViewer::PanelPress(short Button, short Shift, float X, float Y) {
    const QPointer<ctlTAVPanelViewer> self(this);
    try {
        emit PanelClicked(Button, m_PanelNumber);
        if (self.isNull() || m_ShowPortNumber) {
            return;
        }
        // Read once, ahead of menus and dialogs, so that the time spent in them does not move the
        // stored press time.
        const std::int64_t now = Now();
        int index = -1;
        HitTestElement(X, Y, index);
        // Has to be stored before PrepareKeyMenu, which looks up the selected element by it.
        m_SelectedBaseElementIndex = index;
        if (index != -1) {
            AllButtonFocusVisible(true);
            m_KeyPressX = X;
            m_KeyPressY = Y;
            element::ctlTAVBaseElement* hit = BaseElement(index);
            // The focus makes this element the result of ActiveBaseElement, on which the dialog
            // below and the properties entry of the key menu depend.
            hit->setFocus(Qt::MouseFocusReason);
            hit->UpdateFocus();
            emit ButtonClicked();
            if (self.isNull()) {
                return;
            }
            // The release of a key press must not raise PanelDeSelected.
            m_PanelPressPending = false;
            // A right press opens the menu and never the dialog. Another press opens the dialog if
            // it carries the forwarded shift state, hits the same element as the last press and
            // comes in time: with a limit of 500 and a last press at 1000, one at 1500 still pairs
            // and one at 1501 does not.
            if (Button == kRightButton) {
                PrepareKeyMenu();
                if (!ShowMenu(*m_ButtonMenu, X, Y)) {
                    return;
                }
            } else if (m_LastPressTime && *m_LastPressTime + m_DoubleClickTime >= now &&
                       m_LastPressIndex == index && Shift == kForwardedShift) {
                if (element::ctlTAVBaseElement* active = ActiveBaseElement()) {
                    QMetaObject::invokeMethod(active, "OpenConfigurationDialog");
                    // One double click opens the dialog once: its second half, still to come
                    // as a release or a double click, finds nothing to pair with.
                    if (!self.isNull()) {
                        ClearPressMemory();
                    }
                    // Leaves before the end of the handler, which would store this press as a new
                    // first half and undo the clearing.
                    return;
                }
            }
        } else {
            AllButtonFocusVisible(false);
            // Set before the menu opens or PanelSelected goes out, so that their handlers already
            // find this unit as the current one.
            gobjCurrentPanelViewer() = this;
            if (Button == kRightButton) {
                PreparePanelMenu();
                if (!ShowMenu(*m_PanelMenu, X, Y)) {
                    return;
                }
            } else {
                emit PanelSelected(X, Y);
                if (self.isNull()) {
                    return;
                }
                m_PanelPressPending = true;
            }
            m_KeyPressX = -1;
            m_KeyPressY = -1;
        }
        // A surface press stores -1 as its index, so a key press soon after it does not count as a
        // double click.
        m_LastPressTime = now;
        m_LastPressIndex = m_SelectedBaseElementIndex;
    } catch (const std::exception&) {
        // A failure ends the handler without a message; the press memory stays as it was.
    }
}

// The position is the one mouseMoveEvent stored last, and the forwarded shift state lets two such
// clicks in quick succession open the dialog.
void ctlTAVPanelViewer::ElementClicked(int /*index*/, short Button) {
    // Handled as a press on the bitmap where the pointer is, whatever the element reports.
    PanelPress(Button, kForwardedShift, m_LastPointerX, m_LastPointerY);
}

// Opens the dialog without the timing test of PanelPress, then forgets the press so that a
// following one does not pair with it and open the dialog again.
void ctlTAVPanelViewer::ElementDoubleClicked(int index) {
    if (m_ShowPortNumber) {
        return;
    }
    if (element::ctlTAVBaseElement* element = BaseElement(index)) {
        const QPointer<ctlTAVPanelViewer> self(this);
        element->OpenConfigurationDialog();
        if (!self.isNull()) {
            ClearPressMemory();
        }
    }
}

// Expects m_SelectedBaseElementIndex to be set by the press. Deleting is offered for element types
// other than Key and OvalKeySwitch.
void ctlTAVPanelViewer::PrepareKeyMenu() {
    const element::ctlTAVBaseElement* selected = BaseElement(m_SelectedBaseElementIndex);
    if (selected == nullptr) {
        return;
    }
    const std::int32_t type = selected->ElementType();
    item(m_ButtonMenu, "MNU_BUTTON_DELETE")
        ->setEnabled(type != element::Key && type != element::OvalKeySwitch);
}

void ctlTAVPanelViewer::PreparePanelMenu() {
    item(m_PanelMenu, "MNU_POPUP_PANEL_LEGENDSTRIPS")->setEnabled(!m_LegendStrips.isEmpty());
    // All conditions must hold; a unit with m_MultiPanel 1 cannot be locked. For device type 2 the
    // user option has to be set as well, and it is loaded only when the earlier conditions are
    // met.
    const bool locked = m_MultiPanel > 1 && m_HPXEnabled && m_PanelLockTime > 0 &&
                        (m_DeviceType != 2 || model::clsRegistry().LoadTavoraUserSpecificOption(
                                                  model::enumTreatExtUnitsAsStandAloneDevice));
    item(m_PanelMenu, "MNU_POPUP_PANEL_LOCKEDPANELS")->setEnabled(locked);
    // The keywords compare without regard to case, as every keyword test of these controls.
    const auto is = [this](const char* keyword) {
        return m_LinkConnector.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    };
    const std::int32_t family = model::clsTargetSystem().DeviceFamilySupport(m_TargetSystem);
    // Cut, delete and copy share one rule. An INTERN unit has them only if it is deleteable, a
    // BSLINK unit never, and families 9 and 10 rule them out for any connector.
    const bool unitCommands =
        !((is("INTERN") && !m_Deleteable) || is("BSLINK") || family == 9 || family == 10);
    for (const char* name :
         {"MNU_POPUP_PANEL_CUTPANEL", "MNU_POPUP_PANEL_DELETEPANEL", "MNU_POPUP_PANEL_COPYPANEL"}) {
        item(m_PanelMenu, name)->setEnabled(unitCommands);
    }
}

// A connector from 1 to 4 with a panel attached gets no menu. The result of ShowMenu can be
// ignored because nothing is touched after it.
void ctlTAVPanelViewer::ShowConnectorMenu(float X, float Y) {
    const int k = m_SelectedConnectorNumber;
    if (k >= 1 && k <= 4 && ExtensionConnectorConnectedPanel(k) != 0) {
        return;
    }
    if (m_DeviceType != 2) {
        ShowMenu(*m_ExtensionConnectorMenu, X, Y);
    }
}

// --- Events -----------------------------------------------------------------------------------

void ctlTAVPanelViewer::mousePressEvent(QMouseEvent* event) {
    // Accepted even if nothing is done with it, so that the press does not travel on to the parent
    // widget.
    event->accept();
    if (!m_PanelPictureEnabled) {
        return; // the bitmap takes no pointer input in online mode
    }
    // A press on the unit gives it the focus (the host selects units by it), unless a part of
    // the unit has it already.
    QWidget* focused = QApplication::focusWidget();
    // Also true when no widget has the focus. This comes before PanelPress, which may hand the
    // focus on to the key it hits.
    if (focused != this && !isAncestorOf(focused)) {
        setFocus(Qt::MouseFocusReason);
    }
    const QPointF at = event->position();
    PanelPress(element::MouseButtonCode(event->button()), element::ShiftCode(event->modifiers()),
               twipsX(at.x()), twipsY(at.y()));
}

void ctlTAVPanelViewer::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_PanelPictureEnabled) {
        return;
    }
    const QPointF at = event->position();
    m_LastPointerX = twipsX(at.x());
    m_LastPointerY = twipsY(at.y());
    // Left must be the only button held; with a second one down no PanelMoved goes out, though the
    // position is still stored.
    if (event->buttons() == Qt::LeftButton) {
        emit PanelMoved(m_LastPointerX, m_LastPointerY);
    }
}

void ctlTAVPanelViewer::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_PanelPictureEnabled) {
        return;
    }
    if (m_PanelPressPending) {
        const QPointF at = event->position();
        emit PanelDeSelected(twipsX(at.x()), twipsY(at.y()));
    }
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so it raises
// no PanelClicked. The first press must have hit a key, else the coordinates are -1 and nothing
// happens. While port numbers are shown no dialog opens, but the press memory is cleared all the
// same.
void ctlTAVPanelViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (!m_PanelPictureEnabled || m_KeyPressX == -1 || m_KeyPressY == -1) {
        return;
    }
    const QPointer<ctlTAVPanelViewer> self(this);
    element::ctlTAVBaseElement* active = ActiveBaseElement();
    if (active != nullptr && !m_ShowPortNumber) {
        QMetaObject::invokeMethod(active, "OpenConfigurationDialog");
    }
    if (!self.isNull()) {
        ClearPressMemory();
    }
}

bool ctlTAVPanelViewer::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A disabled badge or image takes nothing: the event goes on to the bitmap underneath.
    if (widget == nullptr || !widget->isEnabled()) {
        return QWidget::eventFilter(watched, event);
    }
    if (widget == m_Badge || widget == m_BadgeLabel) {
        if (event->type() == QEvent::MouseButtonPress) {
            return true; // taken, so that the release (the click) comes here
        }
        // A click is a left release inside the widget; one dragged outside before the release is
        // passed on unused.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            widget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            emit PanelClicked(1, m_PanelNumber);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    for (int k = 1; k <= 4; ++k) {
        const ChildImage& image = m_ConnectorImages[static_cast<std::size_t>(k - 1)];
        if (widget != image.widget || event->type() != QEvent::MouseButtonPress) {
            continue;
        }
        auto* press = static_cast<QMouseEvent*>(event);
        // Connector numbers start at 1, array slots at 0. A left press selects the connector too,
        // and the number must be stored before ShowConnectorMenu reads it.
        m_SelectedConnectorNumber = k;
        if (press->button() == Qt::RightButton) {
            const QPointF at = press->position();
            // The event counts from the image's corner, the menu from the control's. With Left 300
            // and a press 4 pixels in at 15 twips, X is 360.
            ShowConnectorMenu(image.Left + twipsX(at.x()), image.Top + twipsY(at.y()));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tav::panelview
