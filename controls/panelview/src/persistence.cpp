// The panel view's persisted properties in its host's property bag: 40 keys, saved in one order
// and restored in another, each value through the property's own accessors.
#include "panelview/ctltavpanelviewer.h"

#include "numbertext.h"

#include "element/propertybag.h"

#include <QMetaType>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace tav::panelview {

namespace {

using View = ctlTAVPanelViewer;

// Converts a stored variant to 32 bits, whatever type the host's bag returns. Fractions round as
// in number text, so 2.5 gives 2 and 3.5 gives 4; an invalid variant or another type gives
// nullopt.
std::optional<std::int32_t> toInt32(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes -1, not 1, so a number restored from a stored flag has all bits set.
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        const double rounded = std::nearbyint(number);
        // NaN and infinity fail the first test. Checking the range before the cast matters because
        // casting a double that does not fit is undefined behaviour.
        if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
            rounded > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(rounded);
    }
    case QMetaType::QString:
        return detail::ParseWholeNumber(value.toString());
    default:
        return std::nullopt;
    }
}

// The words True and False are matched without regard to case or surrounding blanks. Other text
// must be a number: "-1" gives true, "0" gives false, and an empty text does not convert.
std::optional<bool> toFlag(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    // The number is rounded before it is compared with zero, so 0.4 gives false and 0.6 gives
    // true.
    const auto number = toInt32(value);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

// Numbers and flags are accepted for text properties as well, which is what lets the numeric
// restore default 0 arrive as the text "0".
std::optional<QString> toText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        // Uses Qt's default format with six significant digits: 12.5 becomes "12.5".
        return QString::number(value.toDouble());
    default:
        return std::nullopt;
    }
}

// Ties one bag key to a property. The two defaults are separate because the value compared when
// saving need not be the one used for an absent key. The functions take the view as an argument,
// so an entry holds no instance and can serve all views.
struct BagKey {
    const char* name;
    QVariant saveDefault;
    QVariant restoreDefault;
    std::function<QVariant(const View&)> get;
    // Applies a value; false when it does not convert.
    std::function<bool(View&, const QVariant&)> set;
};

// A key whose value goes through the property's accessors, converted by `convert`.
template <typename Value, typename Argument, typename Convert>
BagKey accessorKey(const char* name, QVariant saveDefault, QVariant restoreDefault,
                   Value (View::*get)() const, void (View::*set)(Argument), Convert convert) {
    return {name, std::move(saveDefault), std::move(restoreDefault),
            [get](const View& v) { return QVariant((v.*get)()); },
            [set, convert](View& v, const QVariant& value) {
                // The set accessor runs only after a successful conversion, so a bad value leaves
                // the property as it was and is reported through the result.
                const auto converted = convert(value);
                if (converted) {
                    (v.*set)(*converted);
                }
                return converted.has_value();
            }};
}

// Numeric keys use one fallback for both directions, so a property that equals its default when
// saved has the same value when its absent key is restored.
BagKey number(const char* name, std::int32_t fallback, std::int32_t (View::*get)() const,
              void (View::*set)(std::int32_t)) {
    return accessorKey(name, QVariant(fallback), QVariant(fallback), get, set, toInt32);
}

// Flags default to false in both directions; a view that was true before the restore is therefore
// set to false when the key is absent.
BagKey flag(const char* name, bool (View::*get)() const, void (View::*set)(bool)) {
    return accessorKey(name, QVariant(false), QVariant(false), get, set, toFlag);
}

// Text keys default to the number 0: an empty text differs from it and is stored, and an absent
// key restores as "0".
BagKey text(const char* name, QString (View::*get)() const, void (View::*set)(const QString&),
            QVariant saveDefault = QVariant(0)) {
    return accessorKey(name, std::move(saveDefault), QVariant(0), get, set, toText);
}

