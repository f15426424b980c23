/*
 * Shows one display unit as a widget: a stretched bitmap with key elements, a port number badge
 * and four connector images as child widgets on top. Positions are kept as floats in the members
 * and converted to pixels each time a widget is placed. The property setters store a value and
 * announce it through propertyChanged; some also repaint, pass the value to the elements or switch
 * the connector images. The badge is worked out only in setShowPortNumber, from the connector,
 * panel number and device type set before it.
 */
#include "panelview/ctltavpanelviewer.h"

#include "panelview/controllerpanelnumber.h"
#include "surfacegeometry.h"

#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace tav::panelview {

namespace {

// The low byte is red and the third one blue, so 0x0000FF is pure red. The top byte is ignored;
// the unsigned cast keeps a negative value from smearing its sign through the shifts.
QColor colourOf(std::int32_t bgr) {
    const auto value = static_cast<std::uint32_t>(bgr);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The badge's design size, in twips: room for "nnn (nn)".
constexpr float kBadgeWidth = 900;
constexpr float kBadgeHeight = 300;
constexpr float kBadgeStart = 100;
constexpr std::int32_t kBadgeWhite = 0xFFFFFF;
constexpr std::int32_t kBadgeGrey = 0xE0E0E0;
// The selection frame's line width, in pixels.
constexpr int kFrameWidth = 2;

} // namespace

// Returned by reference so that callers can assign the current unit as well as read it. The
// QPointer turns null by itself when that widget is destroyed.
QPointer<ctlTAVPanelViewer>& gobjCurrentPanelViewer() {
    static QPointer<ctlTAVPanelViewer> current;
    return current;
}

// The template must be the first element created, because createElement takes the index from the
// number of elements so far. The event filters come after the badge and the images exist.
ctlTAVPanelViewer::ctlTAVPanelViewer(QWidget* parent) : QWidget(parent) {
    // With this attribute off, Qt clears the background before paintEvent, which itself fills the
    // surface only when a back colour has been set.
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    // The template element 0: hidden, at (0, 0) with size 0, no focus frame.
    element::ctlTAVBaseElement* templateElement = createElement();
    templateElement->InitProperties();
    templateElement->setFocusVisible(false);
    templateElement->hide();
    placeElement(0);

    // The keypad-port badge with its label (design text "1"), hidden and disabled.
    m_Badge = new QWidget(this);
    m_Badge->setObjectName(QStringLiteral("picVextraPort"));
    // Without this the badge would not paint its palette's Window colour, which is where
    // setShowPortNumber puts white or grey.
    m_Badge->setAutoFillBackground(true);
    auto* badgeLayout = new QHBoxLayout(m_Badge);
    badgeLayout->setContentsMargins(1, 0, 1, 0);
    m_BadgeLabel = new QLabel(QStringLiteral("1"), m_Badge);
    m_BadgeLabel->setObjectName(QStringLiteral("labVextraPortNumber"));
    m_BadgeLabel->setAlignment(Qt::AlignCenter);
    badgeLayout->addWidget(m_BadgeLabel);
    QPalette badgePalette = m_Badge->palette();
    badgePalette.setColor(QPalette::Window, colourOf(m_BadgeBackColor));
    badgePalette.setColor(QPalette::WindowText, Qt::black);
    m_Badge->setPalette(badgePalette);
    m_BadgeLeft = kBadgeStart;
    m_BadgeTop = kBadgeStart;
    placeChild(m_Badge, m_BadgeLeft, m_BadgeTop, kBadgeWidth, kBadgeHeight);
    // An explicit hide keeps the badge hidden when this control is shown later.
    m_Badge->hide();
    m_Badge->setEnabled(false);

    // The four connector images, at (0, 0) with size 0, hidden and disabled.
    for (int k = 4; k >= 1; --k) {
        // A later sibling stacks above an earlier one, so counting down from 4 leaves image 1 on
        // top of the others.
        ChildImage& image = m_ConnectorImages[static_cast<std::size_t>(k - 1)];
        image.widget = new QLabel(this);
        image.widget->setObjectName(QStringLiteral("imgExtCon%1").arg(k));
        image.widget->setScaledContents(false);
        placeChild(image.widget, 0, 0, 0, 0);
        image.widget->hide();
        image.widget->setEnabled(false);
    }
    // The images were created after the badge and would cover it otherwise.
    m_Badge->raise();
    // The pointer is followed over the whole surface, so that a click a key element passes on
    // finds the position where it happened.
    setMouseTracking(true);
    m_Badge->installEventFilter(this);
    m_BadgeLabel->installEventFilter(this);
    for (const ChildImage& image : m_ConnectorImages) {
        image.widget->installEventFilter(this);
    }
    createMenus();
    connectDeviceMenuItems();
    applyGeometry();
}

// The elements, the badge and the images are children of this widget, so Qt deletes them;
// m_Elements holds plain pointers and owns nothing.
ctlTAVPanelViewer::~ctlTAVPanelViewer() = default;

void ctlTAVPanelViewer::notify(const char* name) {
    emit propertyChanged(QString::fromLatin1(name));
}

// --- Geometry ---------------------------------------------------------------------------------

void ctlTAVPanelViewer::applyGeometry() {
    // Converts from the stored values each time, so rounding to pixels does not add up over
    // repeated moves.
    setGeometry(detail::PixelsX(m_Left), detail::PixelsY(m_Top), detail::PixelsX(m_Width),
                detail::PixelsY(m_Height));
    update();
}

// Moves the element without resizing it. The index is not checked here and must be that of an
// existing slot.
void ctlTAVPanelViewer::placeElement(int index) {
    const ElementSlot& slot = m_Elements[static_cast<std::size_t>(index)];
    slot.widget->move(detail::PixelsX(slot.Left), detail::PixelsY(slot.Top));
}

// Sets the pixel geometry only; a caller that wants to report the position later has to keep it,
// as the constructor does with m_BadgeLeft and m_BadgeTop.
void ctlTAVPanelViewer::placeChild(QWidget* child, float left, float top, float width,
                                   float height) {
    child->setGeometry(detail::PixelsX(left), detail::PixelsY(top), detail::PixelsX(width),
                       detail::PixelsY(height));
}

void ctlTAVPanelViewer::Move(float left, float top) {
    m_Left = left;
    m_Top = top;
    applyGeometry();
}

void ctlTAVPanelViewer::Move(float left, float top, float width, float height) {
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
    applyGeometry();
}

// Appends a slot at (0, 0) and returns the new element, owned by this widget. The click handlers
// capture the index by value, so an element must keep its place in m_Elements for as long as it
// lives.
element::ctlTAVBaseElement* ctlTAVPanelViewer::createElement() {
    auto* created = new element::ctlTAVBaseElement(this);
    const int index = static_cast<int>(m_Elements.size());
    created->setObjectName(QStringLiteral("ctlTAVBaseElement%1").arg(index));
    m_Elements.push_back(ElementSlot{created, 0, 0});
    // The element's definition events travel on unchanged.
    connect(created, &element::ctlTAVBaseElement::ProjectModified, this,
            &ctlTAVPanelViewer::ProjectModified);
    connect(created, &element::ctlTAVBaseElement::SendKeyDefinition, this,
            &ctlTAVPanelViewer::SendKeyDefinition);
    // Its pointer events are this control's: clicks and double clicks on its drawn parts come
    // as events, and moves over it pass on to the bitmap underneath.
    created->setMouseTracking(true);
    connect(created, &element::ctlTAVBaseElement::MouseClicked, this,
            [this, index](short Button, short, float, float) { ElementClicked(index, Button); });
    connect(created, &element::ctlTAVBaseElement::MouseDblClicked, this,
            [this, index] { ElementDoubleClicked(index); });
    return created;
}

// Index 0 is the hidden template and counts as valid; an index outside the list gives null.
element::ctlTAVBaseElement* ctlTAVPanelViewer::BaseElement(int index) const {
    if (index < 0 || index >= BaseElementCount()) {
        return nullptr;
    }
    return m_Elements[static_cast<std::size_t>(index)].widget;
}

float ctlTAVPanelViewer::BaseElementLeft(int index) const {
    return index < 0 || index >= BaseElementCount()
               ? 0
               : m_Elements[static_cast<std::size_t>(index)].Left;
}

float ctlTAVPanelViewer::BaseElementTop(int index) const {
    return index < 0 || index >= BaseElementCount()
               ? 0
               : m_Elements[static_cast<std::size_t>(index)].Top;
}

BadgeState ctlTAVPanelViewer::Badge() const {
    BadgeState state;
    // isHidden reports the badge's own state. isVisible would also be false whenever this control
    // or its window is not on screen.
    state.Visible = !m_Badge->isHidden();
    state.Enabled = m_Badge->isEnabled();
    state.Left = m_BadgeLeft;
    state.Top = m_BadgeTop;
    state.Text = m_BadgeLabel->text();
    state.BackColor = m_BadgeBackColor;
    return state;
}

// k runs from 1 to 4; another value gives a state with its default contents.
ConnectorImageState ctlTAVPanelViewer::ConnectorImage(int k) const {
    ConnectorImageState state;
    if (k < 1 || k > 4) {
        return state;
    }
    const ChildImage& image = m_ConnectorImages[static_cast<std::size_t>(k - 1)];
    state.Visible = !image.widget->isHidden();
    state.Enabled = image.widget->isEnabled();
    state.Left = image.Left;
    state.Top = image.Top;
    state.Width = image.Width;
    state.Height = image.Height;
    state.PictureKey = image.PictureKey;
    return state;
}

// Paints from back to front: colour, bitmap, then the selection frame, which the bitmap would
// otherwise cover.
void ctlTAVPanelViewer::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_BackColor.isValid()) {
        painter.fillRect(rect(), m_BackColor);
    }
    if (!m_PanelPicture.isNull()) {
        // The bitmap stretches over the whole control.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(QPoint(0, 0), size()), m_PanelPicture);
    }
    if (m_FocusFrameVisible) {
        QPen pen(colourOf(m_FocusColor));
        pen.setWidth(kFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width is kept as a margin. On a control 100
        // pixels wide, the 2 pixel lines then cover 0 ... 2 and 98 ... 100 instead of being cut
        // off at the edge.
        const int inset = kFrameWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
    }
}

