/*
 * Implements an element widget of a keyboard unit that paints only its marks: a focus frame, an X
 * and a tick. The set accessors store a value, announce it through propertyChanged and, where it
 * affects the look, update the drawn parts or lay out the geometry, which is kept in twips and
 * converted to pixels for sizing, painting and hit tests. Focus, key and mouse events raise the
 * host's signals or open the dialogs through hooks. Which element is being edited is shared state
 * in EditingState, and the tick is decided for that element alone. Settings travel to and from a
 * property bag through one table.
 */
#include "element/ctltavbaseelement.h"

#include "element/helpscale.h"
#include "element/ledquestion.h"
#include "element/modconstants.h"
#include "element/propertybag.h"
#include "element/scancodebuffers.h"

#include "vbconvert.h"

#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "platform/dialogs.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace tav::element {

namespace {

using detail::InRange;

// The number holds red in its lowest byte, then green, then blue, the reverse of the usual RRGGBB
// notation: 255 gives pure red and 0xFF0000 gives pure blue. The top byte is dropped.
QColor colourOf(std::int32_t bgr) {
    // Made unsigned before the shifts, so that a negative value cannot drag its sign bit into the
    // colour bytes.
    const auto value = static_cast<std::uint32_t>(bgr);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// A focus change caused by another window coming to the front, or by a pop-up, is no focus
// change of the element: the selected key keeps its frame while a dialog or menu is open and
// raises no second SendKeyDefinition when it closes.
bool countsAsFocusChange(const QFocusEvent* event) {
    // Both focusInEvent and focusOutEvent ask this, so the two stay paired: a change that left the
    // frame alone on the way out also raises nothing on the way back in.
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

// Pixels beside a drawn line that still count as on it, so that a one-pixel frame can be hit.
constexpr int kHitSlack = 1;

// The persisted settings: key, type and default as the host's stored bags have them.
enum class BagType { Int32, Int16, UInt8, Bool, String };

// One row ties a bag key to its default and to the accessors of the element. ReadProperties walks
// the rows through set, WriteProperties goes through get, and both hand the same defaultValue to
// the bag, so the two directions cannot drift apart.
struct BagEntry {
    const char* key;
    BagType type;
    QVariant defaultValue;
    // Gives the current value as it goes into the bag; the 16-bit and 8-bit settings are widened
    // to int here.
    std::function<QVariant(const ctlTAVBaseElement&)> get;
    // Applies a converted value through the set accessor; false when it does not convert.
    std::function<bool(ctlTAVBaseElement&, const QVariant&)> set;
};

// Builds the set function of a row for a number type T. The value must first convert to a number
// and then pass InRange for T; otherwise the accessor is not called and false is returned, which
// makes ReadProperties stop.
template <typename T, typename Setter> auto numberSetter(Setter setter) {
    return [setter](ctlTAVBaseElement& e, const QVariant& v) {
        const auto value = InRange<T>(detail::VariantToNumber(v));
        if (!value) {
            return false;
        }
        // std::invoke lets the same code take a member function pointer, as for SizeX, or a lambda
        // that carries a layer or key position.
        std::invoke(setter, e, *value);
        return true;
    };
}

// Same contract as numberSetter, with the conversion to bool deciding whether the accessor is
// called.
template <typename Setter> auto boolSetter(Setter setter) {
    return [setter](ctlTAVBaseElement& e, const QVariant& v) {
        const auto value = detail::VariantToBool(v);
        if (!value) {
            return false;
        }
        std::invoke(setter, e, *value);
        return true;
    };
}

// Same contract again for text. An empty string that converts is still a value and is passed on;
// the test is on the conversion, not on the content.
template <typename Setter> auto stringSetter(Setter setter) {
    return [setter](ctlTAVBaseElement& e, const QVariant& v) {
        const auto value = detail::VariantToString(v);
        if (!value) {
            return false;
        }
        std::invoke(setter, e, *value);
        return true;
    };
}

// In the order the settings are read.
const std::vector<BagEntry>& bagEntries() {
    using E = ctlTAVBaseElement;
    // Built once, at the first call, and shared by all elements. The rows therefore hold no
    // element; each get and set receives the element it works on.
    static const std::vector<BagEntry> entries = [] {
        std::vector<BagEntry> list;
        // The three helpers add a row each. They reach the list by reference because they are used
        // just while it is built, but the getter and setter are copied into the stored functions,
        // which live on long after the helpers are gone.
        const auto int32 = [&](const char* key, int def, auto getter, auto setter) {
            list.push_back({key, BagType::Int32, def,
                            [getter](const E& e) { return QVariant(int(std::invoke(getter, e))); },
                            numberSetter<std::int32_t>(setter)});
        };
        const auto boolean = [&](const char* key, bool def, auto getter, auto setter) {
            list.push_back({key, BagType::Bool, def,
                            [getter](const E& e) { return QVariant(bool(std::invoke(getter, e))); },
                            boolSetter(setter)});
        };
        const auto string = [&](const char* key, auto getter, auto setter) {
            list.push_back({key, BagType::String, QString(),
                            [getter](const E& e) { return QVariant(std::invoke(getter, e)); },
                            stringSetter(setter)});
        };
        static const char* const keyNumbers[] = {
            "HardwareNumberKey1", "HardwareNumberKey2", "HardwareNumberKey3", "HardwareNumberKey4",
            "HardwareNumberKey5", "HardwareNumberKey6", "HardwareNumberKey7"};
        static const char* const ledTypes[] = {"LedType1", "LedType2", "LedType3", "LedType4"};
        static const char* const releases[] = {"ReleaseKeyDefLayer1", "ReleaseKeyDefLayer2",
                                               "ReleaseKeyDefLayer3", "ReleaseKeyDefLayer4"};
        static const char* const presses[] = {"PressKeyDefLayer1", "PressKeyDefLayer2",
                                              "PressKeyDefLayer3", "PressKeyDefLayer4"};

        // The order of the rows matters, since reading goes through the set accessors with all
        // their side effects and ends at the first value that does not convert: a row further down
        // may rely on those above it being set.
        int32("HardwareNumberKey", -1, &E::HardwareNumberKey, &E::setHardwareNumberKey);
        for (int n = 1; n <= 7; ++n) {
            // The position n is captured by value, so each stored function keeps its own number; a
            // reference would refer to a loop variable that no longer exists when the row is used.
            int32(
                keyNumbers[n - 1], -1, [n](const E& e) { return e.HardwareNumberKeyN(n); },
                [n](E& e, std::int32_t v) { e.setHardwareNumberKeyN(n, v); });
        }
        int32("WizardOptions", NormalKey, &E::WizardOptions, &E::setWizardOptions);
        // Written out in full because the int32 helper would check against the 32-bit range,
        // whereas setSizeX takes a 16-bit number. ZoomFactor and FocusWidth are written out for
        // the same reason, each with its own type.
        list.push_back({"SizeX", BagType::Int16, 20,
                        [](const E& e) { return QVariant(int(e.SizeX())); },
                        numberSetter<std::int16_t>(&E::setSizeX)});
        int32("ElementType", 0, &E::ElementType, &E::setElementType);
        list.push_back({"ZoomFactor", BagType::Int16, 100,
                        [](const E& e) { return QVariant(int(e.ZoomFactor())); },
                        numberSetter<std::int16_t>(&E::setZoomFactor)});
        // The default 255 comes out as pure red in colourOf.
        int32("FocusColor", 255, &E::FocusColor, &E::setFocusColor);
        boolean("FocusVisible", true, &E::FocusVisible, &E::setFocusVisible);
        list.push_back({"FocusWidth", BagType::UInt8, 1,
                        [](const E& e) { return QVariant(int(e.FocusWidth())); },
                        numberSetter<std::uint8_t>(&E::setFocusWidth)});
        boolean("WizardOn", false, &E::WizardOn, &E::setWizardOn);
        for (int n = 1; n <= 4; ++n) {
            int32(
                ledTypes[n - 1], LedNotEnabled, [n](const E& e) { return e.LEDTypeLayer(n); },
                [n](E& e, std::int32_t v) { e.setLEDTypeLayer(n, v); });
        }
        for (int n = 1; n <= 4; ++n) {
            string(
                releases[n - 1], [n](const E& e) { return e.ReleaseKeyDefLayer(n); },
                [n](E& e, const QString& v) { e.setReleaseKeyDefLayer(n, v); });
        }
        for (int n = 1; n <= 4; ++n) {
            string(
                presses[n - 1], [n](const E& e) { return e.PressKeyDefLayer(n); },
                [n](E& e, const QString& v) { e.setPressKeyDefLayer(n, v); });
        }
        int32("OriginalPosX", 0, &E::OriginalPosX, &E::setOriginalPosX);
        int32("OriginalPosY", 0, &E::OriginalPosY, &E::setOriginalPosY);
        int32("HardwareNumberLed", 0, &E::HardwareNumberLed, &E::setHardwareNumberLed);
        boolean("ShowX", false, &E::ShowX, &E::setShowX);
        boolean("ShowXPermanent", false, &E::ShowXPermanent, &E::setShowXPermanent);
        string("ButtonNotes", &E::ButtonNotes, &E::setButtonNotes);
        int32("KeyDefinedColor", 0, &E::KeyDefinedColor, &E::setKeyDefinedColor);
        // Has to come after ElementType, the LED types and the key definitions: its set accessor
        // calls UpdateDefinedMark, which judges from exactly these whether the tick is shown.
        boolean("ShowDefined", false, &E::ShowDefined, &E::setShowDefined);
        // Its set accessor lays out the sizes again, so the geometry also picks up the FocusWidth
        // read further up, whose own accessor does no layout.
        int32("XElementSize", XSizeMedium, &E::XElementSize, &E::setXElementSize);
        string("TargetSystem", &E::TargetSystem, &E::setTargetSystem);
        int32("HardwareNumberButton", 0, &E::HardwareNumberButton, &E::setHardwareNumberButton);
        return list;
    }();
    return entries;
}

// The order in which the settings are written.
const char* const kWriteOrder[] = {"HardwareNumberKey",
                                   "HardwareNumberKey1",
                                   "HardwareNumberKey2",
                                   "HardwareNumberKey3",
                                   "HardwareNumberKey4",
                                   "HardwareNumberKey5",
                                   "HardwareNumberKey6",
                                   "HardwareNumberKey7",
                                   "SizeX",
                                   "ElementType",
                                   "ZoomFactor",
                                   "FocusColor",
                                   "FocusWidth",
                                   "WizardOn",
                                   "LedType1",
                                   "LedType2",
                                   "LedType3",
                                   "LedType4",
                                   "FocusVisible",
                                   "ReleaseKeyDefLayer1",
                                   "ReleaseKeyDefLayer2",
                                   "ReleaseKeyDefLayer3",
                                   "ReleaseKeyDefLayer4",
                                   "PressKeyDefLayer1",
                                   "PressKeyDefLayer2",
                                   "PressKeyDefLayer3",
                                   "PressKeyDefLayer4",
                                   "OriginalPosX",
                                   "OriginalPosY",
                                   "HardwareNumberButton",
                                   "HardwareNumberLed",
                                   "ShowX",
                                   "ShowXPermanent",
                                   "ButtonNotes",
                                   "KeyDefinedColor",
                                   "ShowDefined",
                                   "XElementSize",
                                   "WizardOptions",
                                   "TargetSystem"};

// Names for propertyChanged, indexed by layer minus one. They differ from the bag keys of the same
// settings, LedType1 to LedType4, so the two sets of names cannot be exchanged for one another.
const char* const kLEDTypeNames[] = {"LEDTypeLayer1", "LEDTypeLayer2", "LEDTypeLayer3",
                                     "LEDTypeLayer4"};
// For the press and release definitions the announced names and the bag keys are spelled alike,
// but these arrays serve the notifications.
const char* const kPressNames[] = {"PressKeyDefLayer1", "PressKeyDefLayer2", "PressKeyDefLayer3",
                                   "PressKeyDefLayer4"};
const char* const kReleaseNames[] = {"ReleaseKeyDefLayer1", "ReleaseKeyDefLayer2",
                                     "ReleaseKeyDefLayer3", "ReleaseKeyDefLayer4"};
const char* const kKeyNumberNames[] = {
    "HardwareNumberKey1", "HardwareNumberKey2", "HardwareNumberKey3", "HardwareNumberKey4",
    "HardwareNumberKey5", "HardwareNumberKey6", "HardwareNumberKey7"};

// The question asked before the button wizard replaces a manual definition: texts with their
// line breaks between them.
QString wizardQuestionText(const model::clsLanguage& language) {
    const auto text = [&](int id) { return language.LoadLanguageStringX(id); };
    // Two line feeds leave one blank line between texts and three leave two; the wider gap sets
    // the first and the last text apart from the four in the middle.
    const QString two = QStringLiteral("\n\n");
    const QString three = QStringLiteral("\n\n\n");
    return text(2403) + three + text(2404) + two + text(2405) + two + text(2406) + two +
           text(2407) + three + text(2408);
}

} // namespace

// The accessors called here also raise propertyChanged, but nothing can be connected to the signal
// yet, so these notifications reach nobody.
ctlTAVBaseElement::ctlTAVBaseElement(QWidget* parent) : QWidget(parent) {
    // Transparent: where no part is drawn the unit's bitmap shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    // Together with the attribute above, this keeps Qt from filling the widget with a background
    // before paintEvent, which would cover the bitmap underneath.
    setAutoFillBackground(false);
    // Tab reaches the element; a pointer press gives it the focus only on a drawn part.
    setFocusPolicy(Qt::TabFocus);
    // The element has no extent until a size is set and laid out; applyWidgetSize then gives it
    // its real one.
    resize(0, 0);
    // The scan code sequences live in m_Record alone and have no accessor of their own here, so
    // they must be set up before the first record is handed out. The other fields of the record
    // are filled from members when it is asked for.
    for (int layer = 1; layer <= 4; ++layer) {
        *m_Record.PressScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::NewElementSequence();
        *m_Record.ReleaseScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::NewElementSequence();
    }
    setDPIFontScaleFactor(1.0);
    // In this class -1 is the starting value of the key numbers, here and as the default in the
    // bag, while the LED and button numbers have 0 as their bag default.
    setHardwareNumberKey(-1);
    for (int n = 1; n <= 7; ++n) {
        setHardwareNumberKeyN(n, -1);
    }
}

ctlTAVBaseElement::~ctlTAVBaseElement() = default;

// Announces a property by name. The set accessors call it without comparing old and new values, so
// setting the same value again is announced again; a receiver that answers by setting the same
// property would call itself without end.
void ctlTAVBaseElement::notify(const char* name) {
    emit propertyChanged(QString::fromLatin1(name));
}

// --- Properties -------------------------------------------------------------------------------

void ctlTAVBaseElement::setDPIFontScaleFactor(double value) {
    m_DPIFontScaleFactor = value;
}

// Takes top-level widgets alone. Null or a child widget is ignored and the former window stays, so
// this cannot be used to clear it. The window is handed to the dialogs as their parent.
void ctlTAVBaseElement::setParentWindow(QWidget* window) {
    if (window != nullptr && window->isWindow()) {
        m_ParentWindow = window;
    }
}

void ctlTAVBaseElement::setWizardOptions(std::int32_t value) {
    m_WizardOptions = value;
    notify("WizardOptions");
}

// The size of the X is an input of the layout, so both sizes are set again to have the lines
// computed anew. Receivers therefore see SizeX and SizeY announced as well, although their values
// are the same.
void ctlTAVBaseElement::setXElementSize(std::int32_t value) {
    m_XElementSize = value;
    notify("XElementSize");
    setSizeX(m_SizeX);
    setSizeY(m_SizeY);
}

// Switching the focus display off hides the frames at once, and the X unless it is permanent.
// Switching it on shows nothing yet; the parts appear at the next UpdateFocus.
void ctlTAVBaseElement::setFocusVisible(bool value) {
    m_FocusVisible = value;
    notify("FocusVisible");
    if (!value) {
        setFramesVisible(false, false);
        if (!m_ShowXPermanent) {
            setXVisible(false);
        }
    }
}

void ctlTAVBaseElement::setFocusWidth(std::uint8_t value) {
    m_FocusWidth = value;
    notify("FocusWidth");
    // A width of 0 is stored and announced, but the frame and the X keep the pen width they had:
    // after 3 and then 0 they are still drawn 3 pixels wide. A new width repaints at once, while
    // the geometry, which also depends on it, follows at the next layout.
    if (value != 0) {
        m_Parts.FrameBorderWidth = value;
        m_Parts.XLineWidth = value;
        update();
    }
}

void ctlTAVBaseElement::setFocusColor(std::int32_t value) {
    m_FocusColor = value;
    notify("FocusColor");
    m_Parts.FocusPartColor = value;
    update();
}

void ctlTAVBaseElement::setWizardOn(bool value) {
    m_WizardOn = value;
    notify("WizardOn");
}

void ctlTAVBaseElement::setDeviceType(std::int32_t value) {
    m_DeviceType = value;
    notify("DeviceType");
}

void ctlTAVBaseElement::setSizeY(std::int16_t value) {
    m_SizeY = value;
    notify("SizeY");
    layoutY();
}

// The value is stored and announced before the layout, so a directly connected receiver sees the
// new number while the widget still has its old extent.
void ctlTAVBaseElement::setSizeX(std::int16_t value) {
    m_SizeX = value;
    notify("SizeX");
    layoutX();
}

void ctlTAVBaseElement::setElementType(std::int32_t value) {
    m_ElementType = value;
    notify("ElementType");
}

void ctlTAVBaseElement::setZoomFactor(std::int16_t value) {
    m_ZoomFactor = value;
    notify("ZoomFactor");
    // Both sizes set again, laid out in both directions with one resize: a zoom of a channel
    // full of units does this for every element.
    notify("SizeX");
    notify("SizeY");
    // With a zoom of 0 or without any size there is nothing to lay out, and the geometry stays as
    // it was. The value itself is stored and announced in any case.
    if (m_ZoomFactor == 0 || (m_SizeX == 0 && m_SizeY == 0)) {
        return;
    }
    // Each direction is tested on its own: an element with a width but no height yet gets its
    // width laid out, and the height keeps its former geometry.
    if (m_SizeX != 0) {
        LayoutWidth(m_Geometry, m_SizeX, layoutInput(TwipsPerPixelX()));
    }
    if (m_SizeY != 0) {
        LayoutHeight(m_Geometry, m_SizeY, layoutInput(TwipsPerPixelY()));
    }
    applyWidgetSize();
}

// Layers count from 1 to 4 and are stored from index 0. A layer outside this range reads as 0
// here, and the set accessor ignores it without a notification; the key definitions and key
// numbers are handled the same way.
std::int32_t ctlTAVBaseElement::LEDTypeLayer(int layer) const {
    return layer >= 1 && layer <= 4 ? m_LEDTypeLayer[static_cast<std::size_t>(layer - 1)] : 0;
}

void ctlTAVBaseElement::setLEDTypeLayer(int layer, std::int32_t value) {
    if (layer < 1 || layer > 4) {
        return;
    }
    m_LEDTypeLayer[static_cast<std::size_t>(layer - 1)] = value;
    notify(kLEDTypeNames[layer - 1]);
}

QString ctlTAVBaseElement::ReleaseKeyDefLayer(int layer) const {
    return layer >= 1 && layer <= 4 ? m_ReleaseKeyDefLayer[static_cast<std::size_t>(layer - 1)]
                                    : QString();
}

void ctlTAVBaseElement::setReleaseKeyDefLayer(int layer, const QString& value) {
    if (layer < 1 || layer > 4) {
        return;
    }
    m_ReleaseKeyDefLayer[static_cast<std::size_t>(layer - 1)] = value;
    notify(kReleaseNames[layer - 1]);
}

QString ctlTAVBaseElement::PressKeyDefLayer(int layer) const {
    return layer >= 1 && layer <= 4 ? m_PressKeyDefLayer[static_cast<std::size_t>(layer - 1)]
                                    : QString();
}

void ctlTAVBaseElement::setPressKeyDefLayer(int layer, const QString& value) {
    if (layer < 1 || layer > 4) {
        return;
    }
    m_PressKeyDefLayer[static_cast<std::size_t>(layer - 1)] = value;
    notify(kPressNames[layer - 1]);
}

void ctlTAVBaseElement::setOriginalPosX(std::int32_t value) {
    m_OriginalPosX = value;
    notify("OriginalPosX");
}

void ctlTAVBaseElement::setOriginalPosY(std::int32_t value) {
    m_OriginalPosY = value;
    notify("OriginalPosY");
}

void ctlTAVBaseElement::setHardwareNumberKey(std::int32_t value) {
    m_HardwareNumberKey = value;
    notify("HardwareNumberKey");
}

// Seven further key positions, counted from 1; they are separate from HardwareNumberKey, which has
// its own member. A position out of range reads as 0, which differs from the -1 that the
// constructor stores.
std::int32_t ctlTAVBaseElement::HardwareNumberKeyN(int position) const {
    return position >= 1 && position <= 7
               ? m_HardwareNumberKeyN[static_cast<std::size_t>(position - 1)]
               : 0;
}

void ctlTAVBaseElement::setHardwareNumberKeyN(int position, std::int32_t value) {
    if (position < 1 || position > 7) {
        return;
    }
    m_HardwareNumberKeyN[static_cast<std::size_t>(position - 1)] = value;
    notify(kKeyNumberNames[position - 1]);
}

void ctlTAVBaseElement::setHardwareNumberLed(std::int32_t value) {
    m_HardwareNumberLed = value;
    notify("HardwareNumberLed");
}

void ctlTAVBaseElement::setHardwareNumberButton(std::int32_t value) {
    m_HardwareNumberButton = value;
    notify("HardwareNumberButton");
}

void ctlTAVBaseElement::setShowDefined(bool value) {
    m_ShowDefined = value;
    notify("ShowDefined");
    // UpdateDefinedMark works on the element registered in EditingState, so this one must be
    // registered first; otherwise the tick of another element would be decided. The registration
    // remains afterwards, so setting this property also changes which element counts as the actual
    // one.
    EditingState().gctlActualBaseElement = this;
    UpdateDefinedMark();
}

void ctlTAVBaseElement::setKeyDefinedColor(std::int32_t value) {
    m_KeyDefinedColor = value;
    notify("KeyDefinedColor");
    m_Parts.DefinedPartColor = value;
    update();
}

// Brings m_Record up to date from the members and returns a copy. The members are the leading
// values for these fields, so a change made to them in m_Record alone is overwritten here; the
// scan code sequences are not touched and come out as last stored. The method is const although it
// writes the record.
udtZukBaseElement_ScanCodeInfo ctlTAVBaseElement::ZukBaseElementScanCodeBuffer() const {
    m_Record.lngButtonHardwareNumber = m_HardwareNumberButton;
    m_Record.lngKeyHardwareNumber = m_HardwareNumberKey;
    for (int n = 1; n <= 7; ++n) {
        *m_Record.KeyHardwareNumber(n) = HardwareNumberKeyN(n);
    }
    m_Record.lngLedHardwareNumber = m_HardwareNumberLed;
    for (int layer = 1; layer <= 4; ++layer) {
        *m_Record.LEDTypeLayer(layer) = static_cast<enumLedType>(LEDTypeLayer(layer));
    }
    m_Record.enumWizardButtonType = static_cast<enumWizardOptions>(m_WizardOptions);
    for (int layer = 1; layer <= 4; ++layer) {
        *m_Record.PressString(layer) = PressKeyDefLayer(layer);
    }
    for (int layer = 1; layer <= 4; ++layer) {
        *m_Record.ReleaseString(layer) = ReleaseKeyDefLayer(layer);
    }
    m_Record.strBaseElementNotes = m_ButtonNotes;
    m_Record.enumBaseElementType = static_cast<enumZukBaseElementType>(m_ElementType);
    return m_Record;
}

void ctlTAVBaseElement::setZukBaseElementScanCodeBuffer(
    const udtZukBaseElement_ScanCodeInfo& record) {
    // Copied first: the caller's record may live in this element.
    udtZukBaseElement_ScanCodeInfo copy = record;
    // The whole record is kept because the scan code sequences have no other home. The accessors
    // below then carry the remaining values into the members and announce them, without which the
    // next ZukBaseElementScanCodeBuffer would put the old values back.
    m_Record = copy;
    setWizardOptions(copy.enumWizardButtonType);
    setHardwareNumberButton(copy.lngButtonHardwareNumber);
    setHardwareNumberKey(copy.lngKeyHardwareNumber);
    for (int n = 1; n <= 7; ++n) {
        setHardwareNumberKeyN(n, *copy.KeyHardwareNumber(n));
    }
    setHardwareNumberLed(copy.lngLedHardwareNumber);
    for (int layer = 1; layer <= 4; ++layer) {
        setLEDTypeLayer(layer, *copy.LEDTypeLayer(layer));
    }
    for (int layer = 1; layer <= 4; ++layer) {
        setPressKeyDefLayer(layer, *copy.PressString(layer));
    }
    for (int layer = 1; layer <= 4; ++layer) {
        setReleaseKeyDefLayer(layer, *copy.ReleaseString(layer));
    }
}

void ctlTAVBaseElement::setShowX(bool value) {
    m_ShowX = value;
    notify("ShowX");
}

void ctlTAVBaseElement::setHPXEnabled(bool value) {
    m_HPXEnabled = value;
}

void ctlTAVBaseElement::setTargetSystem(const QString& value) {
    m_TargetSystem = value;
    notify("TargetSystem");
}

void ctlTAVBaseElement::setButtonNotes(const QString& value) {
    m_ButtonNotes = value;
    notify("ButtonNotes");
}

// Takes effect at once, whether or not the element has the focus: true shows the X immediately and
// false hides it immediately. ShowX, in contrast, is first consulted at the next UpdateFocus.
void ctlTAVBaseElement::setShowXPermanent(bool value) {
    m_ShowXPermanent = value;
    notify("ShowXPermanent");
    setXVisible(value);
}

// --- Methods ----------------------------------------------------------------------------------

void ctlTAVBaseElement::OpenPropertiesDialog() {
    // Registered before the hook is looked up, so the element becomes the actual one even when no
    // dialog is installed.
    EditingState().gctlActualBaseElement = this;
    const auto& show = CurrentElementDialogHooks().PropertiesDialog;
    if (!show) {
        return;
    }
    try {
        show(*this, ParentWindow());
    } catch (const std::exception&) {
        // A failing dialog ends the call quietly; what it did stays.
    }
}

// Picks the dialog or the wizard, runs it through its hook and then reports the definitions
// through SendKeyDefinition. The flag tested first keeps a second call, for instance by Enter
// while the window is open, from opening another window for this element.
void ctlTAVBaseElement::OpenConfigurationDialog() {
    if (blnConfigurationDialogOpen) {
        return;
    }
    modConstants& state = EditingState();
    // The state before editing is saved ahead of the type check, so it is replaced for Key and
    // OvalKeySwitch too, although these two open no window and do not become the actual element.
    state.gudtSavedBaseElementInfo = ZukBaseElementScanCodeBuffer();
    if (m_ElementType == Key || m_ElementType == OvalKeySwitch) {
        return;
    }
    state.gctlActualBaseElement = this;
    // The limit depends on this element's setting and lies in shared state, so it has to be set
    // anew before each opening; otherwise the value left by another element would apply.
    state.glngMaxScanCodeBytesPerLayer =
        m_HPXEnabled ? MaxScanCodeBytesPerLayerHpx : MaxScanCodeBytesPerLayer;

    enum class Window { None, ConfigurationDialog, ButtonWizard };
    // The wizard is the starting choice. It gives way to the configuration dialog when WizardOn is
    // off. When it is on and the element has a non-empty manual definition, the user is asked;
    // with an empty one there is nothing to lose and the wizard opens directly.
    Window window = Window::ButtonWizard;
    if (!m_WizardOn) {
        window = Window::ConfigurationDialog;
    } else if (m_WizardOptions == ManuallyDefined && !IsKeyDefinitionEmpty()) {
        const model::clsLanguage language;
        dialogs::MessageRequest request;
        request.icon = dialogs::Icon::Critical;
        request.title = language.LoadLanguageStringX(6002);
        request.text = wizardQuestionText(language);
        request.buttons = dialogs::Buttons::YesNoCancel;
        const dialogs::Button answer = dialogs::messageBox(ParentWindow(), request);
        // Yes keeps the manual way and opens the configuration dialog, No goes on to the wizard,
        // and any other answer opens nothing. Even then SendKeyDefinition is raised at the end,
        // with the unchanged definitions.
        window = answer == dialogs::Button::Yes  ? Window::ConfigurationDialog
                 : answer == dialogs::Button::No ? Window::ButtonWizard
                                                 : Window::None;
    }

    if (window != Window::None) {
        const ElementDialogHooks& hooks = CurrentElementDialogHooks();
        // The element may be deleted while its window is open. The guarded pointer turns null in
        // that case, which is the one way to find out without touching the deleted object.
        const QPointer<ctlTAVBaseElement> self(this);
        blnConfigurationDialogOpen = true;
        try {
            if (window == Window::ConfigurationDialog && hooks.ConfigurationDialog) {
                hooks.ConfigurationDialog(*this, ParentWindow());
            } else if (window == Window::ButtonWizard && hooks.ButtonWizard) {
                // The last argument is 2 for a pure LED element and 1 for the other types.
                hooks.ButtonWizard(*this, ParentWindow(), m_ElementType == Led ? 2 : 1);
            }
        } catch (const std::exception&) {
            // Showing the window failed; the event below is raised all the same.
        }
        // Must come before the flag is reset and the signal raised, since both would reach into
        // the deleted element.
        if (self.isNull()) {
            return;
        }
        blnConfigurationDialogOpen = false;
    }
    emitSendKeyDefinition();
}

// Shows the frame that fits the element type: an ellipse for the oval types and the LED, a
// rectangle for the rectangular types and Key. An unknown type leaves the frames as they are. The
// X is switched on here when ShowX asks for it but not switched off; that is left to focusOutEvent
// and the accessors.
void ctlTAVBaseElement::UpdateFocus() {
    if (m_FocusVisible) {
        switch (m_ElementType) {
        case Led:
        case Oval:
        case OvalLed:
        case OvalKeySwitch:
            setFramesVisible(false, true);
            break;
        case Rect:
        case RectLed:
        case Key:
            setFramesVisible(true, false);
            break;
        default:
            break;
        }
    } else {
        setFramesVisible(false, false);
    }
    if (m_ShowX && m_FocusVisible) {
        setXVisible(true);
    }
}

// Takes the user's settings from the registry over into the element. If, say, the focus width does
// not convert, the new focus colour is already in place while the X, wizard and tick settings keep
// their old values.
void ctlTAVBaseElement::Refresh() {
    const model::clsRegistry registry;
    const auto parameter = [&](model::enumZukParameters index) {
        return detail::ParseNumber(registry.LoadTavoraUserSpecificParameters(index));
    };
    const auto option = [&](model::enumZukOption index) {
        return registry.LoadTavoraUserSpecificOption(index);
    };
    // Each setting is applied before the next is read; the first that does not convert ends it.
    const auto focusColor = InRange<std::int32_t>(parameter(model::enumFoucsColor));
    if (!focusColor) {
        return;
    }
    setFocusColor(*focusColor);
    const auto focusWidth = InRange<std::uint8_t>(parameter(model::enumFocusWidth));
    if (!focusWidth) {
        return;
    }
    setFocusWidth(*focusWidth);
    setShowX(option(model::enumShowX));
    setShowXPermanent(option(model::enumShowXPermanent));
    setWizardOn(option(model::enumButtonWizard));
    const auto definedColor = InRange<std::int32_t>(parameter(model::enumKeyDefinedColor));
    if (!definedColor) {
        return;
    }
    // The colour is set before ShowDefined, so a tick that appears through the next call is
    // already drawn in the new colour.
    setKeyDefinedColor(*definedColor);
    setShowDefined(option(model::enumShowDefined));
    const auto xSize = InRange<std::int32_t>(parameter(model::enumXElementSize));
    if (!xSize) {
        return;
    }
    // Comes last and lays out both sizes again, which also brings the focus width set above into
    // the geometry.
    setXElementSize(*xSize);
}

// Hiding works unconditionally, while showing also needs ShowDefined to be on. A repaint is
// requested just when the state really changes, which keeps repeated calls for the same element
// cheap.
void ctlTAVBaseElement::ShowDefinedObject(bool bVisible) {
    if (!bVisible) {
        if (m_Parts.linOK) {
            m_Parts.linOK = false;
            update();
        }
    } else if (m_ShowDefined && !m_Parts.linOK) {
        m_Parts.linOK = true;
        update();
    }
}

void ctlTAVBaseElement::SetZukBaseElementDefinition(
    const udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo) {
    // Copied first: the caller's record may live in this element.
    const udtZukBaseElement_ScanCodeInfo info = udtZukBaseElementInfo;
    // Like the record accessor, this keeps the whole record for its scan codes and passes the
    // values on through the set accessors. It also takes over the notes, makes this the actual
    // element and decides the tick. The element type is left as it is.
    m_Record = info;
    setWizardOptions(info.enumWizardButtonType);
    setHardwareNumberButton(info.lngButtonHardwareNumber);
    setHardwareNumberKey(info.lngKeyHardwareNumber);
    setHardwareNumberLed(info.lngLedHardwareNumber);
    setLEDTypeLayer(1, info.lngLEDTypeLayer1);
    setLEDTypeLayer(2, info.lngLEDTypeLayer2);
    setLEDTypeLayer(3, info.lngLEDTypeLayer3);
    setLEDTypeLayer(4, info.lngLEDTypeLayer4);
    setPressKeyDefLayer(1, info.strLayer1PressString);
    setPressKeyDefLayer(2, info.strLayer2PressString);
    setPressKeyDefLayer(3, info.strLayer3PressString);
    setPressKeyDefLayer(4, info.strLayer4PressString);
    setReleaseKeyDefLayer(1, info.strLayer1ReleaseString);
    setReleaseKeyDefLayer(2, info.strLayer2ReleaseString);
    setReleaseKeyDefLayer(3, info.strLayer3ReleaseString);
    setReleaseKeyDefLayer(4, info.strLayer4ReleaseString);
    setButtonNotes(info.strBaseElementNotes);
    EditingState().gctlActualBaseElement = this;
    // Has to stay last: the tick depends on the LED types and key definitions set above, and on
    // this element being the registered one.
    UpdateDefinedMark();
}

bool ctlTAVBaseElement::CheckIfLedIsAlreadyDefined(int LEDType, int Layer) {
    // The answer comes from an ancestor of the widget. When none gives one, the LED counts as not
    // yet defined.
    return AskAncestorCheckIfLedIsAlreadyDefined(*this, LEDType, Layer).value_or(false);
}

void ctlTAVBaseElement::RaiseProjectModified() {
    emit ProjectModified();
}

void ctlTAVBaseElement::RaiseDirectInputStatusChanged(bool bDirectInputStatus) {
    emit DirectInputStatusChanged(bDirectInputStatus);
}

// Looks at the eight definition strings, not at the scan code sequences in the record. One
// non-empty string in any layer is enough, and a string of blanks counts as non-empty.
bool ctlTAVBaseElement::IsKeyDefinitionEmpty() const {
    for (int layer = 1; layer <= 4; ++layer) {
        if (!PressKeyDefLayer(layer).isEmpty() || !ReleaseKeyDefLayer(layer).isEmpty()) {
            return false;
        }
    }
    return true;
}

// Judges by what the element type can carry: an LED by its LED types, a plain button by its key
// definitions, a button with LED by either. An LED type left over on a plain Oval thus does not
// make it defined. Key and OvalKeySwitch fall under the default and so get no tick.
bool ctlTAVBaseElement::IsDefined() const {
    const auto ledDefined = [&] {
        for (int layer = 1; layer <= 4; ++layer) {
            if (LEDTypeLayer(layer) != LedNotEnabled) {
                return true;
            }
        }
        return false;
    };
    switch (m_ElementType) {
    case Led:
        return ledDefined();
    case Oval:
    case Rect:
        return !IsKeyDefinitionEmpty();
    case OvalLed:
    case RectLed:
        return ledDefined() || !IsKeyDefinitionEmpty();
    default:
        return false;
    }
}

void ctlTAVBaseElement::emitSendKeyDefinition() {
    // Press and release alternate layer by layer, followed by the four LED types. The eight texts
    // are of one type, so a swapped pair would still compile and receivers would take a press for
    // a release definition.
    emit SendKeyDefinition(PressKeyDefLayer(1), ReleaseKeyDefLayer(1), PressKeyDefLayer(2),
                           ReleaseKeyDefLayer(2), PressKeyDefLayer(3), ReleaseKeyDefLayer(3),
                           PressKeyDefLayer(4), ReleaseKeyDefLayer(4), LEDTypeLayer(1),
                           LEDTypeLayer(2), LEDTypeLayer(3), LEDTypeLayer(4));
}

// --- Persistence ------------------------------------------------------------------------------

void ctlTAVBaseElement::InitProperties() {
    // With LedNotEnabled in all four layers, IsDefined sees no LED definition in a new element.
    // Going through the accessor also announces each layer.
    for (int layer = 1; layer <= 4; ++layer) {
        setLEDTypeLayer(layer, LedNotEnabled);
    }
}

// Applies the settings in table order through the set accessors, so notifications, layout and the
// tick follow while reading is still under way. After a value that does not convert, the remaining
// settings keep what they had; those already applied are not undone.
void ctlTAVBaseElement::ReadProperties(const PropertyBag& bag) {
    for (const BagEntry& entry : bagEntries()) {
        const QVariant value = bag.ReadProperty(QString::fromLatin1(entry.key), entry.defaultValue);
        if (!entry.set(*this, value)) {
            return;
        }
    }
}

void ctlTAVBaseElement::WriteProperties(PropertyBag& bag) const {
    const auto& entries = bagEntries();
    // The written order differs from the order of the table, so each key is looked up by name. A
    // new setting needs both a row in bagEntries and a place in kWriteOrder: without the row the
    // key is passed over silently, and without the place it is read but not written.
    for (const char* key : kWriteOrder) {
        for (const BagEntry& entry : entries) {
            if (qstrcmp(entry.key, key) == 0) {
                bag.WriteProperty(QString::fromLatin1(key), entry.get(*this), entry.defaultValue);
                break;
            }
        }
    }
}

// --- Layout and drawing -----------------------------------------------------------------------

LayoutInput ctlTAVBaseElement::layoutInput(double twipsPerPixel) const {
    LayoutInput input;
    input.TwipsPerPixel = twipsPerPixel;
    input.ZoomFactor = m_ZoomFactor;
    input.DPIFontScaleFactor = m_DPIFontScaleFactor;
    input.FocusWidth = m_FocusWidth;
    input.XElementSize = m_XElementSize;
    return input;
}

// A size or zoom of 0 leaves the last geometry and the widget's extent as they are; setting SizeX
// to 0 therefore does not collapse the element.
void ctlTAVBaseElement::layoutX() {
    if (m_SizeX == 0 || m_ZoomFactor == 0) {
        return;
    }
    LayoutWidth(m_Geometry, m_SizeX, layoutInput(TwipsPerPixelX()));
    applyWidgetSize();
}

void ctlTAVBaseElement::layoutY() {
    if (m_SizeY == 0 || m_ZoomFactor == 0) {
        return;
    }
    LayoutHeight(m_Geometry, m_SizeY, layoutInput(TwipsPerPixelY()));
    applyWidgetSize();
}

// Converts the laid out twips to whole pixels: at 15 twips per pixel a width of 310 twips gives
// 20.67 and is rounded to 21 pixels. Negative results are raised to 0 for the resize.
void ctlTAVBaseElement::applyWidgetSize() {
    const int w = static_cast<int>(std::lround(m_Geometry.Width / TwipsPerPixelX()));
    const int h = static_cast<int>(std::lround(m_Geometry.Height / TwipsPerPixelY()));
    if (w != width() || h != height()) {
        resize(std::max(w, 0), std::max(h, 0));
    }
    // Needed even when the extent stays the same, because the frame or the lines may have moved
    // inside it.
    update();
}

void ctlTAVBaseElement::setXVisible(bool visible) {
    if (m_Parts.linX != visible) {
        m_Parts.linX = visible;
        update();
    }
}

// Sets both frames in one step, so that changing from one shape to the other causes a single
// repaint request and no state in between.
void ctlTAVBaseElement::setFramesVisible(bool rect, bool oval) {
    if (m_Parts.shpRect != rect || m_Parts.shpOval != oval) {
        m_Parts.shpRect = rect;
        m_Parts.shpOval = oval;
        update();
    }
}

void ctlTAVBaseElement::paintEvent(QPaintEvent* /*event*/) {
    if (!m_Parts.shpRect && !m_Parts.shpOval && !m_Parts.linX && !m_Parts.linOK) {
        return;
    }
    // Plain (aliased) lines and shapes, as the unit's other drawing; antialiasing would more
    // than double the cost of painting a unit full of elements.
    QPainter painter(this);
    // Everything is laid out in twips.
    painter.scale(1.0 / TwipsPerPixelX(), 1.0 / TwipsPerPixelY());
    const auto line = [&](const LineTwips& l) { painter.drawLine(QLineF(l.X1, l.Y1, l.X2, l.Y2)); };
    QPen pen(colourOf(m_Parts.FocusPartColor));
    // A cosmetic pen keeps its width in pixels whatever the scaling. Without it a width of 1 would
    // mean one twip, a fifteenth of a pixel at 15 twips per pixel, instead of a one-pixel line.
    pen.setCosmetic(true);
    if (m_Parts.shpRect || m_Parts.shpOval) {
        pen.setWidth(m_Parts.FrameBorderWidth);
        painter.setPen(pen);
        // The frames are outlines; a filled shape would cover the bitmap that has to show through.
        painter.setBrush(Qt::NoBrush);
        const QRectF frame(m_Geometry.FrameLeft, m_Geometry.FrameTop, m_Geometry.FrameWidth,
                           m_Geometry.FrameHeight);
        if (m_Parts.shpRect) {
            painter.drawRect(frame);
        }
        if (m_Parts.shpOval) {
            painter.drawEllipse(frame);
        }
    }
    if (m_Parts.linX) {
        pen.setWidth(m_Parts.XLineWidth);
        painter.setPen(pen);
        line(m_Geometry.linX1);
        line(m_Geometry.linX2);
    }
    // Drawn after the frame and the X, so the tick lies on top where they cross. It has a pen of
    // its own because its colour and width do not depend on the focus settings.
    if (m_Parts.linOK) {
        QPen tick(colourOf(m_Parts.DefinedPartColor));
        tick.setCosmetic(true);
        tick.setWidth(DrawnParts::TickWidth);
        painter.setPen(tick);
        line(m_Geometry.linOK1);
        line(m_Geometry.linOK2);
    }
}

// --- Focus, keyboard and mouse ----------------------------------------------------------------

void ctlTAVBaseElement::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!countsAsFocusChange(event)) {
        return;
    }
    // The definitions are sent before the frame is drawn, so a property that a directly connected
    // receiver changes, such as FocusVisible, is already respected by UpdateFocus.
    emitSendKeyDefinition();
    UpdateFocus();
}

