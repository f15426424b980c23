/*
 * Builds the default definition of a key or LED from the names given for it. DefaultDefinition
 * prepares a record and lets ApplyDefaultKeyConfiguration pick, by element type, the steps that
 * fill in scan codes, LED types or both, the same on four layers. It then adds the hardware
 * numbers and switches the LED off when the target system lacks it. The steps return 0 for done, 1
 * for failed and 2 for no default.
 */
#include "defaultkeyconfiguration.h"

#include "keydefinition.h"

#include "model/clstargetsystem.h"
#include "platform/cp1252.h"
#include "scancodes/keydisplayname.h"
#include "scancodes/keynames.h"
#include "scancodes/set2codes.h"

#include <QFileInfo>

#include <array>
#include <exception>

namespace tav::panelview::detail {

namespace {

using element::udtZukBaseElement_ScanCodeInfo;
using element::udtZukBaseElement_ZUK_SCANCODE;

// The characters of ANSI codes 139 and 155 that close the visible press and release texts.
constexpr std::uint8_t kPressMark = 0x8B;
constexpr std::uint8_t kReleaseMark = 0x9B;

// Compares with regard to case, unlike the LED names.
bool isMarker(const QString& name) {
    return name == QLatin1String(kNoDefaultConfiguration);
}

// Value(0) stays 0, the code bytes from Value(1), then 0xFF at Value(count + 1).
bool fillSequence(udtZukBaseElement_ZUK_SCANCODE& sequence,
                  const std::array<std::int32_t, 101>& codes, int count) {
    // The separator needs a place of its own, hence count + 1. With 3 codes, they go to 1 ... 3,
    // the separator to 4, and NextValue is 4, the separator's index. A refused count leaves the
    // sequence untouched.
    if (count < 0 || count + 1 > udtZukBaseElement_ZUK_SCANCODE::LastIndex) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        sequence.Value[static_cast<std::size_t>(i + 1)] =
            static_cast<std::uint8_t>(codes[static_cast<std::size_t>(i)]);
    }
    sequence.Value[static_cast<std::size_t>(count + 1)] = udtZukBaseElement_ZUK_SCANCODE::Separator;
    sequence.NextValue = count + 1;
    return true;
}

void setAllLayers(udtZukBaseElement_ScanCodeInfo& record, element::enumLedType type) {
    for (int layer = 1; layer <= 4; ++layer) {
        *record.LEDTypeLayer(layer) = type;
    }
}

} // namespace

// Ignores case. An unknown name is no error: it gives LedNotEnabled.
element::enumLedType LedTypeFromName(const QString& strLedName) {
    struct Entry {
        const char* name;
        element::enumLedType type;
    };
    static constexpr Entry table[] = {
        {"LEDHARDDISK", element::HarddiskLed},
        {"LEDUSERLED", element::UserLed},
        {"LEDTEMPERATURE", element::TemperatureLed},
        {"LEDPOWER", element::PowerLed},
        {"LEDCAPSLOCK", element::CapsLockLed},
        {"LEDNUMLOCK", element::NumLockLed},
        {"LEDLAYER1", element::Layer1Led},
        {"LEDLAYER2", element::Layer2Led},
        {"LEDLAYER3", element::Layer3Led},
        {"LEDLAYER4", element::Layer4Led},
        {"LEDPANELLOCK", element::PanelLockedLed},
        {"LEDSCROLLLOCK", element::ScrollLockLed},
        {"LEDALARM", element::AlarmLed},
        {"LEDRUN", element::RunLed},
    };
    const QString upper = strLedName.toUpper();
    for (const Entry& entry : table) {
        if (upper == QLatin1String(entry.name)) {
            return entry.type;
        }
    }
    return element::LedNotEnabled;
}