// --- Properties -------------------------------------------------------------------------------

void ctlTAVPanelViewer::setDPIFontScaleFactor(double value) {
    m_DPIFontScaleFactor = value;
}

// Accepts top-level windows only. Null or a child widget leaves the earlier window in place, so
// this cannot be used to clear it.
void ctlTAVPanelViewer::setParentWindow(QWidget* window) {
    if (window != nullptr && window->isWindow()) {
        m_ParentWindow = window;
    }
}

// As in the setters below, the value is stored before the notice goes out, so a handler reads the
// new one. The notice comes even when the value has not changed.
void ctlTAVPanelViewer::setDisplayResolutionX(std::int32_t value) {
    m_DisplayResolutionX = value;
    notify("DisplayResolutionX");
}

void ctlTAVPanelViewer::setDisplayResolutionY(std::int32_t value) {
    m_DisplayResolutionY = value;
    notify("DisplayResolutionY");
}

void ctlTAVPanelViewer::setLegendStrips(const QString& value) {
    m_LegendStrips = value;
    notify("LegendStrips");
}

void ctlTAVPanelViewer::setLockGroup(std::int32_t value) {
    m_LockGroup = value;
    notify("LockGroup");
}

void ctlTAVPanelViewer::setMultiPanel(std::int32_t value) {
    m_MultiPanel = value;
    notify("MultiPanel");
}

