/*
 * Runs a scrollable, zoomed work space that holds panel viewer units as child widgets, relays
 * their signals to the host and tracks the selection. Units sit in m_Units from index 1 up, behind
 * a hidden template in slot 0, and an unloaded unit can leave a null gap; LoadedUnits, Unit and
 * IndexOf deal with both. Selection is held twice: as a focus mark on each unit, of which several
 * can be set, and as a single index and address pair. Positions are stored unscaled in twips;
 * scrolling shifts them and applies the zoom as it moves the widget.
 */
#include "systemview/ctltavsystemcreator.h"
#include "systemview/frmproperties.h"

#include "dragframe.h"
#include "support.h"

#include "element/helpscale.h"
#include "element/ledquestion.h"
#include "element/propertybag.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/dialogs.h"
#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

namespace {

constexpr int TextPaste = 160;
constexpr int TextInsertPanel = 119;
constexpr int TextProperties = 2201;
constexpr int TextTitle = 6002;

// The colour of the work space before the user's colour is applied.
constexpr std::int32_t DesignWorkSpaceColor = 0xE0E0E0;

// Shared by QueryKeyboardModifiers and OverrideKeyboardModifiers; while it is empty, the real
// keyboard state counts.
std::optional<Qt::KeyboardModifiers>& modifierOverride() {
    static std::optional<Qt::KeyboardModifiers> value;
    return value;
}

// Red is in the lowest byte, then green, then blue: 0x0000FF gives pure red and 0xE0E0E0 a grey of
// 224, 224, 224. The top byte is dropped.
QColor FromOleColor(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

namespace detail {

std::int32_t RoundTwips(double value) {
    // Under the default rounding mode, halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    const double rounded = std::nearbyint(value);
    // Written as a negated test so that NaN, for which each comparison is false, also ends up
    // here. Converting such a value or one out of range to an integer would be undefined
    // behaviour.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    return static_cast<std::int32_t>(rounded);
}

// An empty or non-numeric entry gives no value, so a caller can tell it from a stored 0 and choose
// its own default.
std::optional<std::int32_t> NumberParameter(model::enumZukParameters parameter) {
    bool ok = false;
    const int value =
        model::clsRegistry().LoadTavoraUserSpecificParameters(parameter).trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

void ShowInformation(QWidget* owner, std::int32_t text) {
    const model::clsLanguage language;
    dialogs::information(owner, language.LoadLanguageStringX(TextTitle),
                         language.LoadLanguageStringX(text));
}

// Anything but an explicit Yes counts as no.
bool AskYesNo(QWidget* owner, std::int32_t text) {
    const model::clsLanguage language;
    return dialogs::question(owner, language.LoadLanguageStringX(TextTitle),
                             language.LoadLanguageStringX(text),
                             dialogs::Buttons::YesNo) == dialogs::Button::Yes;
}

} // namespace detail

using detail::NumberParameter;
using detail::RoundTwips;

// Without an override this asks the window system for the keys held right now, not for the state
// as of the last event the application received.
Qt::KeyboardModifiers QueryKeyboardModifiers() {
    if (modifierOverride()) {
        return *modifierOverride();
    }
    return QGuiApplication::queryKeyboardModifiers();
}

// The override stays in force for all later queries until this is called with an empty value.
void OverrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers) {
    modifierOverride() = modifiers;
}

// The drag frame and both scroll bars are created before anything that uses them; LayoutScrollBars
// runs last because it sets the geometry and page steps of both bars.
ctlTAVSystemCreator::ctlTAVSystemCreator(QWidget* parent) : QWidget(parent), m_MNU_POPUP(this) {
    setAutoFillBackground(true);
    // A click on the free work space takes the focus from a unit, so when the focus returns to
    // that unit OnFocusChanged sees it as new and can mark it again.
    setFocusPolicy(Qt::ClickFocus);

    // 1. Nothing selected.
    m_ActualSelectedLogicalPanel = -1;
    m_ActualSelectedDeviceAddress = -1;
    m_EnablePasteInPopupMenu = false;

    // 2. The template unit: never a unit, never shown.
    auto* unitTemplate = new ctlTAVPanelViewer(this);
    unitTemplate->Move(0, 0, 0, 0);
    unitTemplate->hide();
    // The template fills slot 0, which makes 1 the first index of a real unit and lets
    // UnitUpperBound return 0 for "no units".
    m_Units.emplace_back(unitTemplate);

    m_shpMovingFocus = new DragFrame(this);
    m_shpMovingFocus->hide();

    m_vscScroll = new QScrollBar(Qt::Vertical, this);
    m_hscScroll = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {m_vscScroll, m_hscScroll}) {
        bar->setRange(0, ScrollMaximum);
        // Using a scroll bar leaves the focus with the unit that has it, and so leaves the
        // selection alone.
        bar->setFocusPolicy(Qt::NoFocus);
    }

    // 3. Work-space colour and zoom from the user's parameters. A zoom that is missing or out of
    // range would divide by zero or by nonsense once units are added.
    setWorkSpaceColor(NumberParameter(model::enumWorkSpaceColor).value_or(DesignWorkSpaceColor));
    const auto zoom = NumberParameter(model::enumZoomFactor);
    m_Zoom = zoom && *zoom >= 10 && *zoom <= 200 ? static_cast<std::int16_t>(*zoom) : 100;

    // 4. The work-space menu.
    const model::clsLanguage language;
    m_MNU_POPUP.setObjectName(QStringLiteral("MNU_POPUP"));
    m_MNU_POPUP_INSERT_PANEL = m_MNU_POPUP.addAction(language.LoadLanguageStringX(TextInsertPanel));
    m_MNU_POPUP_INSERT_PANEL->setObjectName(QStringLiteral("MNU_POPUP_INSERT_PANEL"));
    m_MNU_POPUP.addSeparator();
    m_MNU_POPUP_PASTE = m_MNU_POPUP.addAction(language.LoadLanguageStringX(TextPaste));
    m_MNU_POPUP_PASTE->setObjectName(QStringLiteral("MNU_POPUP_PASTE"));
    m_MNU_POPUP.addSeparator();
    m_MNU_POPUP_PROPERTIES = m_MNU_POPUP.addAction(language.LoadLanguageStringX(TextProperties));
    m_MNU_POPUP_PROPERTIES->setObjectName(QStringLiteral("MNU_POPUP_PROPERTIES"));
    connect(m_MNU_POPUP_INSERT_PANEL, &QAction::triggered, this,
            [this] { emit ShowHardwareLibrary(-1); });
    connect(m_MNU_POPUP_PASTE, &QAction::triggered, this, [this] { emit Paste(); });
    connect(m_MNU_POPUP_PROPERTIES, &QAction::triggered, this,
            [this] { ShowProjectStatistics(*this); });

    // 5. Scroll steps of 10 twips at 100 %.
    for (QScrollBar* bar : {m_vscScroll, m_hscScroll}) {
        bar->setSingleStep(ScrollSmallStep);
    }
    connect(m_hscScroll, &QScrollBar::valueChanged, this, &ctlTAVSystemCreator::OnHorizontalScroll);
    connect(m_vscScroll, &QScrollBar::valueChanged, this, &ctlTAVSystemCreator::OnVerticalScroll);

    // 6.
    m_MaxDevicesAtLinkConnector = 0;
    m_CheckResolution = true;

    // One application-wide connection covers focus changes in child widgets at any depth;
    // OnFocusChanged filters out those that do not concern a unit.
    connect(qApp, &QApplication::focusChanged, this, &ctlTAVSystemCreator::OnFocusChanged);
    LayoutScrollBars();
}

ctlTAVSystemCreator::~ctlTAVSystemCreator() {
    // Closing the window while it goes moves the focus, and the units go after this control's
    // members: neither may reach this control any more.
    disconnect(qApp, &QApplication::focusChanged, this, &ctlTAVSystemCreator::OnFocusChanged);
    for (const auto& unit : m_Units) {
        // Slots emptied by UnloadUnit stay in the list as null while a later unit is loaded.
        if (!unit.isNull()) {
            disconnect(unit, nullptr, this, nullptr);
        }
    }
}

// --- Properties ------------------------------------------------------------------------------

void ctlTAVSystemCreator::setParentWindow(QWidget* window) {
    if (window != nullptr && window->isWindow()) {
        m_ParentWindow = window;
    }
}

// The stored value also serves units that come later: LoadUnit hands it to them before it opens
// their file.
void ctlTAVSystemCreator::setTargetSystem(const QString& value) {
    m_TargetSystem = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setTargetSystem(value);
    }
}

