#include "scancodes/set2codes.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace tav::scancodes {
namespace {

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;
constexpr std::uint8_t kBreakPrefix = 0xF0;
// The fake shift is always the left Shift's code, whichever Shift key is down.
constexpr std::uint8_t kFakeShift = 0x12;

constexpr int kPrintScreen = 0x00;
constexpr int kNumLockOrPause = 0x45;
constexpr int kSlash = 0x35;
constexpr int kVkNumLock = 0x90;
constexpr int kVkDivide = 0x6F;

// Set-1 code -> set-2 code of the key without prefix, after the IBM PC/AT correspondence of the
// two sets; 0 where the conversion knows no key. Code 00 (Print Screen) and 5B-5D are handled
// on their own.
constexpr std::array<std::uint8_t, 0x77> kPlainSet2 = [] {
    std::array<std::uint8_t, 0x77> t{};
    constexpr std::uint8_t main[] = {
        // 00-0F: -, Esc, 1-9, 0, -, =, Backspace, Tab
        0x00, 0x76, 0x16, 0x1E, 0x26, 0x25, 0x2E, 0x36, 0x3D, 0x3E, 0x46, 0x45, 0x4E, 0x55, 0x66,
        0x0D,
        // 10-1F: Q W E R T Y U I O P [ ] Enter Ctrl A S
        0x15, 0x1D, 0x24, 0x2D, 0x2C, 0x35, 0x3C, 0x43, 0x44, 0x4D, 0x54, 0x5B, 0x5A, 0x14, 0x1C,
        0x1B,
        // 20-2F: D F G H J K L ; ' ` LShift \ Z X C V
        0x23, 0x2B, 0x34, 0x33, 0x3B, 0x42, 0x4B, 0x4C, 0x52, 0x0E, 0x12, 0x5D, 0x1A, 0x22, 0x21,
        0x2A,
        // 30-3F: B N M , . / RShift KP* Alt Space Caps F1 F2 F3 F4 F5
        0x32, 0x31, 0x3A, 0x41, 0x49, 0x4A, 0x59, 0x7C, 0x11, 0x29, 0x58, 0x05, 0x06, 0x04, 0x0C,
        0x03,
        // 40-4F: F6 F7 F8 F9 F10 NumLock Scroll KP7 KP8 KP9 KP- KP4 KP5 KP6 KP+ KP1
        0x0B, 0x83, 0x0A, 0x01, 0x09, 0x77, 0x7E, 0x6C, 0x75, 0x7D, 0x7B, 0x6B, 0x73, 0x74, 0x79,
        0x69,
        // 50-53: KP2 KP3 KP0 KP.
        0x72, 0x7A, 0x70, 0x71};
    for (std::size_t i = 0; i < std::size(main); ++i) {
        t[i] = main[i];
    }
    t[0x56] = 0x61; // the key between left Shift and Z
    t[0x57] = 0x78; // F11
    t[0x58] = 0x07; // F12
    constexpr std::uint8_t f13to23[] = {0x08, 0x10, 0x18, 0x20, 0x28, 0x30,
                                        0x38, 0x40, 0x48, 0x50, 0x57};
    for (std::size_t i = 0; i < std::size(f13to23); ++i) {
        t[0x64 + i] = f13to23[i];
    }
    t[0x76] = 0x5F; // F24
    return t;
}();

// Codes that the extended flag turns into the right-hand key (keypad Enter, right Ctrl, AltGr).
constexpr int kExtendedPairs[] = {0x1C, 0x1D, 0x38};

struct AlwaysExtended {
    int scanCode;
    std::uint8_t set2;
};
constexpr AlwaysExtended kAlwaysExtended[] = {{0x5B, 0x1F}, {0x5C, 0x27}, {0x5D, 0x2F}};

// The keypad codes that are the navigation key when, and only when, they come with this
// virtual key.
struct NavigationKey {
    int scanCode;
    int virtualKey;
    std::uint8_t set2;
};
constexpr NavigationKey kNavigationKeys[] = {
    {0x52, 0x2D, 0x70}, // Insert
    {0x53, 0x2E, 0x71}, // Delete
    {0x47, 0x24, 0x6C}, // Home
    {0x4F, 0x23, 0x69}, // End
    {0x49, 0x21, 0x7D}, // Page Up
    {0x51, 0x22, 0x7A}, // Page Down
    {0x48, 0x26, 0x75}, // Cursor Up
    {0x50, 0x28, 0x72}, // Cursor Down
    {0x4B, 0x25, 0x6B}, // Cursor Left
    {0x4D, 0x27, 0x74}, // Cursor Right
};

struct Sequence {
    std::array<std::uint8_t, kMaxSet2MakeBytes> make{};
    int makeCount = 0;
    std::array<std::uint8_t, kMaxSet2BreakBytes> brk{};
    int breakCount = 0;
    // Pause has no break sequence and clears the first break element instead.
    bool clearBreakHead = false;
};

Sequence sequence(std::initializer_list<std::uint8_t> make,
                  std::initializer_list<std::uint8_t> brk) {
    Sequence s;
    for (std::uint8_t b : make) {
        s.make[std::size_t(s.makeCount++)] = b;
    }
    for (std::uint8_t b : brk) {
        s.brk[std::size_t(s.breakCount++)] = b;
    }
    return s;
}

Sequence plain(std::uint8_t c) {
    return sequence({c}, {kBreakPrefix, c});
}

Sequence extended(std::uint8_t c) {
    return sequence({kExtendedPrefix, c}, {kExtendedPrefix, kBreakPrefix, c});
}

// With Shift down a real keyboard releases the Shift around a gray navigation key; with Num Lock
// on it presses a Shift around it.
Sequence navigation(std::uint8_t c, const ModifierState& m) {
    if (m.blnShiftDown) {
        return sequence({kExtendedPrefix, kBreakPrefix, kFakeShift, kExtendedPrefix, c},
                        {kExtendedPrefix, kBreakPrefix, c, kExtendedPrefix, kFakeShift});
    }
    if (m.blnNumLock) {
        return sequence(
            {kExtendedPrefix, kFakeShift, kExtendedPrefix, c},
            {kExtendedPrefix, kBreakPrefix, c, kExtendedPrefix, kBreakPrefix, kFakeShift});
    }
    return extended(c);
}

Sequence keypadDivide(const ModifierState& m) {
    constexpr std::uint8_t c = 0x4A;
    if (m.blnShiftDown) {
        return sequence({kExtendedPrefix, kBreakPrefix, kFakeShift, kExtendedPrefix, c},
                        {kExtendedPrefix, kBreakPrefix, c, kExtendedPrefix, kFakeShift});
    }
    return extended(c);
}

Sequence printScreen(const ModifierState& m) {
    constexpr std::uint8_t c = 0x7C;
    if (m.blnShiftDown || m.blnCtrlDown) {
        return extended(c);
    }
    if (m.blnAltDown) {
        return plain(0x84); // Alt+Print Screen is the SysRq key's own code
    }
    return sequence({kExtendedPrefix, kFakeShift, kExtendedPrefix, c},
                    {kExtendedPrefix, kBreakPrefix, c, kExtendedPrefix, kBreakPrefix, kFakeShift});
}

Sequence pause(const ModifierState& m) {
    Sequence s = m.blnCtrlDown
                     ? sequence({kExtendedPrefix, 0x7E, kExtendedPrefix, kBreakPrefix, 0x7E}, {})
                     : sequence({kPausePrefix, 0x14, 0x77, kPausePrefix, kBreakPrefix, 0x14,
                                 kBreakPrefix, 0x77},
                                {});
    s.clearBreakHead = true;
    return s;
}

std::optional<Sequence> convert(int scanCode, int virtualKey, int extendedFlag,
                                const ModifierState& m) {
    if (scanCode == kPrintScreen) {
        return printScreen(m);
    }
    for (const AlwaysExtended& key : kAlwaysExtended) {
        if (key.scanCode == scanCode) {
            return extended(key.set2);
        }
    }
    if (scanCode < 0 || scanCode >= int(kPlainSet2.size()) ||
        kPlainSet2[std::size_t(scanCode)] == 0) {
        return std::nullopt;
    }
    const std::uint8_t c = kPlainSet2[std::size_t(scanCode)];
    for (int pair : kExtendedPairs) {
        if (pair == scanCode) {
            return extendedFlag != 0 ? extended(c) : plain(c);
        }
    }
    for (const NavigationKey& key : kNavigationKeys) {
        if (key.scanCode == scanCode && key.virtualKey == virtualKey) {
            return navigation(key.set2, m);
        }
    }
    if (scanCode == kSlash && virtualKey == kVkDivide) {
        return keypadDivide(m);
    }
    if (scanCode == kNumLockOrPause && virtualKey != kVkNumLock) {
        return pause(m);
    }
    // Every other code is its plain key; the extended flag does not matter here, so 35, 36 and
    // 37 with the flag set still give their main-block codes.
    return plain(c);
}

bool put(std::span<std::int32_t> codes, int index, std::uint8_t value) {
    if (std::size_t(index) >= codes.size()) {
        return false;
    }
    codes[std::size_t(index)] = value;
    return true;
}

} // namespace

void Set1ScanCode2Set2MakeBreak(int scanCode, int virtualKey, int extendedFlag,
                                std::span<std::int32_t> makeCodes, int& makeCount,
                                std::span<std::int32_t> breakCodes, int& breakCount,
                                const ModifierState& modifiers) {
    const std::optional<Sequence> s = convert(scanCode, virtualKey, extendedFlag, modifiers);
    if (!s) {
        return;
    }
    for (int i = 0; i < s->makeCount; ++i) {
        if (!put(makeCodes, i, s->make[std::size_t(i)])) {
            return;
        }
    }
    makeCount = s->makeCount;
    if (s->clearBreakHead && !put(breakCodes, 0, 0)) {
        return;
    }
    for (int i = 0; i < s->breakCount; ++i) {
        if (!put(breakCodes, i, s->brk[std::size_t(i)])) {
            return;
        }
    }
    breakCount = s->breakCount;
}

} // namespace tav::scancodes
