#include "element/codetables.h"

#include "model/clslanguage.h"

#include <array>

namespace tav::element {

namespace {

// Language text of each LED function's name, by enumLedType value. HarddiskLed and UserLed take
// their numbers in swapped order.
constexpr std::array<std::int32_t, 15> kLedTextIds = {10401, 10400, 10402, 10403, 10404,
                                                      10405, 10406, 10407, 10408, 10409,
                                                      10410, 10411, 10412, 10413, 10961};

// The order in which a name is compared with the LED texts, and the function each gives.
struct LedText {
    std::int32_t textId;
    enumLedType ledType;
};
constexpr std::array<LedText, 15> kLedNameOrder = {{{10400, UserLed},
                                                    {10401, HarddiskLed},
                                                    {10402, TemperatureLed},
                                                    {10403, PowerLed},
                                                    {10404, CapsLockLed},
                                                    {10405, NumLockLed},
                                                    {10406, Layer1Led},
                                                    {10407, Layer2Led},
                                                    {10408, Layer3Led},
                                                    {10409, Layer4Led},
                                                    {10410, PanelLockedLed},
                                                    {10411, ScrollLockLed},
                                                    {10412, AlarmLed},
                                                    {10413, LedNotEnabled},
                                                    {10961, RunLed}}};

// Code byte of each special panel function, by enumSpecialKeyFunctions value 0 to 8. They lie in
// 0xF1-0xFE and are never 0xFF, the sequences' separator.
constexpr std::array<std::uint8_t, 9> kSpecialFunctionCodes = {0xFE, 0xF9, 0xFB, 0xF4, 0xF6,
                                                               0xF1, 0xF2, 0xF3, 0xF5};

// Set-2 make and break bytes of the Windows shortcuts (Ctrl, Alt and Shift are the left keys);
// the break bytes release the keys in reverse order.
struct Bytes {
    std::array<std::uint8_t, 7> value;
    std::int32_t count;
};
struct Shortcut {
    std::int32_t textId;
    Bytes make;
    Bytes brk;
};
constexpr std::array<Shortcut, WindowsShortcutCount> kShortcuts = {{
    // Ctrl+Alt+Del
    {2610, {{0x14, 0x11, 0xE0, 0x71}, 4}, {{0xE0, 0xF0, 0x71, 0xF0, 0x11, 0xF0, 0x14}, 7}},
    {2611, {{0x11, 0x0D}, 2}, {{0xF0, 0x0D, 0xF0, 0x11}, 4}}, // Alt+Tab
    {2612, {{0x11, 0x76}, 2}, {{0xF0, 0x76, 0xF0, 0x11}, 4}}, // Alt+Esc
    {2613, {{0xE0, 0x1F}, 2}, {{0xE0, 0xF0, 0x1F}, 3}},       // left Windows key
    {2614, {{0xE0, 0x27}, 2}, {{0xE0, 0xF0, 0x27}, 3}},       // right Windows key
    {2615, {{0x08}, 1}, {{0xF0, 0x08}, 2}},                   // F13
    {2616, {{0x10}, 1}, {{0xF0, 0x10}, 2}},
    {2617, {{0x18}, 1}, {{0xF0, 0x18}, 2}},
    {2618, {{0x20}, 1}, {{0xF0, 0x20}, 2}},
    {2619, {{0x28}, 1}, {{0xF0, 0x28}, 2}},
    {2620, {{0x30}, 1}, {{0xF0, 0x30}, 2}},
    {2621, {{0x38}, 1}, {{0xF0, 0x38}, 2}},
    {2622, {{0x40}, 1}, {{0xF0, 0x40}, 2}},
    {2623, {{0x48}, 1}, {{0xF0, 0x48}, 2}},
    {2624, {{0x50}, 1}, {{0xF0, 0x50}, 2}},
    {2625, {{0x57}, 1}, {{0xF0, 0x57}, 2}},
    {2626, {{0x5F}, 1}, {{0xF0, 0x5F}, 2}},                                      // F24
    {10928, {{0x14, 0x12, 0x76}, 3}, {{0xF0, 0x76, 0xF0, 0x12, 0xF0, 0x14}, 6}}, // Ctrl+Shift+Esc
    {10929, {{0x11, 0x0C}, 2}, {{0xF0, 0x0C, 0xF0, 0x11}, 4}},                   // Alt+F4
}};

// Set-2 make codes of the keypad digits "0" to "9".
constexpr std::array<std::int32_t, 10> kNumpadDigitCodes = {0x70, 0x69, 0x72, 0x7A, 0x6B,
                                                            0x73, 0x74, 0x6C, 0x75, 0x7D};

// Writes `bytes` from element 0 and sets `count`; false (count untouched) when the array is too
// short, after writing what fits.
bool writeBytes(std::span<std::int32_t> codes, std::int32_t& count, const Bytes& bytes) {
    for (std::int32_t i = 0; i < bytes.count; ++i) {
        if (static_cast<std::size_t>(i) >= codes.size()) {
            return false;
        }
        codes[static_cast<std::size_t>(i)] = bytes.value[static_cast<std::size_t>(i)];
    }
    count = bytes.count;
    return true;
}

} // namespace

std::int32_t LedTypeTextId(std::int32_t ledType) {
    if (ledType < 0 || ledType >= static_cast<std::int32_t>(kLedTextIds.size())) {
        return 0;
    }
    return kLedTextIds[static_cast<std::size_t>(ledType)];
}

QString LedTypeToName(std::int32_t ledType) {
    const std::int32_t id = LedTypeTextId(ledType);
    return id == 0 ? QString() : model::clsLanguage().LoadLanguageStringX(id);
}

enumLedType LedNameToType(const QString& name) {
    // A missing text reads as "", which must not pass for a match.
    if (name.isEmpty()) {
        return LedNotEnabled;
    }
    const model::clsLanguage language;
    for (const LedText& entry : kLedNameOrder) {
        if (language.LoadLanguageStringX(entry.textId) == name) {
            return entry.ledType;
        }
    }
    return LedNotEnabled;
}

std::uint8_t SpecialFunctionCodeByte(std::int32_t function) {
    if (function < 0 || function >= static_cast<std::int32_t>(kSpecialFunctionCodes.size())) {
        return 0;
    }
    return kSpecialFunctionCodes[static_cast<std::size_t>(function)];
}

void GetSpecialFunctionCode(std::span<std::int32_t> makeCodes, std::int32_t& makeCount,
                            std::span<std::int32_t> /*breakCodes*/, std::int32_t& breakCount,
                            std::int32_t function) {
    const std::uint8_t code = SpecialFunctionCodeByte(function);
    if (code != 0 && !makeCodes.empty()) {
        makeCodes[0] = code;
        makeCount = 1;
    }
    breakCount = 0;
}

void GetWindowsShortcutCodes(std::span<std::int32_t> makeCodes, std::int32_t& makeCount,
                             std::span<std::int32_t> breakCodes, std::int32_t& breakCount,
                             std::int32_t index) {
    if (index < 0 || index >= WindowsShortcutCount) {
        return;
    }
    const Shortcut& shortcut = kShortcuts[static_cast<std::size_t>(index)];
    if (writeBytes(makeCodes, makeCount, shortcut.make)) {
        writeBytes(breakCodes, breakCount, shortcut.brk);
    }
}

std::int32_t WindowsShortcutTextId(std::int32_t index) {
    if (index < 0 || index >= WindowsShortcutCount) {
        return 0;
    }
    return kShortcuts[static_cast<std::size_t>(index)].textId;
}

std::int32_t GetNumpadDigitCode(const QString& digit) {
    for (int d = 0; d <= 9; ++d) {
        if (digit == QString::number(d)) {
            return kNumpadDigitCodes[static_cast<std::size_t>(d)];
        }
    }
    return 0;
}

} // namespace tav::element