void ctlTAVSystemCreator::setHPXEnabled(bool value) {
    m_HPXEnabled = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setHPXEnabled(value);
    }
}

void ctlTAVSystemCreator::setLinkConnector(const QString& value) {
    m_LinkConnector = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setLinkConnector(value);
    }
}

void ctlTAVSystemCreator::setMultiPanel(std::int32_t value) {
    m_MultiPanel = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setMultiPanel(value);
    }
}

void ctlTAVSystemCreator::setPanelLockTime(std::int32_t value) {
    m_PanelLockTime = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setPanelLockTime(value);
    }
}

void ctlTAVSystemCreator::setOnLineMode(bool value) {
    m_OnLineMode = value;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setOnLineMode(value);
    }
}

void ctlTAVSystemCreator::setWorkSpaceColor(std::int32_t colour) {
    m_WorkSpaceColor = colour;
    // Only the Window role changes, on a copy of the current palette; setAutoFillBackground in the
    // constructor makes that role the painted background.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromOleColor(colour));
    setPalette(palette);
}

// Returns twips, whereas the setter takes scroll steps of 10 twips: after setScrollbarPosX(30)
// this returns 300.
std::int32_t ctlTAVSystemCreator::ScrollbarPosX() const {
    return m_hscScroll->value() * 10;
}