// The keys in save order.
const std::vector<BagKey>& bagKeys() {
    // Built once on first use and shared afterwards. The position in this list is also the index
    // used by kRestoreOrder, so inserting, removing or moving an entry requires the numbers there
    // to be adjusted.
    static const std::vector<BagKey> keys = [] {
        std::vector<BagKey> k;
        // The index defaults to -1, because 0 is a valid value. This entry must stay first:
        // ReadProperties recognises it by position 0.
        k.push_back(number("SelectedBaseElementIndex", -1, &View::SelectedBaseElementIndex,
                           &View::setSelectedBaseElementIndex));
        k.push_back(number("DisplayResolutionX", 0, &View::DisplayResolutionX,
                           &View::setDisplayResolutionX));
        k.push_back(number("DisplayResolutionY", 0, &View::DisplayResolutionY,
                           &View::setDisplayResolutionY));
        k.push_back(number("PanelLockTime", 0, &View::PanelLockTime, &View::setPanelLockTime));
        k.push_back(number("MultiPanel", 0, &View::MultiPanel, &View::setMultiPanel));
        k.push_back(
            number("HeigthNotScaled", 0, &View::HeigthNotScaled, &View::setHeigthNotScaled));
        k.push_back(number("WidthNotScaled", 0, &View::WidthNotScaled, &View::setWidthNotScaled));
        k.push_back(number("LeftNotScaled", 0, &View::LeftNotScaled, &View::setLeftNotScaled));
        k.push_back(number("TopNotScaled", 0, &View::TopNotScaled, &View::setTopNotScaled));
        k.push_back(flag("FocusVisible", &View::FocusVisible, &View::setFocusVisible));
        k.push_back(number("FocusColor", 0, &View::FocusColor, &View::setFocusColor));
        k.push_back(flag("ShowPortNumber", &View::ShowPortNumber, &View::setShowPortNumber));
        k.push_back(number("PanelNumber", 0, &View::PanelNumber, &View::setPanelNumber));
        k.push_back(text("PanelType", &View::PanelType, &View::setPanelType));
        k.push_back(text("HWCFileName", &View::HWCFileName, &View::setHWCFileName));
        k.push_back(
            text("ExtOptHWCFileName", &View::ExtOptHWCFileName, &View::setExtOptHWCFileName));
        k.push_back(text("HWCFileVersion", &View::HWCFileVersion, &View::setHWCFileVersion));
        k.push_back(flag("ShowLabX", &View::ShowLabX, &View::setShowLabX));
        k.push_back(
            flag("ShowLabXPermanent", &View::ShowLabXPermanent, &View::setShowLabXPermanent));
        k.push_back(flag("MasterPanel", &View::MasterPanel, &View::setMasterPanel));
        // Saved but not restored: the count results from loading the hardware files. Its set
        // function is empty, and calling an empty std::function throws, so position 20, counted
        // from 0, must stay out of kRestoreOrder.
        k.push_back({"nButtonsOnPanel", QVariant(0), QVariant(0),
                     [](const View& v) { return QVariant(v.nButtonsOnPanel()); }, nullptr});
        k.push_back(flag("OnLineMode", &View::OnLineMode, &View::setOnLineMode));
        k.push_back(
            number("KeyShiftRegister", 0, &View::KeyShiftRegister, &View::setKeyShiftRegister));
        k.push_back(
            number("LedShiftRegister", 0, &View::LedShiftRegister, &View::setLedShiftRegister));
        k.push_back(text("TargetSystem", &View::TargetSystem, &View::setTargetSystem));
        // The one text key with its own save default: here an empty text is the default when
        // saving, while the restore default is still the number 0.
        k.push_back(text("LinkConnector", &View::LinkConnector, &View::setLinkConnector,
                         QVariant(QString())));
        k.push_back(number("ExtensionConnector1ConnectedPanel", 0,
                           &View::ExtensionConnector1ConnectedPanel,
                           &View::setExtensionConnector1ConnectedPanel));
        k.push_back(number("ExtensionConnector2ConnectedPanel", 0,
                           &View::ExtensionConnector2ConnectedPanel,
                           &View::setExtensionConnector2ConnectedPanel));
        k.push_back(number("ExtensionConnector3ConnectedPanel", 0,
                           &View::ExtensionConnector3ConnectedPanel,
                           &View::setExtensionConnector3ConnectedPanel));
        k.push_back(number("ExtensionConnector4ConnectedPanel", 0,
                           &View::ExtensionConnector4ConnectedPanel,
                           &View::setExtensionConnector4ConnectedPanel));
        // The offsets default to -1, which keeps an offset of 0 distinct from an unset one.
        k.push_back(number("ExtensionConnector1Offset", -1, &View::ExtensionConnector1Offset,
                           &View::setExtensionConnector1Offset));
        k.push_back(number("ExtensionConnector2Offset", -1, &View::ExtensionConnector2Offset,
                           &View::setExtensionConnector2Offset));
        k.push_back(number("ExtensionConnector3Offset", -1, &View::ExtensionConnector3Offset,
                           &View::setExtensionConnector3Offset));
        k.push_back(number("ExtensionConnector4Offset", -1, &View::ExtensionConnector4Offset,
                           &View::setExtensionConnector4Offset));
        k.push_back(number("ExtensionConnector1Type", 0, &View::ExtensionConnector1Type,
                           &View::setExtensionConnector1Type));
        k.push_back(number("ExtensionConnector2Type", 0, &View::ExtensionConnector2Type,
                           &View::setExtensionConnector2Type));
        k.push_back(number("ExtensionConnector3Type", 0, &View::ExtensionConnector3Type,
                           &View::setExtensionConnector3Type));
        k.push_back(number("ExtensionConnector4Type", 0, &View::ExtensionConnector4Type,
                           &View::setExtensionConnector4Type));
        k.push_back(number("nExtensionConnectors", 0, &View::nExtensionConnectors,
                           &View::setnExtensionConnectors));
        // The default is 1 here, so an absent key restores device type 1.
        k.push_back(number("DeviceType", 1, &View::DeviceType, &View::setDeviceType));
        return k;
    }();
    return keys;
}