void ctlTAVBaseElement::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (!countsAsFocusChange(event)) {
        return;
    }
    // The X outlives the loss of focus when it is permanent and the focus display is on. The
    // frames go in either case, since they mark the element that has the focus.
    if (!(m_ShowXPermanent && m_FocusVisible)) {
        setXVisible(false);
    }
    setFramesVisible(false, false);
}

void ctlTAVBaseElement::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the key of the main block and Key_Enter the one of the number pad; both open
    // the configuration. With the focus display off they are passed on like any other key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_FocusVisible) {
        event->accept();
        OpenConfigurationDialog();
        return;
    }
    // An ignored key event goes on to the parent widget, so the panel can still handle keys this
    // element has no use for.
    event->ignore();
}

// Tells whether a point in widget pixels lies on a part that is visible now. The lines count, not
// the area they enclose: a press in the middle of a frame misses unless the X or the tick passes
// there.
bool ctlTAVBaseElement::HitsDrawnParts(QPointF at) const {
    if (!m_Parts.shpRect && !m_Parts.shpOval && !m_Parts.linX && !m_Parts.linOK) {
        return false;
    }
    // The parts as painted, in pixels, widened so that a thin line can still be hit.
    const double tppX = TwipsPerPixelX();
    const double tppY = TwipsPerPixelY();
    const auto pixels = [&](double x, double y) { return QPointF(x / tppX, y / tppY); };
    const auto hitsStroke = [&](const QPainterPath& path, int width) {
        QPainterPathStroker stroker;
        // The slack is added on both sides: a one-pixel line becomes 1 + 2 * 1 = 3 pixels wide, so
        // a point up to 1.5 pixels from its centre still hits. A width of 0 is treated as 1.
        stroker.setWidth(std::max(width, 1) + 2 * kHitSlack);
        return stroker.createStroke(path).contains(at);
    };
    const auto linePath = [&](const LineTwips& l) {
        QPainterPath path(pixels(l.X1, l.Y1));
        path.lineTo(pixels(l.X2, l.Y2));
        return path;
    };
    if (m_Parts.shpRect || m_Parts.shpOval) {
        // Both corners are converted from twips, each coordinate with the factor of its own axis,
        // because the stroke is measured in pixels and must be compared with a point in pixels.
        const QRectF frame(pixels(m_Geometry.FrameLeft, m_Geometry.FrameTop),
                           pixels(m_Geometry.FrameLeft + m_Geometry.FrameWidth,
                                  m_Geometry.FrameTop + m_Geometry.FrameHeight));
        QPainterPath path;
        if (m_Parts.shpRect) {
            path.addRect(frame);
        }
        if (m_Parts.shpOval) {
            path.addEllipse(frame);
        }
        if (hitsStroke(path, m_Parts.FrameBorderWidth)) {
            return true;
        }
    }
    if (m_Parts.linX && (hitsStroke(linePath(m_Geometry.linX1), m_Parts.XLineWidth) ||
                         hitsStroke(linePath(m_Geometry.linX2), m_Parts.XLineWidth))) {
        return true;
    }
    return m_Parts.linOK && (hitsStroke(linePath(m_Geometry.linOK1), DrawnParts::TickWidth) ||
                             hitsStroke(linePath(m_Geometry.linOK2), DrawnParts::TickWidth));
}