void ctlTAVSystemCreator::setScrollbarPosX(std::int32_t steps) {
    // A value that differs from the current one makes the bar emit valueChanged, and through it
    // OnHorizontalScroll moves the units; an equal value does nothing.
    m_hscScroll->setValue(std::clamp(steps, 0, ScrollMaximum));
}

std::int32_t ctlTAVSystemCreator::ScrollbarPosY() const {
    return m_vscScroll->value() * 10;
}

void ctlTAVSystemCreator::setScrollbarPosY(std::int32_t steps) {
    m_vscScroll->setValue(std::clamp(steps, 0, ScrollMaximum));
}

// --- Units -----------------------------------------------------------------------------------

int ctlTAVSystemCreator::UnitUpperBound() const {
    // Finds the highest index still in use, skipping null slots at the end but not those in
    // between: with template, A, null, B, null the result is 3. The loop stops at the template, so
    // the result does not fall below 0.
    int upper = static_cast<int>(m_Units.size()) - 1;
    while (upper > 0 && m_Units[static_cast<std::size_t>(upper)].isNull()) {
        --upper;
    }
    return upper;
}

// Index 0 is refused like any index out of range, so the template is not handed out. A valid index
// can still give null when its unit was unloaded, and callers have to check for that.
ctlTAVPanelViewer* ctlTAVSystemCreator::Unit(int index) const {
    if (index < 1 || index >= static_cast<int>(m_Units.size())) {
        return nullptr;
    }
    return m_Units[static_cast<std::size_t>(index)];
}

// Builds a fresh list in index order, so a caller may unload units while it walks through it. The
// pointers are plain ones and stay good only until the event loop deletes an unloaded unit.
std::vector<ctlTAVPanelViewer*> ctlTAVSystemCreator::LoadedUnits() const {
    std::vector<ctlTAVPanelViewer*> units;
    for (std::size_t i = 1; i < m_Units.size(); ++i) {
        if (m_Units[i] != nullptr) {
            units.push_back(m_Units[i]);
        }
    }
    return units;
}