// Restore order, by position in the save order: the four sizes come back as width, top, left,
// height, and nButtonsOnPanel (21) is never restored.
constexpr int kRestoreOrder[] = {0,  1,  2,  3,  4,  6,  8,  7,  5,  9,  10, 11, 12,
                                 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26,
                                 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

} // namespace

// Passes each value together with its save default and leaves it to the bag how the two are used.
// The view is not changed.
void ctlTAVPanelViewer::WriteProperties(element::PropertyBag& bag) const {
    for (const BagKey& key : bagKeys()) {
        bag.WriteProperty(QString::fromLatin1(key.name), key.get(*this), key.saveDefault);
    }
}

// Goes through the positions in kRestoreOrder and assigns every key it reaches, with the restore
// default when the bag has no value. There is no rollback: if TopNotScaled does not convert, the
// new width is already set, while left, height and all later keys keep their former values.
void ctlTAVPanelViewer::ReadProperties(const element::PropertyBag& bag) {
    const std::vector<BagKey>& keys = bagKeys();
    // The order matters because most values pass through set accessors, which may act on the view
    // at once; changing it changes the state in which each accessor runs.
    for (const int position : kRestoreOrder) {
        const BagKey& key = keys[static_cast<std::size_t>(position)];
        const QVariant value = bag.ReadProperty(QString::fromLatin1(key.name), key.restoreDefault);
        if (position == 0) {
            // Stored without its set accessor: restoring moves no key focus.
            const auto index = toInt32(value);
            // This is the first key, so an index that does not convert ends the restore before any
            // property has been changed.
            if (!index) {
                return;
            }
            m_SelectedBaseElementIndex = *index;
            continue;
        }
        if (!key.set(*this, value)) {
            return; // the first value that does not convert ends the restore
        }
    }
}

} // namespace tav::panelview