void ctlTAVPanelViewer::setPanelLockTime(std::int32_t value) {
    m_PanelLockTime = value;
    notify("PanelLockTime");
}

// Hides the QWidget function, which is not virtual: a call through a QWidget pointer changes the
// state without the notice.
void ctlTAVPanelViewer::setEnabled(bool value) {
    QWidget::setEnabled(value);
    notify("Enabled");
}

std::int32_t ctlTAVPanelViewer::ExtensionConnectorOffset(int k) const {
    return k < 1 || k > 4 ? 0 : m_ExtensionConnectorOffset[static_cast<std::size_t>(k - 1)];
}

// Connectors count from 1 to 4, and the range check has to come before the arrays are indexed. A
// number outside is ignored without a notice; the getter answers 0 for it. The two properties that
// follow work alike.
void ctlTAVPanelViewer::setExtensionConnectorOffset(int k, std::int32_t value) {
    static const char* const names[] = {"ExtensionConnector1Offset", "ExtensionConnector2Offset",
                                        "ExtensionConnector3Offset", "ExtensionConnector4Offset"};
    if (k < 1 || k > 4) {
        return;
    }
    m_ExtensionConnectorOffset[static_cast<std::size_t>(k - 1)] = value;
    notify(names[k - 1]);
}

std::int32_t ctlTAVPanelViewer::ExtensionConnectorConnectedPanel(int k) const {
    return k < 1 || k > 4 ? 0 : m_ExtensionConnectorConnectedPanel[static_cast<std::size_t>(k - 1)];
}