// Compares pointers without looking into the unit, so it can also answer whether a unit is still
// in the list. Null, the template and unloaded units give -1.
int ctlTAVSystemCreator::IndexOf(const ctlTAVPanelViewer* unit) const {
    for (std::size_t i = 1; i < m_Units.size(); ++i) {
        if (!m_Units[i].isNull() && m_Units[i] == unit) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Differs from LastUnitWithAddress only when several units share an address: this one takes the
// lowest index, the other the highest.
ctlTAVPanelViewer* ctlTAVSystemCreator::FirstUnitWithAddress(std::int32_t address) const {
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->PanelNumber() == address) {
            return unit;
        }
    }
    return nullptr;
}

ctlTAVPanelViewer* ctlTAVSystemCreator::LastUnitWithAddress(std::int32_t address) const {
    ctlTAVPanelViewer* found = nullptr;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->PanelNumber() == address) {
            found = unit;
        }
    }
    return found;
}

// Appends the unit, wires it up, configures it and opens its file. The unit is hidden at the
// start, and this method does not itself raise m_Panels, place the unit or select it.
ctlTAVPanelViewer* ctlTAVSystemCreator::LoadUnit(const QString& strHWCFile,
                                                 std::int16_t intZoomFactor,
                                                 std::int32_t lngImportStandardKeyConfiguration,
                                                 const QString& strExtOptionHWCFile,
                                                 std::int32_t DeviceType) {
    auto* unit = new ctlTAVPanelViewer(this);
    // An explicit hide keeps the unit hidden even when this control is shown later; otherwise Qt
    // would show it along with its parent.
    unit->hide();
    // Null slots at the end are cut off first, so the new unit gets the index after the highest
    // one in use. Gaps in the middle are not refilled, which keeps index order equal to loading
    // order.
    m_Units.resize(static_cast<std::size_t>(UnitUpperBound()) + 1);
    m_Units.emplace_back(unit);
    ConnectUnit(unit);
    // The scroll bars and the drag frame stay above the units.
    m_shpMovingFocus->raise();
    // A new child widget is stacked above its siblings, so the raising has to be repeated for each
    // unit loaded.
    m_vscScroll->raise();
    m_hscScroll->raise();

    const model::clsRegistry registry;
    unit->setShowLabX(registry.LoadTavoraUserSpecificOption(model::enumShowX));
    unit->setShowLabXPermanent(registry.LoadTavoraUserSpecificOption(model::enumShowXPermanent));
    unit->setParentWindow(m_ParentWindow);
    unit->setDPIFontScaleFactor(GetFontDPIScaleFactor());
    unit->setTargetSystem(m_TargetSystem);
    unit->setDeviceType(DeviceType);
    // The settings above come first so that they are in place while the file is opened. The
    // signals are connected by then too, so whatever the unit raises during opening is relayed.
    unit->OpenTVDFile(strHWCFile, intZoomFactor, lngImportStandardKeyConfiguration,
                      strExtOptionHWCFile);
    return unit;
}

