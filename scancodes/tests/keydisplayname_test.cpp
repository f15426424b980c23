// Key display names: the fixed English names, the layout's characters on both paths, and the
// keys without a name.
#include "scancodes/keydisplayname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tav::scancodes;

// Asks one lookup for the name of a key, given its virtual key, scan code, extended flag and a
// Unicode switch, and compares the text as UTF-8. Fixed names run on both layouts and with both
// values of the switch, because neither may change them. Names taken from the layout have rows per
// layout and a separate expectation for each value of the switch. Virtual keys without a name must
// give one fallback text, and a last series of calls checks that a dead key leaves nothing behind
// for the next call.
const KeyboardLayout& us() {
    return KeyboardLayout::get(KeyboardLayoutId::US);
}
const KeyboardLayout& de() {
    return KeyboardLayout::get(KeyboardLayoutId::German);
}

// Turns the result into a UTF-8 std::string, so that the tables can hold plain literals and a
// mismatch prints as text. The arguments keep the order of the lookup itself.
std::string name(int vk, int scan, int ext, int unicode, const KeyboardLayout& layout) {
    return ScanCode2KeyDisplayName(vk, scan, ext, unicode, layout).toStdString();
}

TEST(ScancodesDisplayName, FixedNamesOnEveryLayoutAndPath) {
    // Keys that share a virtual key are told apart by different rules. For 16 the scan code
    // decides: 0x2A is left with flag 0 or 1, while 0x36 and 0x00 are right. For 17 and 18 the
    // flag decides: 1 gives the right-hand name, whereas -1 for 17 and 2 for 18 give the same name
    // as 0.
    struct Case {
        int vk, scan, ext;
        // Compared letter for letter, so "Page down" and "Page Up" keep their different capitals.
        const char* name;
    };
    const Case cases[] = {
        {8, 0x0E, 0, "Backspace"},
        {9, 0x0F, 0, "Tab"},
        {12, 0x4C, 0, "Numpad (off) 5"},
        {13, 0x1C, 0, "Return"},
        {13, 0x1C, 1, "Numpad Enter"},
        {13, 0x1C, 2, "Return"}, // only 1 counts as extended
        {16, 0x2A, 0, "Shift Left"},
        {16, 0x2A, 1, "Shift Left"},
        {16, 0x36, 0, "Shift Right"},
        {16, 0x36, 1, "Shift Right"},
        {16, 0x00, 0, "Shift Right"},
        {17, 0x1D, 0, "Ctrl Left"},
        {17, 0x1D, 1, "Ctrl Right"},
        {17, 0x1D, -1, "Ctrl Left"},
        {18, 0x38, 0, "Alt"},
        {18, 0x38, 1, "Alt Gr"},
        {18, 0x38, 2, "Alt"},
        {19, 0x45, 1, "Pause"},
        {20, 0x3A, 0, "Caps Lock"},
        {27, 0x01, 0, "Esc"},
        {32, 0x39, 0, "Space"},
        {33, 0x49, 1, "Page Up"},
        {34, 0x51, 1, "Page down"},
        {35, 0x4F, 1, "End"},
        {36, 0x47, 1, "Pos1"},
        {37, 0x4B, 1, "Cursor Left"},
        {38, 0x48, 1, "Cursor Up"},
        {39, 0x4D, 1, "Cursor Right"},
        {40, 0x50, 1, "Cursor Down"},
        {44, 0x00, 0, "Print"},
        {45, 0x52, 1, "Insert"},
        {46, 0x53, 1, "Del"},
        {91, 0x5B, 1, "Windows Left"},
        {92, 0x5C, 1, "Windows Right"},
        {93, 0x5D, 1, "Context"},
        {96, 0x52, 0, "Numpad 0"},
        {97, 0x4F, 0, "Numpad 1"},
        {98, 0x50, 0, "Numpad 2"},
        {99, 0x51, 0, "Numpad 3"},
        {100, 0x4B, 0, "Numpad 4"},
        {101, 0x4C, 0, "Numpad 5"},
        {102, 0x4D, 0, "Numpad 6"},
        {103, 0x47, 0, "Numpad 7"},
        {104, 0x48, 0, "Numpad 8"},
        {105, 0x49, 0, "Numpad 9"},
        {106, 0x37, 0, "Numpad *"},
        {107, 0x4E, 0, "Numpad +"},
        {109, 0x4A, 0, "Numpad -"},
        {111, 0x35, 1, "Numpad /"},
        {112, 0x3B, 0, "F1"},
        {113, 0x3C, 0, "F2"},
        {114, 0x3D, 0, "F3"},
        {115, 0x3E, 0, "F4"},
        {116, 0x3F, 0, "F5"},
        {117, 0x40, 0, "F6"},
        {118, 0x41, 0, "F7"},
        {119, 0x42, 0, "F8"},
        {120, 0x43, 0, "F9"},
        {121, 0x44, 0, "F10"},
        {122, 0x57, 0, "F11"},
        {123, 0x58, 0, "F12"},
        {124, 0x64, 0, "F13"},
        {125, 0x65, 0, "F14"},
        {126, 0x66, 0, "F15"},
        {127, 0x67, 0, "F16"},
        {128, 0x68, 0, "F17"},
        {129, 0x69, 0, "F18"},
        {130, 0x6A, 0, "F19"},
        {131, 0x6B, 0, "F20"},
        {132, 0x6C, 0, "F21"},
        {133, 0x6D, 0, "F22"},
        {134, 0x6E, 0, "F23"},
        {135, 0x76, 0, "F24"},
        {144, 0x45, 0, "Num Lock"},
        {145, 0x46, 0, "Scroll Lock"},
    };
    // Pointers, because a braced list can't hold references. With the loop below, each row runs
    // four times against the same text.
    for (const KeyboardLayout* layout : {&us(), &de()}) {
        for (int unicode : {1, 0}) {
            for (const Case& c : cases) {
                EXPECT_EQ(name(c.vk, c.scan, c.ext, unicode, *layout), c.name)
                    << "vk " << c.vk << " scan " << c.scan << " ext " << c.ext << " unicode "
                    << unicode;
            }
        }
    }
}