void ctlTAVPanelViewer::setExtensionConnectorConnectedPanel(int k, std::int32_t value) {
    static const char* const names[] = {
        "ExtensionConnector1ConnectedPanel", "ExtensionConnector2ConnectedPanel",
        "ExtensionConnector3ConnectedPanel", "ExtensionConnector4ConnectedPanel"};
    if (k < 1 || k > 4) {
        return;
    }
    m_ExtensionConnectorConnectedPanel[static_cast<std::size_t>(k - 1)] = value;
    notify(names[k - 1]);
}

std::int32_t ctlTAVPanelViewer::ExtensionConnectorType(int k) const {
    return k < 1 || k > 4 ? 0 : m_ExtensionConnectorType[static_cast<std::size_t>(k - 1)];
}

void ctlTAVPanelViewer::setExtensionConnectorType(int k, std::int32_t value) {
    static const char* const names[] = {"ExtensionConnector1Type", "ExtensionConnector2Type",
                                        "ExtensionConnector3Type", "ExtensionConnector4Type"};
    if (k < 1 || k > 4) {
        return;
    }
    m_ExtensionConnectorType[static_cast<std::size_t>(k - 1)] = value;
    notify(names[k - 1]);
}

// Only stores the count; the connector images follow it at the next setFocusVisible(true).
void ctlTAVPanelViewer::setnExtensionConnectors(std::int32_t value) {
    m_nExtensionConnectors = value;
    notify("nExtensionConnectors");
}

void ctlTAVPanelViewer::setDeleteable(bool value) {
    m_Deleteable = value;
    notify("Deleteable");
}

void ctlTAVPanelViewer::setLinkConnector(const QString& value) {
    m_LinkConnector = value;
    notify("LinkConnector");
}

// The index is stored and announced before it is checked, so the property may hold an index whose
// element cannot take the focus. -1 means no selection and removes the focus frame from the
// elements that show one.
void ctlTAVPanelViewer::setSelectedBaseElementIndex(std::int32_t value) {
    m_SelectedBaseElementIndex = value;
    notify("SelectedBaseElementIndex");
    if (value == -1) {
        AllButtonFocusVisible(false);
        return;
    }
    element::ctlTAVBaseElement* selected = BaseElement(value);
    // An element that cannot take the focus (the hidden template, a hidden or disabled one)
    // ends the set accessor here.
    if (selected == nullptr || selected->isHidden() || !selected->isEnabled()) {
        return;
    }
    selected->setFocus(Qt::OtherFocusReason);
    selected->UpdateFocus();
    // Reached only when an element was given the focus; the early returns leave the flag as it
    // was.
    m_PanelPressPending = false;
}