void ctlTAVSystemCreator::ConnectUnit(ctlTAVPanelViewer* unit) {
    // The relays: raised again under the same name.
    connect(unit, &ctlTAVPanelViewer::Copy, this, &ctlTAVSystemCreator::Copy);
    connect(unit, &ctlTAVPanelViewer::DeleteKey, this, &ctlTAVSystemCreator::DeleteKey);
    // DeletePanel is both a signal without arguments and a method with several; qOverload<> picks
    // the signal.
    connect(unit, &ctlTAVPanelViewer::DeletePanel, this,
            qOverload<>(&ctlTAVSystemCreator::DeletePanel));
    connect(unit, &ctlTAVPanelViewer::Paste, this, &ctlTAVSystemCreator::Paste);
    connect(unit, &ctlTAVPanelViewer::Cut, this, &ctlTAVSystemCreator::Cut);
    connect(unit, &ctlTAVPanelViewer::ProjectModified, this, &ctlTAVSystemCreator::ProjectModified);
    connect(unit, &ctlTAVPanelViewer::SendKeyDefinition, this,
            &ctlTAVSystemCreator::SendKeyDefinition);
    connect(unit, &ctlTAVPanelViewer::DefineLockedDevice, this,
            &ctlTAVSystemCreator::DefineLockedDevice);
    connect(unit, &ctlTAVPanelViewer::ShowHardwareLibrary, this,
            &ctlTAVSystemCreator::OnUnitShowHardwareLibrary);
    // The arguments of the signal are ignored and the values read from the unit instead. Capturing
    // the raw pointer works because Qt drops the connection when the unit is destroyed.
    connect(unit, &ctlTAVPanelViewer::PanelClicked, this,
            [this, unit](short, int) { OnUnitPanelClicked(*unit); });
    connect(unit, &ctlTAVPanelViewer::ButtonClicked, this,
            [this, unit] { OnUnitButtonClicked(*unit); });
    // Dragging is this control's work; these three are not raised again.
    connect(unit, &ctlTAVPanelViewer::PanelSelected, this,
            [this, unit](float x, float y) { OnUnitPanelSelected(*unit, x, y); });
    connect(unit, &ctlTAVPanelViewer::PanelMoved, this,
            [this](float x, float y) { OnUnitPanelMoved(x, y); });
    connect(unit, &ctlTAVPanelViewer::PanelDeSelected, this,
            [this, unit](float x, float y) { OnUnitPanelDeSelected(*unit, x, y); });
}

void ctlTAVSystemCreator::OnUnitPanelClicked(ctlTAVPanelViewer& unit) {
    // Emitted before the selection pair is updated, so a directly connected slot still finds the
    // previous index and address.
    emit PanelClicked(unit.PanelNumber(), unit.DeviceType());
    m_ActualSelectedLogicalPanel = IndexOf(&unit);
    m_ActualSelectedDeviceAddress = unit.PanelNumber();
    // In port number mode a click also numbers the unit, except for extension units, which have
    // device type 2.
    if (m_ShowVextraPort && unit.DeviceType() != 2) {
        NumberByClick(unit);
    }
}

void ctlTAVSystemCreator::OnUnitButtonClicked(ctlTAVPanelViewer& unit) {
    emit ButtonClicked(unit.PanelNumber());
    // At most the clicked unit keeps a selected key. The unit marks are then cleared as well,
    // since a selected key and selected units exclude each other here.
    for (ctlTAVPanelViewer* other : LoadedUnits()) {
        if (other != &unit) {
            other->setSelectedBaseElementIndex(-1);
        }
    }
    SetNoDeviceSelected();
}

// --- Selection -------------------------------------------------------------------------------

void ctlTAVSystemCreator::Deselect(ctlTAVPanelViewer& unit) {
    // Changes only the mark and its display; a caller that wants the index and address pair reset
    // has to do that itself, as SetNoDeviceSelected does.
    unit.setFocusVisible(false);
    unit.FocusPaint(true);
}

void ctlTAVSystemCreator::OnFocusChanged(QWidget* old, QWidget* now) {
    // The unit whose part has the focus now, and the one that had it: focus moving inside one
    // unit is no new focus for the unit.
    const auto unitOf = [this](QWidget* widget) -> ctlTAVPanelViewer* {
        // Climbs from the focused widget to the direct child of this control that contains it.
        // Widgets outside run out of parents, while a scroll bar or the template fails the test
        // below, and both cases give null.
        for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
            if (w->parentWidget() == this) {
                auto* unit = qobject_cast<ctlTAVPanelViewer*>(w);
                return unit != nullptr && IndexOf(unit) > 0 ? unit : nullptr;
            }
        }
        return nullptr;
    };
    ctlTAVPanelViewer* unit = unitOf(now);
    // Moving from one field to another inside the same unit gives the same unit twice and is
    // ignored.
    if (unit != nullptr && unit != unitOf(old)) {
        UnitTookFocus(*unit);
    }
}