void ctlTAVBaseElement::mousePressEvent(QMouseEvent* event) {
    // Where nothing is drawn the element is transparent: the press goes on to the panel view
    // underneath. A press on a drawn part is taken (so that the release comes here too) and
    // gives the element the focus.
    m_PressTaken = HitsDrawnParts(event->position());
    if (!m_PressTaken) {
        event->ignore();
        return;
    }
    event->accept();
    // Needed explicitly, since the focus policy lets Tab alone give the focus. It leads to
    // focusInEvent, which sends the definitions and shows the frame.
    setFocus(Qt::MouseFocusReason);
}

void ctlTAVBaseElement::mouseReleaseEvent(QMouseEvent* event) {
    // The window sends the release to the widget that was under the pointer at the press, even
    // when the press went on: then the release goes on too.
    if (!m_PressTaken) {
        event->ignore();
        return;
    }
    // Cleared before the signal is raised, so the next release needs a taken press of its own.
    m_PressTaken = false;
    const QPointF at = event->position();
    // Reported wherever the button is let go, even off the drawn parts, because the press alone
    // decides. The position goes out in twips: pixel 10 at 15 twips per pixel becomes 150.
    emit MouseClicked(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                      static_cast<float>(at.x() * TwipsPerPixelX()),
                      static_cast<float>(at.y() * TwipsPerPixelY()));
}