// Takes the colour with red in the low byte. Until the first call m_BackColor may be invalid, and
// paintEvent then skips the fill.
void ctlTAVPanelViewer::setBackColor(std::int32_t colour) {
    m_BackColor = colourOf(colour);
    notify("BackColor");
    update();
}

void ctlTAVPanelViewer::setFocusColor(std::int32_t value) {
    m_FocusColor = value;
    notify("FocusColor");
    update();
}

void ctlTAVPanelViewer::setFurtherPanelAllowed(bool value) {
    m_FurtherPanelAllowed = value;
    notify("FurtherPanelAllowed");
}

// Reaches the elements that exist at the time of the call, the template included. setTargetSystem
// does the same.
void ctlTAVPanelViewer::setHPXEnabled(bool value) {
    m_HPXEnabled = value;
    notify("HPXEnabled");
    for (const ElementSlot& slot : m_Elements) {
        slot.widget->setHPXEnabled(value);
    }
}

void ctlTAVPanelViewer::setTargetSystem(const QString& value) {
    m_TargetSystem = value;
    notify("TargetSystem");
    for (const ElementSlot& slot : m_Elements) {
        slot.widget->setTargetSystem(value);
    }
}

// Sets both the lasting property and m_FocusFrameVisible, which paintEvent reads and FocusPaint
// can switch off for a while. The connector images follow the selection: hiding it hides the four
// of them, showing it depends on the device type.
void ctlTAVPanelViewer::setFocusVisible(bool value) {
    m_FocusVisible = value;
    notify("FocusVisible");
    m_FocusFrameVisible = value;
    update();
    if (!value) {
        for (int k = 1; k <= 4; ++k) {
            setConnectorImage(k, false);
        }
        return;
    }
    if (m_DeviceType != 2) {
        const std::int32_t count = m_nExtensionConnectors;
        // A count outside 0 ... 4 leaves the images as they are, though the frame has already
        // changed.
        if (count < 0 || count > 4) {
            return;
        }
        for (int k = 1; k <= 4; ++k) {
            // With a count of 2, images 1 and 2 are shown, and 3 and 4 hidden.
            setConnectorImage(k, k <= count);
        }
        return;
    }
    // An extension unit shows the connectors that have a unit attached; the others stay.
    for (int k = 1; k <= 4; ++k) {
        if (ExtensionConnectorConnectedPanel(k) != 0) {
            setConnectorImage(k, true);
        }
    }
}

// k must be 1 ... 4; it is not checked. Visibility and the enabled state change together, so a
// shown image also takes pointer events.
void ctlTAVPanelViewer::setConnectorImage(int k, bool visible) {
    QLabel* image = m_ConnectorImages[static_cast<std::size_t>(k - 1)].widget;
    image->setVisible(visible);
    image->setEnabled(visible);
}

void ctlTAVPanelViewer::setHeigthNotScaled(std::int32_t value) {
    m_HeigthNotScaled = value;
    notify("HeigthNotScaled");
}

void ctlTAVPanelViewer::setWidthNotScaled(std::int32_t value) {
    m_WidthNotScaled = value;
    notify("WidthNotScaled");
}

void ctlTAVPanelViewer::setTopNotScaled(std::int32_t value) {
    m_TopNotScaled = value;
    notify("TopNotScaled");
}

void ctlTAVPanelViewer::setLeftNotScaled(std::int32_t value) {
    m_LeftNotScaled = value;
    notify("LeftNotScaled");
}