void ctlTAVSystemCreator::UnitTookFocus(ctlTAVPanelViewer& unit) {
    const Qt::KeyboardModifiers held = QueryKeyboardModifiers();
    // Shift or Ctrl keeps the marks of the other units, which is how several units get selected;
    // without them the new unit replaces the whole selection.
    if (!(held & (Qt::ShiftModifier | Qt::ControlModifier))) {
        for (ctlTAVPanelViewer* other : LoadedUnits()) {
            if (other != &unit && other->FocusVisible()) {
                Deselect(*other);
            }
        }
    }
    // A unit with a selected key is not marked as a whole, and during a drag the selection stays
    // as it is. The file name is reported below in either case.
    if (unit.SelectedBaseElementIndex() == -1 && !m_Dragging) {
        unit.setFocusVisible(true);
        unit.FocusPaint(true);
        m_ActualSelectedLogicalPanel = IndexOf(&unit);
        m_ActualSelectedDeviceAddress = unit.PanelNumber();
    }
    emit ActualHWCFile(unit.HWCFileName());
}

// Returns 0 when the unit was selected and 1 when no unit has the address; in the second case the
// earlier marks are already gone. If units share the address, the one with the highest index is
// taken.
std::int32_t ctlTAVSystemCreator::SetSelectedDevice(std::int32_t DeviceAddress) {
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->FocusVisible()) {
            Deselect(*unit);
        }
    }
    ctlTAVPanelViewer* unit = LastUnitWithAddress(DeviceAddress);
    if (unit == nullptr) {
        return 1;
    }
    unit->setFocus(Qt::OtherFocusReason);
    // Lets the focus change take effect first. Any handler may run in here, even one that unloads
    // the unit, so the pointer must not be used again before the IndexOf test.
    QCoreApplication::processEvents();
    if (IndexOf(unit) < 0) {
        return 1; // unloaded while the messages ran
    }
    // Set here explicitly because UnitTookFocus may not have done it: it does not run if the unit
    // already had the focus, and it skips the mark if a key is selected.
    m_ActualSelectedLogicalPanel = IndexOf(unit);
    m_ActualSelectedDeviceAddress = unit->PanelNumber();
    unit->setFocusVisible(true);
    unit->FocusPaint(true);
    return 0;
}

std::int32_t ctlTAVSystemCreator::SetNoDeviceSelected() {
    m_ActualSelectedLogicalPanel = -1;
    m_ActualSelectedDeviceAddress = -1;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->FocusVisible()) {
            Deselect(*unit);
        }
    }
    return 0;
}

// Counts the marks, so it can exceed 1, unlike the single index and address pair.
std::int32_t ctlTAVSystemCreator::CountSelectedPanels() const {
    const auto units = LoadedUnits();
    return static_cast<std::int32_t>(std::count_if(
        units.begin(), units.end(), [](const ctlTAVPanelViewer* u) { return u->FocusVisible(); }));
}

std::int32_t ctlTAVSystemCreator::ExtensionUnit_AnySelected() const {
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        if (unit->FocusVisible() && unit->DeviceType() == 2) {
            return 1;
        }
    }
    return 0;
}

std::int32_t ctlTAVSystemCreator::CountExtensionUnits() const {
    const auto units = LoadedUnits();
    return static_cast<std::int32_t>(
        std::count_if(units.begin(), units.end(),
                      [](const ctlTAVPanelViewer* u) { return u->DeviceType() == 2; }));
}

// --- Work space ------------------------------------------------------------------------------

