// The layouts' key positions: set-1 code to virtual key and back, and the key that types a
// character.
#include "scancodes/keyboardlayout.h"

#include <gtest/gtest.h>

namespace {

using namespace tav::scancodes;

// Runs tables of key positions through the US and the German layout and compares what the lookups
// return. Three directions are pinned: position to virtual key, virtual key to position, and
// character to position. They aren't exact inverses, so each has its own table: plain 0x47 without
// Num Lock and extended 0x47 both give 0x24, and the way back has to settle on one. A row holds
// one input with the results for both layouts; a missing virtual key is 0, a missing position is
// -1.
const KeyboardLayout& us() {
    return KeyboardLayout::get(KeyboardLayoutId::US);
}
const KeyboardLayout& de() {
    return KeyboardLayout::get(KeyboardLayoutId::German);
}

TEST(ScancodesLayout, VirtualKeysOfKeyPositions) {
    // The three inputs work together: code 0x47 gives 0x24 or 0x67 depending on Num Lock, and on
    // the US layout code 0x35 gives 0xBF or 0x6F depending on the extended flag.
    struct Case {
        int scan;
        bool ext;
        bool numLock;
        int vkUs, vkDe;
    };
    const Case cases[] = {
        {0x15, false, false, 0x59, 0x5A}, // Y / Z
        {0x2C, false, false, 0x5A, 0x59}, // Z / Y
        {0x0C, false, false, 0xBD, 0xDB}, // - / ß
        {0x0D, false, false, 0xBB, 0xDD}, // = / acute
        {0x1A, false, false, 0xDB, 0xBA}, // [ / ü
        {0x1B, false, false, 0xDD, 0xBB}, // ] / +
        {0x27, false, false, 0xBA, 0xC0}, // ; / ö
        {0x28, false, false, 0xDE, 0xDE}, // ' / ä
        {0x29, false, false, 0xC0, 0xDC}, // ` / ^
        {0x2B, false, false, 0xDC, 0xBF}, // backslash / #
        {0x35, false, false, 0xBF, 0xBD}, // / / -
        {0x56, false, false, 0xE2, 0xE2},
        {0x35, true, false, 0x6F, 0x6F}, // keypad divide
        {0x1C, true, false, 0x0D, 0x0D},
        {0x1D, true, false, 0x11, 0x11},
        {0x38, true, false, 0x12, 0x12},
        {0x00, false, false, 0x2C, 0x2C}, // Print Screen as the suite records it
        {0x37, true, false, 0x2C, 0x2C},
        {0x37, false, false, 0x6A, 0x6A},
        {0x45, false, false, 0x90, 0x90},
        {0x45, true, false, 0x13, 0x13},
        // Keypad: navigation keys without Num Lock, digits with it; the gray keys never change.
        {0x47, false, false, 0x24, 0x24},
        {0x47, false, true, 0x67, 0x67},
        {0x47, true, true, 0x24, 0x24},
        {0x4C, false, false, 0x0C, 0x0C},
        {0x4C, false, true, 0x65, 0x65},
        {0x53, false, false, 0x2E, 0x2E},
        {0x53, false, true, 0x6E, 0x6E},
        {0x53, true, true, 0x2E, 0x2E},
        {0x4A, false, true, 0x6D, 0x6D},
        {0x76, false, false, 0x87, 0x87},
        // No key there.
        {0x54, false, false, 0, 0},
        {0x02, true, false, 0, 0},
        {0x77, false, false, 0, 0},
        {-1, false, false, 0, 0},
    };
    // The checks don't stop at a failure, so one run lists each wrong row; the message carries the
    // inputs because the loop hides which row it was.
    for (const Case& c : cases) {
        EXPECT_EQ(us().virtualKeyForScanCode(c.scan, c.ext, c.numLock), c.vkUs)
            << "US scan " << c.scan << " ext " << c.ext << " numlock " << c.numLock;
        EXPECT_EQ(de().virtualKeyForScanCode(c.scan, c.ext, c.numLock), c.vkDe)
            << "German scan " << c.scan << " ext " << c.ext << " numlock " << c.numLock;
    }
}

// Pins the choice where positions share a virtual key: 0x2C comes back as code 0x00 although
// extended 0x37 gives it too, and 0x10 comes back as 0x2A.
TEST(ScancodesLayout, KeyPositionsOfVirtualKeys) {
    struct Case {
        int vk;
        // Without a position the code is -1 and the flag is false, so both members have a defined
        // value even then.
        Set1Key us, de;
    };
    const Case cases[] = {
        {0x59, {0x15, false}, {0x2C, false}},
        {0x5A, {0x2C, false}, {0x15, false}},
        {0xDB, {0x1A, false}, {0x0C, false}},
        {0x24, {0x47, true}, {0x47, true}}, // Home: the gray key
        {0x67, {0x47, false}, {0x47, false}},
        {0x6E, {0x53, false}, {0x53, false}},
        {0x2C, {0x00, false}, {0x00, false}},
        {0x6F, {0x35, true}, {0x35, true}},
        {0x10, {0x2A, false}, {0x2A, false}},
        {0x00, {-1, false}, {-1, false}},
        {0x88, {-1, false}, {-1, false}},
    };
    for (const Case& c : cases) {
        const Set1Key u = us().scanCodeForVirtualKey(c.vk);
        const Set1Key d = de().scanCodeForVirtualKey(c.vk);
        EXPECT_EQ(u.scanCode, c.us.scanCode) << "US vk " << c.vk;
        EXPECT_EQ(u.extended, c.us.extended) << "US vk " << c.vk;
        EXPECT_EQ(d.scanCode, c.de.scanCode) << "German vk " << c.vk;
        EXPECT_EQ(d.extended, c.de.extended) << "German vk " << c.vk;
    }
}

// Both cases of a letter give one key, and so do 1 and !. Characters that a German keyboard types
// with AltGr, such as @ and [, expect -1, while ^ gives its dead key at 0x29.
TEST(ScancodesLayout, KeysThatTypeACharacter) {
    struct Case {
        char16_t ch;
        int us, de;
    };
    const Case cases[] = {
        {u'Z', 0x2C, 0x15},    {u'z', 0x2C, 0x15},    {u'Y', 0x15, 0x2C}, {u'y', 0x15, 0x2C},
        {u'1', 0x02, 0x02},    {u'!', 0x02, 0x02},    {u'@', 0x03, -1},   {u'[', 0x1A, -1},
        {u'#', 0x04, 0x2B},    {u'-', 0x0C, 0x35},    {u'+', 0x0D, 0x1B}, {u' ', 0x39, 0x39},
        {u'\u00FC', -1, 0x1A}, {u'\u00DC', -1, 0x1A}, {u'^', 0x07, 0x29}, {u'\u20AC', -1, -1},
    };
    for (const Case& c : cases) {
        // The cast prints the character's code as a number, since an ordinary char stream has no
        // output for char16_t in C++20.
        EXPECT_EQ(us().scanCodeForCharacter(c.ch), c.us) << "US char " << int(c.ch);
        EXPECT_EQ(de().scanCodeForCharacter(c.ch), c.de) << "German char " << int(c.ch);
    }
}

} // namespace