TEST(ScancodesDisplayName, LayoutCharacters) {
    struct Case {
        // A reference, so the row doesn't copy the layout and relies on it to outlive the table.
        const KeyboardLayout& layout;
        int vk, scan;
        // Letters outside ASCII are written as bytes, \xC3\xBC for ü, so the expectation doesn't
        // depend on how the compiler reads the source text.
        const char* unicodeName; // UTF-8
        // Kept apart because the paths can differ: 0xDD on the US layout is "Squared Bracket
        // Close" with the switch at 1 and "Square Bracket Close" with it at 0. Sharing one string
        // between the paths would fail that row.
        const char* ansiName;
    };
    const Case cases[] = {
        {us(), 0x41, 0x1E, "a", "a"},
        {us(), 0x59, 0x15, "y", "y"},
        {us(), 0x5A, 0x2C, "z", "z"},
        {us(), 0x31, 0x02, "1", "1"},
        {us(), 0x30, 0x0B, "0", "0"},
        {us(), 0xBA, 0x27, ";", ";"},
        {us(), 0xBB, 0x0D, "=", "="},
        {us(), 0xBC, 0x33, ",", ","},
        {us(), 0xBD, 0x0C, "-", "-"},
        {us(), 0xBE, 0x34, ".", "."},
        {us(), 0xBF, 0x35, "/", "/"},
        {us(), 0xC0, 0x29, "`", "`"},
        {us(), 0xDB, 0x1A, "Squared Bracket Open", "Squared Bracket Open"},
        {us(), 0xDC, 0x2B, "\\", "\\"},
        {us(), 0xDD, 0x1B, "Squared Bracket Close", "Square Bracket Close"},
        {us(), 0xDE, 0x28, "'", "'"},
        {us(), 0xE2, 0x56, "\\", "\\"},
        {us(), 110, 0x53, "Numpad .", "Numpad ."},
        {de(), 0x41, 0x1E, "a", "a"},
        {de(), 0x5A, 0x15, "z", "z"},
        {de(), 0x59, 0x2C, "y", "y"},
        {de(), 0xBA, 0x1A, "\xC3\xBC", "\xC3\xBC"}, // ü
        {de(), 0xBB, 0x1B, "+", "+"},
        {de(), 0xBF, 0x2B, "#", "#"},
        {de(), 0xC0, 0x27, "\xC3\xB6", "\xC3\xB6"}, // ö
        {de(), 0xDB, 0x0C, "\xC3\x9F", "\xC3\x9F"}, // ß
        {de(), 0xDC, 0x29, "^", "^"},               // dead key: its accent
        {de(), 0xDD, 0x0D, "\xC2\xB4", "\xC2\xB4"}, // dead acute accent
        {de(), 0xDE, 0x28, "\xC3\xA4", "\xC3\xA4"}, // ä
        {de(), 0xE2, 0x56, "<", "<"},
        {de(), 0xBD, 0x35, "-", "-"},
        {de(), 110, 0x53, "Numpad ,", "Numpad ,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name(c.vk, c.scan, 0, 1, c.layout), c.unicodeName) << "vk " << c.vk;
        EXPECT_EQ(name(c.vk, c.scan, 0, 0, c.layout), c.ansiName) << "vk " << c.vk;
    }
}

// Some values test that the virtual key isn't cut to a byte: -36 would become 0xDC, which has a
// name on both layouts.
TEST(ScancodesDisplayName, KeysWithoutNameAreUnknown) {
    // 0, unassigned and reserved virtual keys, a keypad separator neither layout types, values
    // outside a byte.
    for (int vk : {0, 0x03, 0x07, 0x0A, 0x88, 0x6C, 0xA0, 0xFF, 0x100, -1, -36}) {
        for (const KeyboardLayout* layout : {&us(), &de()}) {
            for (int unicode : {1, 0}) {
                // Scan code 0x2B is a real key on both layouts, so the fallback text shows that
                // the name isn't worked out from the scan code when the virtual key has none.
                EXPECT_EQ(name(vk, 0x2B, 0, unicode, *layout), "UnknownKey")
                    << "vk " << vk << " unicode " << unicode;
            }
        }
    }
}

// The order of the calls is the test. If an accent stayed pending after the first call, the a that
// follows could come out as â.
TEST(ScancodesDisplayName, DeadKeyLeavesTheNextKeyAlone) {
    EXPECT_EQ(name(0xDC, 0x29, 0, 1, de()), "^");
    EXPECT_EQ(name(0x41, 0x1E, 0, 1, de()), "a");
    EXPECT_EQ(name(0xDD, 0x0D, 0, 1, de()), "\xC2\xB4");
    // The second request must give the same text as the first; a pending accent could change the
    // answer for the repeated dead key.
    EXPECT_EQ(name(0xDD, 0x0D, 0, 1, de()), "\xC2\xB4");
    // With the acute accent still pending this would be é instead of e.
    EXPECT_EQ(name(0x45, 0x12, 0, 1, de()), "e");
}

} // namespace