std::int32_t ctlTAVSystemCreator::ShowContextMenu(float X, float Y) {
    const QString connector = m_LinkConnector.toUpper();
    // These two connectors take one unit only. Once m_Panels is not 0, inserting and pasting are
    // disabled; on other connectors pasting depends on m_EnablePasteInPopupMenu. The upper-case
    // copy makes "bslink" match as well.
    const bool singleUnitChannel =
        connector == QLatin1String("BSLINK") || connector == QLatin1String("INTERN");
    if (!singleUnitChannel || m_Panels == 0) {
        m_MNU_POPUP_INSERT_PANEL->setEnabled(true);
        m_MNU_POPUP_PASTE->setEnabled(m_EnablePasteInPopupMenu);
    } else {
        m_MNU_POPUP_INSERT_PANEL->setEnabled(false);
        m_MNU_POPUP_PASTE->setEnabled(false);
    }
    // X and Y are twips relative to this control: at 15 twips per pixel, 1500 becomes pixel 100.
    const QPoint at(RoundTwips(X / element::TwipsPerPixelX()),
                    RoundTwips(Y / element::TwipsPerPixelY()));
    menus::popup(m_MNU_POPUP, mapToGlobal(at), m_MNU_POPUP_INSERT_PANEL);
    return 0;
}

void ctlTAVSystemCreator::mousePressEvent(QMouseEvent* event) {
    // A press that reaches the control itself is one on the free work space.
    if (m_MagnifierActive) {
        // With the magnifier active the press is swallowed, so the selection stays and no menu
        // opens.
        event->accept();
        return;
    }
    SetNoDeviceSelected();
    if (event->button() == Qt::RightButton) {
        unsetCursor();
        // No menu in port number mode, although the press has already cleared the selection.
        if (!m_ShowVextraPort) {
            const QPointF at = event->position();
            ShowContextMenu(static_cast<float>(at.x() * element::TwipsPerPixelX()),
                            static_cast<float>(at.y() * element::TwipsPerPixelY()));
        }
    }
    event->accept();
}

void ctlTAVSystemCreator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutScrollBars();
}

// Works in twips with a margin of 60. For 800 by 600 pixels at 15 twips per pixel and bars 16
// pixels thick, the vertical bar starts at 12000 - 240 - 60 = 11700, pixel 780, and the horizontal
// bar is just as wide, so the two meet without overlapping. Very small sizes are held at 0.
ctlTAVSystemCreator::ScrollBarLayout ctlTAVSystemCreator::ComputeScrollBarLayout() const {
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    const double width = this->width() * tppX;
    const double height = this->height() * tppY;
    const double extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const auto atLeast0 = [](double v) { return std::max(0.0, v); };
    ScrollBarLayout l;
    l.vWidth = atLeast0(tppX * extent);
    l.vLeft = atLeast0(width - l.vWidth - 60);
    l.vHeight = atLeast0(height - 60);
    l.hHeight = atLeast0(tppY * extent);
    l.hTop = atLeast0(height - l.hHeight - 60);
    l.hWidth = atLeast0(width - l.vWidth - 60);
    return l;
}

void ctlTAVSystemCreator::LayoutScrollBars() {
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    const ScrollBarLayout l = ComputeScrollBarLayout();
    const auto px = [](double twips, double tpp) { return RoundTwips(twips / tpp); };
    m_vscScroll->setGeometry(px(l.vLeft, tppX), 0, px(l.vWidth, tppX), px(l.vHeight, tppY));
    m_hscScroll->setGeometry(0, px(l.hTop, tppY), px(l.hWidth, tppX), px(l.hHeight, tppY));
    UpdatePageSteps();
}

// A page is the visible extent in scroll steps of 10 twips: 800 pixels at 15 twips each are 12000
// twips, a page step of 1200. It has to follow each resize.
void ctlTAVSystemCreator::UpdatePageSteps() {
    m_hscScroll->setPageStep(
        std::max(0, RoundTwips(this->width() * element::TwipsPerPixelX() / 10.0)));
    m_vscScroll->setPageStep(
        std::max(0, RoundTwips(this->height() * element::TwipsPerPixelY() / 10.0)));
}

void ctlTAVSystemCreator::OnHorizontalScroll(int position) {
    const double offset = static_cast<double>(position) * 10.0;
    setUpdatesEnabled(false);
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        // Only the difference to the previous offset is applied. Scrolling from 0 to step 30 gives
        // an offset of 300, so a unit at 1000 goes to 700 and, at 50 % zoom, is moved to 350.
        // Stored positions are thus relative to the current scroll position.
        unit->setLeftNotScaled(
            RoundTwips(static_cast<double>(unit->LeftNotScaled()) + m_PreviousScrollX - offset));
        unit->Move(static_cast<float>(unit->LeftNotScaled() * m_Zoom / 100.0), unit->Top());
    }
    setUpdatesEnabled(true);
    // Stored after the loop, which still needs the old offset; skipping it would apply the same
    // shift again on the next scroll.
    m_PreviousScrollX = offset;
}