// Rebuilds the badge's text and colour from the current properties even when value is false. Set
// LinkConnector, PanelNumber and DeviceType first, and call this again after changing them,
// because their own setters leave the badge alone.
void ctlTAVPanelViewer::setShowPortNumber(bool value) {
    m_ShowPortNumber = value;
    notify("ShowPortNumber");
    const std::optional<std::int32_t> controllerNumber =
        ControllerPanelNumber(m_LinkConnector, m_PanelNumber);
    // Happens only when the address arithmetic overflows 32 bits.
    if (!controllerNumber) {
        return; // the badge stays as it was
    }
    QString text = QString::number(m_PanelNumber);
    // Panel 3 on CVLINK reads "3 (10)", from 3 - 1 + 8. With an unknown connector the controller
    // number is left out and the text is "3".
    if (IsKnownLinkConnector(m_LinkConnector)) {
        text += QStringLiteral(" (") + QString::number(*controllerNumber) + u')';
    }
    m_BadgeLabel->setText(text);
    m_BadgeBackColor = m_DeviceType != 2 ? kBadgeWhite : kBadgeGrey;
    QPalette palette = m_Badge->palette();
    palette.setColor(QPalette::Window, colourOf(m_BadgeBackColor));
    m_Badge->setPalette(palette);
    m_Badge->setVisible(value);
}

void ctlTAVPanelViewer::setPanelNumber(std::int32_t value) {
    m_PanelNumber = value;
    notify("PanelNumber");
}

void ctlTAVPanelViewer::setKeyShiftRegister(std::int32_t value) {
    m_KeyShiftRegister = value;
    notify("KeyShiftRegister");
}

void ctlTAVPanelViewer::setLedShiftRegister(std::int32_t value) {
    m_LedShiftRegister = value;
    notify("LedShiftRegister");
}

// 2 marks an extension unit. That value selects the grey badge and the other rule for the
// connector images, both applied at the next setShowPortNumber or setFocusVisible.
void ctlTAVPanelViewer::setDeviceType(std::int32_t value) {
    m_DeviceType = value;
    notify("DeviceType");
}

void ctlTAVPanelViewer::setPanelType(const QString& value) {
    m_PanelType = value;
    notify("PanelType");
}

void ctlTAVPanelViewer::setHWCFileName(const QString& value) {
    m_HWCFileName = value;
    notify("HWCFileName");
}

void ctlTAVPanelViewer::setExtOptHWCFileName(const QString& value) {
    m_ExtOptHWCFileName = value;
    notify("ExtOptHWCFileName");
}

void ctlTAVPanelViewer::setHWCFileVersion(const QString& value) {
    m_HWCFileVersion = value;
    notify("HWCFileVersion");
}

void ctlTAVPanelViewer::setShowLabX(bool value) {
    m_ShowLabX = value;
    notify("ShowLabX");
}

void ctlTAVPanelViewer::setShowLabXPermanent(bool value) {
    m_ShowLabXPermanent = value;
    notify("ShowLabXPermanent");
}

void ctlTAVPanelViewer::setMasterPanel(bool value) {
    m_MasterPanel = value;
    notify("MasterPanel");
}

void ctlTAVPanelViewer::setOnLineMode(bool value) {
    m_OnLineMode = value;
    notify("OnLineMode");
    // The picture is enabled exactly when online mode is off.
    m_PanelPictureEnabled = !value;
}

// --- Methods ----------------------------------------------------------------------------------

void ctlTAVPanelViewer::FocusPaint(bool bVisible) {
    // The frame appears only while FocusVisible is set as well. Passing false hides it without
    // touching that property or the connector images, so a later true brings it back.
    m_FocusFrameVisible = m_FocusVisible && bVisible;
    update();
}

// Compares first, so that an element already in the wanted state is spared the setter and whatever
// it sets off.
void ctlTAVPanelViewer::AllButtonFocusVisible(bool Visible) {
    for (const ElementSlot& slot : m_Elements) {
        if (slot.widget->FocusVisible() != Visible) {
            slot.widget->setFocusVisible(Visible);
        }
    }
}

} // namespace tav::panelview