void ctlTAVBaseElement::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double-click event in place of the second press, so the hit test has to be done
    // here as well. The release that follows then finds m_PressTaken set, and MouseClicked is
    // raised a second time, after MouseDblClicked.
    m_PressTaken = HitsDrawnParts(event->position());
    if (!m_PressTaken) {
        event->ignore();
        return;
    }
    event->accept();
    emit MouseDblClicked();
}

// Codes the button for MouseClicked: 1 for left, 2 for right, 4 for middle. Further buttons give
// 0, yet the signal is still raised for them.
short MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Adds up the modifiers as bits, 1 for Shift, 2 for Control and 4 for Alt, so that combinations
// stay distinguishable: Shift with Control gives 3, all three give 7. Other modifiers are left
// out.
short ShiftCode(Qt::KeyboardModifiers modifiers) {
    short code = 0;
    code |= modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0;
    code |= modifiers.testFlag(Qt::ControlModifier) ? 2 : 0;
    code |= modifiers.testFlag(Qt::AltModifier) ? 4 : 0;
    return code;
}

// --- Defined mark -----------------------------------------------------------------------------

void UpdateDefinedMark() {
    // Null when no element is registered at the moment; then there is no tick to decide.
    ctlTAVBaseElement* element = EditingState().gctlActualBaseElement.data();
    if (element == nullptr) {
        return;
    }
    // The tick appears when the element both wants it and is defined, and is taken away in all
    // other cases. Anything that changes a definition has to register its element and call this
    // again, since the accessors for the LED types and key definitions do not do so themselves.
    element->ShowDefinedObject(element->ShowDefined() && element->IsDefined());
}

} // namespace tav::element
