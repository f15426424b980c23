// The key definition record of one key element and the element enumerations. Records are plain
// values: every read hands out a copy and every write copies in, so no component ever holds a
// reference into another's record. The enumeration numbers are stored in project files, key
// configuration files and settings, so they are plain enums with a fixed 32-bit type.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tav::element {

// Kind of element. There is no value 0; a terminated element reports 0.
enum enumZukBaseElementType : std::int32_t {
    Led = 1,           // an LED without a key
    Oval = 2,          // an oval key without LED
    OvalLed = 3,       // an oval key with LED
    Rect = 4,          // a rectangular key without LED
    RectLed = 5,       // a rectangular key with LED
    Key = 6,           // a rectangular key switch
    OvalKeySwitch = 7, // an oval key switch
};

// LED function of an element's LED in one layer. LedNotEnabled is "no function", the default of
// every layer.
enum enumLedType : std::int32_t {
    HarddiskLed = 0,
    UserLed = 1,
    TemperatureLed = 2,
    PowerLed = 3,
    CapsLockLed = 4,
    NumLockLed = 5,
    Layer1Led = 6,
    Layer2Led = 7,
    Layer3Led = 8,
    Layer4Led = 9,
    PanelLockedLed = 10,
    ScrollLockLed = 11,
    AlarmLed = 12,
    LedNotEnabled = 13,
    RunLed = 14,
};

// How a key was defined.
enum enumWizardOptions : std::int32_t {
    NormalKey = 0,       // button wizard: a normal key
    TipKey = 1,          // button wizard: a tip key
    IPCFunction = 2,     // button wizard: a special panel function
    WindowsShortCut = 3, // button wizard: a Windows shortcut
    ManuallyDefined = 4, // key configuration dialog, or created from a hardware description
};

// Special panel functions a key can send (code bytes in codetables.h).
enum enumSpecialKeyFunctions : std::int32_t {
    SystemReset = 0,
    BackgroundLightLigther = 1,
    BackgroundLightDarker = 2,
    ContrastHigher = 3,
    ContrastLower = 4,
    Layer2 = 5,
    Layer3 = 6,
    Layer4 = 7,
    WarmStart = 8,
    NoSpecialFunction = 9,
};

// Size of the X marker: the value times the zoom (percent) is the inset of its ends, in twips.
enum enumXSize : std::int32_t {
    XSizeBig = 0,
    XSizeMedium = 1,
    XSizeSmall = 2,
};

// One code sequence: the press or the release codes of one layer.
//
// Value[0] is a leading byte and never a code (0xFF, or 0x00 in sequences the button wizard
// builds). From index 1 follow groups of code bytes, one group per addition, each closed by one
// 0xFF. NextValue is the index of the 0xFF that closes the last group; 0 means empty. The code
// bytes are those at indices 1 to NextValue - 1 that are not 0xFF; bytes after NextValue carry no
// meaning. The last usable index is 88.
struct udtZukBaseElement_ZUK_SCANCODE {
    static constexpr int ValueCount = 89;
    static constexpr int LastIndex = 88;
    static constexpr std::uint8_t Separator = 0xFF;

    std::array<std::uint8_t, ValueCount> Value{};
    std::int32_t NextValue = 0;

    // The sequence a newly created element holds: 0xFF in Value[0..44], 0 in Value[45..88].
    static udtZukBaseElement_ZUK_SCANCODE NewElementSequence();
    // The empty sequence the button wizard starts from: 89 zero bytes.
    static udtZukBaseElement_ZUK_SCANCODE WizardSequence();

    // NextValue as every operation reads it, so that a damaged file's value never reaches past
    // the sequence: below 0 as 0 (empty), past the last index as ValueCount (the groups run to
    // the end, with no closing 0xFF in the sequence).
    int UsableNextValue() const;

    // The code bytes in index order, NextValue read as UsableNextValue().
    std::vector<std::uint8_t> CodeBytes() const;
    int CodeByteCount() const;
    bool IsEmpty() const { return NextValue == 0; }

    bool operator==(const udtZukBaseElement_ZUK_SCANCODE&) const = default;
};

// The key definition record: the element's whole definition, 33 fields in this order. The code
// sequences alternate press and release per layer; the display strings give the four press
// strings first, then the four release strings.
struct udtZukBaseElement_ScanCodeInfo {
    enumWizardOptions enumWizardButtonType = NormalKey;
    enumZukBaseElementType enumBaseElementType = static_cast<enumZukBaseElementType>(0);
    enumLedType lngLEDTypeLayer1 = HarddiskLed;
    enumLedType lngLEDTypeLayer2 = HarddiskLed;
    enumLedType lngLEDTypeLayer3 = HarddiskLed;
    enumLedType lngLEDTypeLayer4 = HarddiskLed;
    std::int32_t lngLedHardwareNumber = 0;
    std::int32_t lngButtonHardwareNumber = 0;
    std::int32_t lngKeyHardwareNumber = 0;
    std::int32_t lngKeyHardwareNumber1 = 0;
    std::int32_t lngKeyHardwareNumber2 = 0;
    std::int32_t lngKeyHardwareNumber3 = 0;
    std::int32_t lngKeyHardwareNumber4 = 0;
    std::int32_t lngKeyHardwareNumber5 = 0;
    std::int32_t lngKeyHardwareNumber6 = 0;
    std::int32_t lngKeyHardwareNumber7 = 0;
    udtZukBaseElement_ZUK_SCANCODE strLayer1PressScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer1ReleaseScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer2PressScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer2ReleaseScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer3PressScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer3ReleaseScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer4PressScanCode;
    udtZukBaseElement_ZUK_SCANCODE strLayer4ReleaseScanCode;
    QString strLayer1PressString;
    QString strLayer2PressString;
    QString strLayer3PressString;
    QString strLayer4PressString;
    QString strLayer1ReleaseString;
    QString strLayer2ReleaseString;
    QString strLayer3ReleaseString;
    QString strLayer4ReleaseString;
    QString strBaseElementNotes;

    // Layer-indexed access (layer 1-4); nullptr for any other layer.
    udtZukBaseElement_ZUK_SCANCODE* PressScanCode(int layer);
    udtZukBaseElement_ZUK_SCANCODE* ReleaseScanCode(int layer);
    const udtZukBaseElement_ZUK_SCANCODE* PressScanCode(int layer) const;
    const udtZukBaseElement_ZUK_SCANCODE* ReleaseScanCode(int layer) const;
    QString* PressString(int layer);
    QString* ReleaseString(int layer);
    enumLedType* LEDTypeLayer(int layer);
    // Key switch positions 1-7; nullptr for any other number.
    std::int32_t* KeyHardwareNumber(int position);

    bool operator==(const udtZukBaseElement_ScanCodeInfo&) const = default;
};

// A copied sequence with its display text (the key configuration dialog's internal clipboard).
struct udtClipboard {
    bool Valid = false;
    udtZukBaseElement_ZUK_SCANCODE scanCode;
    QString VisibleString;

    bool operator==(const udtClipboard&) const = default;
};

} // namespace tav::element