void ctlTAVSystemCreator::OnVerticalScroll(int position) {
    const double offset = static_cast<double>(position) * 10.0;
    setUpdatesEnabled(false);
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        // Same scheme as for the horizontal bar. Scrolling back from offset 300 to 100 takes a
        // unit from 700 to 900, and its left edge is passed through unchanged.
        unit->setTopNotScaled(
            RoundTwips(static_cast<double>(unit->TopNotScaled()) + m_PreviousScrollY - offset));
        unit->Move(unit->Left(), static_cast<float>(unit->TopNotScaled() * m_Zoom / 100.0));
    }
    setUpdatesEnabled(true);
    m_PreviousScrollY = offset;
}

// --- Display and the LED question's hop to the host ---

std::int32_t ctlTAVSystemCreator::GetFontDPI() const {
    return element::GetScreenDpi();
}

double ctlTAVSystemCreator::GetFontDPIScaleFactor() const {
    return element::GetDpiScaleFactor();
}

// The answer comes from an ancestor widget; if none gives one, the LED counts as not yet defined.
bool ctlTAVSystemCreator::CheckIfLedIsAlreadyDefined(int LedType, int lngLayer) {
    return element::AskAncestorCheckIfLedIsAlreadyDefined(*this, LedType, lngLayer).value_or(false);
}

// --- Persistence -----------------------------------------------------------------------------

void ctlTAVSystemCreator::WriteProperties(element::PropertyBag& bag) const {
    // Stores the raw bar value in steps, the measure setScrollbarPosY takes, not the twips that
    // ScrollbarPosY returns.
    bag.WriteProperty(QStringLiteral("ScrollbarPosY"), m_vscScroll->value(), 0);
    bag.WriteProperty(QStringLiteral("ScrollbarPosX"), m_hscScroll->value(), 0);
    bag.WriteProperty(QStringLiteral("CheckResolution"), m_CheckResolution, false);
    bag.WriteProperty(QStringLiteral("MaxDevicesAtLinkConnector"), m_MaxDevicesAtLinkConnector, 0);
    bag.WriteProperty(QStringLiteral("PositionLocked"), m_PositionLocked, false);
    bag.WriteProperty(QStringLiteral("ShowVextraPort"), m_ShowVextraPort, false);
    bag.WriteProperty(QStringLiteral("WorkSpaceColor"), m_WorkSpaceColor, 0);
    bag.WriteProperty(QStringLiteral("Panels"), m_Panels, 0);
    bag.WriteProperty(QStringLiteral("OnLineMode"), m_OnLineMode, false);
    bag.WriteProperty(QStringLiteral("ActualSelectedLogicalPanel"), m_ActualSelectedLogicalPanel,
                      -1);
    bag.WriteProperty(QStringLiteral("ActualSelectedDeviceAddress"), m_ActualSelectedDeviceAddress,
                      -1);
    bag.WriteProperty(QStringLiteral("RealVisibleButtonsInTheProject"),
                      m_RealVisibleButtonsInTheProject, 0);
    bag.WriteProperty(QStringLiteral("TargetSystem"), m_TargetSystem, QString());
    bag.WriteProperty(QStringLiteral("LinkInterface"), m_LinkInterface, QString());
    bag.WriteProperty(QStringLiteral("LinkConnector"), m_LinkConnector, QString());
}

void ctlTAVSystemCreator::ReadProperties(const element::PropertyBag&) {
    // The stored keys are deliberately not applied: start-up and the host decide the state, so
    // a stale bag cannot bring back an old selection, unit count or scroll position.
}

} // namespace tav::systemview