// Returns 2, with the record untouched, for the marker or an unknown key name. On 1 the record may
// be partly filled, so it must not be used as a key definition.
std::int32_t DefaultScanCodesForKeyName(const QString& strKeyName,
                                        udtZukBaseElement_ScanCodeInfo& record) {
    // A name the key table does not hold would otherwise give the codes of set-1 code 0 (Print
    // Screen), compiled into the panel as if the key were defined.
    if (isMarker(strKeyName) || !scancodes::FindKeyName(strKeyName)) {
        return 2;
    }
    // An exception from the scan code functions becomes result 1 and does not reach the caller.
    try {
        int scanCode = 0;
        int extended = 0;
        int virtualKey = 0;
        scancodes::KeyName2Set1ScanCode(strKeyName, scanCode, extended);
        scancodes::KeyName2VirtualKey(strKeyName, virtualKey);
        std::array<std::int32_t, 101> make{};
        std::array<std::int32_t, 101> release{};
        int makeCount = 0;
        int releaseCount = 0;
        // Needs the results of both lookups above; the default ModifierState means the codes are
        // made without regard to keys held down.
        scancodes::Set1ScanCode2Set2MakeBreak(scanCode, virtualKey, extended, make, makeCount,
                                              release, releaseCount, scancodes::ModifierState{});
        const QString name = scancodes::ScanCode2KeyDisplayName(virtualKey, scanCode, extended, 1);
        const QString press = u'[' + name + QChar(cp1252::toUnicode(kPressMark)) + u']';
        const QString releaseText = u'[' + name + QChar(cp1252::toUnicode(kReleaseMark)) + u']';
        // The four layers get identical codes and texts. A sequence that is too long already fails
        // on layer 1, before a text is written.
        for (int layer = 1; layer <= 4; ++layer) {
            if (!fillSequence(*record.PressScanCode(layer), make, makeCount) ||
                !fillSequence(*record.ReleaseScanCode(layer), release, releaseCount)) {
                return 1;
            }
            *record.PressString(layer) = press;
            *record.ReleaseString(layer) = releaseText;
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// Only the marker gives 2. An unknown LED name succeeds and sets the layers to LedNotEnabled.
std::int32_t DefaultLedFromName(const QString& strLedName, udtZukBaseElement_ScanCodeInfo& record) {
    if (isMarker(strLedName)) {
        return 2;
    }
    setAllLayers(record, LedTypeFromName(strLedName));
    return 0;
}

// For a pure LED the first name is the LED's and the second is not used. For a key without an LED,
// the first is the key's.
std::int32_t ApplyDefaultKeyConfiguration(const QString& strName1, const QString& strName2,
                                          udtZukBaseElement_ScanCodeInfo& record) {
    switch (record.enumBaseElementType) {
    case element::Led:
        return DefaultLedFromName(strName1, record);
    case element::OvalLed:
    case element::RectLed: {
        // Both steps run before the results are compared, so one can fill its part when the other
        // fails. Codes 2 and LED 0 give 0, a key position with an LED alone; only two failures
        // give 2.
        const std::int32_t codes = DefaultScanCodesForKeyName(strName1, record);
        const std::int32_t led = DefaultLedFromName(strName2, record);
        return codes != 0 && led != 0 ? 2 : 0;
    }
    default:
        return DefaultScanCodesForKeyName(strName1, record);
    }
}

// Answers true in doubt: for a type without a support query, LedNotEnabled among them, and for a
// target system that cannot be read.
bool IsLedSupported(const QString& strTargetSystem, std::int32_t lngLedType) {
    using Member = std::int32_t (model::clsTargetSystem::*)(const QString&) const;
    // The query is chosen first, so that a type without one returns before the file is looked for.
    Member member = nullptr;
    switch (lngLedType) {
    case element::HarddiskLed:
        member = &model::clsTargetSystem::HDDLEDSupport;
        break;
    case element::UserLed:
        member = &model::clsTargetSystem::UserLEDSupport;
        break;
    case element::TemperatureLed:
        member = &model::clsTargetSystem::TEMPLEDSupport;
        break;
    case element::PowerLed:
        member = &model::clsTargetSystem::PowerLEDSupport;
        break;
    case element::CapsLockLed:
        member = &model::clsTargetSystem::CapsLockLEDSupport;
        break;
    case element::NumLockLed:
        member = &model::clsTargetSystem::NumLockLEDSupport;
        break;
    case element::Layer1Led:
        member = &model::clsTargetSystem::Layer1LEDSupport;
        break;
    case element::Layer2Led:
        member = &model::clsTargetSystem::Layer2LEDSupport;
        break;
    case element::Layer3Led:
        member = &model::clsTargetSystem::Layer3LEDSupport;
        break;
    case element::Layer4Led:
        member = &model::clsTargetSystem::Layer4LEDSupport;
        break;
    case element::PanelLockedLed:
        member = &model::clsTargetSystem::PanelLockLEDSupport;
        break;
    case element::ScrollLockLed:
        member = &model::clsTargetSystem::ScrollLockLEDSupport;
        break;
    case element::AlarmLed:
        member = &model::clsTargetSystem::AlarmLEDSupport;
        break;
    case element::RunLed:
        member = &model::clsTargetSystem::RunLEDSupport;
        break;
    default:
        return true;
    }
    // A target system that cannot be read counts as having the LED; the model itself answers 0
    // for a missing file, so the file is looked at first.
    const QString file = model::clsTargetSystem::TargetSystemFile(strTargetSystem);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return true;
    }
    try {
        const model::clsTargetSystem targetSystem;
        return (targetSystem.*member)(strTargetSystem) != 0;
    } catch (const std::exception&) {
        return true;
    }
}

// Gives nullopt for either non-zero result, whether there is no default or it failed.
std::optional<udtZukBaseElement_ScanCodeInfo> DefaultDefinition(const KeyDefinition& key,
                                                                std::int32_t elementType,
                                                                const QString& strTargetSystem) {
    udtZukBaseElement_ScanCodeInfo record;
    record.enumBaseElementType = static_cast<element::enumZukBaseElementType>(elementType);
    // Done before the names are applied, because a key without an LED does not set the LED types
    // later.
    setAllLayers(record, element::LedNotEnabled);
    if (ApplyDefaultKeyConfiguration(key.PCKeyName, key.LedName, record) != 0) {
        return std::nullopt;
    }
    record.enumWizardButtonType = element::TipKey;
    record.lngLedHardwareNumber = key.LedNumber;
    record.lngButtonHardwareNumber = key.ButtonNumber;
    record.lngKeyHardwareNumber = key.KeyNumber;
    // Layer 1 can speak for the four, since setAllLayers has given them the same type. An
    // unsupported LED is only switched off; the key codes and hardware numbers stay.
    if (!IsLedSupported(strTargetSystem, record.lngLEDTypeLayer1)) {
        setAllLayers(record, element::LedNotEnabled);
    }
    return record;
}

} // namespace tav::panelview::detail
