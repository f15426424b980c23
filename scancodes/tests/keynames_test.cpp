// PC-key names: every name with its set-1 code, extended flag, virtual key and display name on
// the US and the German layout, and names that are not in the vocabulary.
#include "scancodes/keydisplayname.h"
#include "scancodes/keynames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tav::scancodes;

// Checks a vocabulary of key names against one table that holds the scan code, extended flag,
// virtual key and display text of each name on two layouts. The same rows give the expected name
// list, whose order has to match, and drive the lookups by name: two that write through references
// and one that returns an optional. What a name yields is then passed on to the display name
// lookup. Further tests cover letter case, names that almost match, and the letters at the two
// places that the layouts swap.
constexpr int kNone = -1; // the name has no virtual key
// Outputs start from this value. No scan code, flag or virtual key in the table equals it, and it
// differs from kNone, so finding it after a call shows that the lookup wrote nothing.
constexpr int kUnset = -77;

// Code and flag stand once because they don't depend on the layout; virtual key and display text
// have a field per layout. KEY18 has code 0x15 on both, but is 0x59 and "y" on the US layout and
// 0x5A and "z" on the German one.
struct NameRow {
    const char* name;
    int scan;
    // Separates names with a shared code: CTRLLEFT and CTRLRIGHT are both 0x1D and differ in this
    // flag. SHIFTLEFT and SHIFTRIGHT already have different codes, 0x2A and 0x36.
    int ext;
    // What the lookup by name gives, which can differ from what the layout gives for the position.
    // KEY11 has code 0x0C and virtual key 0xDB here, while the US layout has 0xBD at 0x0C. These
    // values therefore can't be regenerated from virtualKeyForScanCode.
    int vkUs;
    int vkDe;
    // Follows the row's virtual key rather than its position: KEY11 shows "Squared Bracket Open"
    // on the US layout because its virtual key is 0xDB.
    const char* displayUs; // UTF-8
    const char* displayDe;
};

// In the order in which the lookup compares the names.
const std::vector<NameRow> kNames = {
    {"CTRLLEFT", 0x1D, 0, 0x11, 0x11, "Ctrl Left", "Ctrl Left"},
    {"CTRLRIGHT", 0x1D, 1, 0x11, 0x11, "Ctrl Right", "Ctrl Right"},
    {"WINLEFT", 0x5B, 0, 0x5B, 0x5B, "Windows Left", "Windows Left"},
    {"WINRIGHT", 0x5C, 0, 0x5C, 0x5C, "Windows Right", "Windows Right"},
    {"CONTEXT", 0x5D, 0, 0x5D, 0x5D, "Context", "Context"},
    {"PRINT", 0x00, 0, 0x2C, 0x2C, "Print", "Print"},
    {"NUMDECSEP", 0x53, 0, 0x6E, 0x6E, "Numpad .", "Numpad ,"},
    {"DEL", 0x53, 0, 0x2E, 0x2E, "Del", "Del"},
    {"KEY00", 0x29, 0, 0xDC, 0xDC, "\\", "^"},
    {"KEY01", 0x02, 0, 0x31, 0x31, "1", "1"},
    {"KEY02", 0x03, 0, 0x32, 0x32, "2", "2"},
    {"KEY03", 0x04, 0, 0x33, 0x33, "3", "3"},
    {"KEY04", 0x05, 0, 0x34, 0x34, "4", "4"},
    {"KEY05", 0x06, 0, 0x35, 0x35, "5", "5"},
    {"KEY06", 0x07, 0, 0x36, 0x36, "6", "6"},
    {"KEY07", 0x08, 0, 0x37, 0x37, "7", "7"},
    {"KEY08", 0x09, 0, 0x38, 0x38, "8", "8"},
    {"KEY09", 0x0A, 0, 0x39, 0x39, "9", "9"},
    {"KEY10", 0x0B, 0, 0x30, 0x30, "0", "0"},
    {"KEY11", 0x0C, 0, 0xDB, 0xDB, "Squared Bracket Open", "\xC3\x9F"},  // ß
    {"KEY12", 0x0D, 0, 0xDD, 0xDD, "Squared Bracket Close", "\xC2\xB4"}, // acute accent
    {"BACKSPACE", 0x0E, 0, 0x08, 0x08, "Backspace", "Backspace"},
    {"TAB", 0x0F, 0, 0x09, 0x09, "Tab", "Tab"},
    {"KEY13", 0x10, 0, 0x51, 0x51, "q", "q"},
    {"KEY14", 0x11, 0, 0x57, 0x57, "w", "w"},
    {"KEY15", 0x12, 0, 0x45, 0x45, "e", "e"},
    {"KEY16", 0x13, 0, 0x52, 0x52, "r", "r"},
    {"KEY17", 0x14, 0, 0x54, 0x54, "t", "t"},
    {"KEY18", 0x15, 0, 0x59, 0x5A, "y", "z"},
    {"KEY19", 0x16, 0, 0x55, 0x55, "u", "u"},
    {"KEY20", 0x17, 0, 0x49, 0x49, "i", "i"},
    {"KEY21", 0x18, 0, 0x4F, 0x4F, "o", "o"},
    {"KEY22", 0x19, 0, 0x50, 0x50, "p", "p"},
    {"KEY23", 0x1A, 0, 0xBA, 0xBA, ";", "\xC3\xBC"}, // ü
    {"KEY24", 0x1B, 0, 0x6B, 0x6B, "Numpad +", "Numpad +"},
    {"CAPSLOCK", 0x3A, 0, 0x14, 0x14, "Caps Lock", "Caps Lock"},
    {"KEY25", 0x1E, 0, 0x41, 0x41, "a", "a"},
    {"KEY26", 0x1F, 0, 0x53, 0x53, "s", "s"},
    {"KEY27", 0x20, 0, 0x44, 0x44, "d", "d"},
    {"KEY28", 0x21, 0, 0x46, 0x46, "f", "f"},
    {"KEY29", 0x22, 0, 0x47, 0x47, "g", "g"},
    {"KEY30", 0x23, 0, 0x48, 0x48, "h", "h"},
    {"KEY31", 0x24, 0, 0x4A, 0x4A, "j", "j"},
    {"KEY32", 0x25, 0, 0x4B, 0x4B, "k", "k"},
    {"KEY33", 0x26, 0, 0x4C, 0x4C, "l", "l"},
    {"KEY34", 0x27, 0, 0xC0, 0xC0, "`", "\xC3\xB6"}, // ö
    {"KEY35", 0x28, 0, 0xDE, 0xDE, "'", "\xC3\xA4"}, // ä
    {"KEY36", 0x2B, 0, 0xBF, 0xBF, "/", "#"},
    {"RETURN", 0x1C, 0, 0x0D, 0x0D, "Return", "Return"},
    {"ENTER", 0x1C, 1, 0x0D, 0x0D, "Numpad Enter", "Numpad Enter"},
    {"SHIFTLEFT", 0x2A, 0, 0x10, 0x10, "Shift Left", "Shift Left"},
    {"KEY37", 0x56, 0, 0xE2, 0xE2, "\\", "<"},
    {"KEY38", 0x2C, 0, 0x5A, 0x59, "z", "y"},
    {"KEY39", 0x2D, 0, 0x58, 0x58, "x", "x"},
    {"KEY40", 0x2E, 0, 0x43, 0x43, "c", "c"},
    {"KEY41", 0x2F, 0, 0x56, 0x56, "v", "v"},
    {"KEY42", 0x30, 0, 0x42, 0x42, "b", "b"},
    {"KEY43", 0x31, 0, 0x4E, 0x4E, "n", "n"},
    {"KEY44", 0x32, 0, 0x4D, 0x4D, "m", "m"},
    {"KEY45", 0x33, 0, 0xBC, 0xBC, ",", ","},
    {"KEY46", 0x34, 0, 0xBE, 0xBE, ".", "."},
    {"KEY47", 0x35, 0, 0xBD, 0xBD, "-", "-"},
    {"NUMDIVIDE", 0x35, 1, 0x6F, 0x6F, "Numpad /", "Numpad /"},
    {"SHIFTRIGHT", 0x36, 1, 0x10, 0x10, "Shift Right", "Shift Right"},
    {"ALT", 0x38, 0, 0x12, 0x12, "Alt", "Alt"},
    {"ALTGR", 0x38, 1, 0x12, 0x12, "Alt Gr", "Alt Gr"},
    {"SPACE", 0x39, 0, 0x20, 0x20, "Space", "Space"},
    {"NUMLOCK", 0x45, 0, 0x90, 0x90, "Num Lock", "Num Lock"},
    {"PAUSE", 0x45, 1, 0x13, 0x13, "Pause", "Pause"},
    {"NUM7", 0x47, 0, 0x67, 0x67, "Numpad 7", "Numpad 7"},
    {"POS1", 0x47, 1, 0x24, 0x24, "Pos1", "Pos1"},
    {"NUM4", 0x4B, 0, 0x64, 0x64, "Numpad 4", "Numpad 4"},
    {"CURSORLEFT", 0x4B, 1, 0x25, 0x25, "Cursor Left", "Cursor Left"},
    {"NUM1", 0x4F, 0, 0x61, 0x61, "Numpad 1", "Numpad 1"},
    {"END", 0x4F, 1, 0x23, 0x23, "End", "End"},
    {"NUM8", 0x48, 0, 0x68, 0x68, "Numpad 8", "Numpad 8"},
    {"CURSORUP", 0x48, 1, 0x26, 0x26, "Cursor Up", "Cursor Up"},
    {"NUM5", 0x4C, 0, 0x65, 0x65, "Numpad 5", "Numpad 5"},
    {"NUM2", 0x50, 0, 0x62, 0x62, "Numpad 2", "Numpad 2"},
    {"CURSORDOWN", 0x50, 1, 0x28, 0x28, "Cursor Down", "Cursor Down"},
    {"NUM0", 0x52, 0, 0x60, 0x60, "Numpad 0", "Numpad 0"},
    {"INS", 0x52, 1, 0x2D, 0x2D, "Insert", "Insert"},
    {"NUMMUL", 0x37, 0, 0x6A, 0x6A, "Numpad *", "Numpad *"},
    {"NUM9", 0x49, 0, 0x69, 0x69, "Numpad 9", "Numpad 9"},
    {"PAGEUP", 0x49, 1, 0x21, 0x21, "Page Up", "Page Up"},
    {"NUM6", 0x4D, 0, 0x66, 0x66, "Numpad 6", "Numpad 6"},
    {"CURSORRIGHT", 0x4D, 1, 0x27, 0x27, "Cursor Right", "Cursor Right"},
    {"NUM3", 0x51, 0, 0x63, 0x63, "Numpad 3", "Numpad 3"},
    {"PAGEDOWN", 0x51, 1, 0x22, 0x22, "Page down", "Page down"},
    {"NUMMINUS", 0x4A, 0, 0x6D, 0x6D, "Numpad -", "Numpad -"},
    {"NUMPLUS", 0x4E, 0, 0x6B, 0x6B, "Numpad +", "Numpad +"},
    {"ESC", 0x01, 0, 0x1B, 0x1B, "Esc", "Esc"},
    {"F1", 0x3B, 0, 0x70, 0x70, "F1", "F1"},
    {"F2", 0x3C, 0, 0x71, 0x71, "F2", "F2"},
    {"F3", 0x3D, 0, 0x72, 0x72, "F3", "F3"},
    {"F4", 0x3E, 0, 0x73, 0x73, "F4", "F4"},
    {"F5", 0x3F, 0, 0x74, 0x74, "F5", "F5"},
    {"F6", 0x40, 0, 0x75, 0x75, "F6", "F6"},
    {"F7", 0x41, 0, 0x76, 0x76, "F7", "F7"},
    {"F8", 0x42, 0, 0x77, 0x77, "F8", "F8"},
    {"F9", 0x43, 0, 0x78, 0x78, "F9", "F9"},
    {"F10", 0x44, 0, 0x79, 0x79, "F10", "F10"},
    {"F11", 0x57, 0, 0x7A, 0x7A, "F11", "F11"},
    {"F12", 0x58, 0, 0x7B, 0x7B, "F12", "F12"},
    {"SCROLL", 0x46, 0, 0x91, 0x91, "Scroll Lock", "Scroll Lock"},
    // No virtual key: a caller that starts from 0 keeps 0, which has no display name.
    {"KEY48", 0x2B, 0, kNone, kNone, "UnknownKey", "UnknownKey"},
    {"F13", 0x64, 0, 0x7C, 0x7C, "F13", "F13"},
    {"F14", 0x65, 0, 0x7D, 0x7D, "F14", "F14"},
    {"F15", 0x66, 0, 0x7E, 0x7E, "F15", "F15"},
    {"F16", 0x67, 0, 0x7F, 0x7F, "F16", "F16"},
    {"F17", 0x68, 0, 0x80, 0x80, "F17", "F17"},
    {"F18", 0x69, 0, 0x81, 0x81, "F18", "F18"},
    {"F19", 0x6A, 0, 0x82, 0x82, "F19", "F19"},
    {"F20", 0x6B, 0, 0x83, 0x83, "F20", "F20"},
    {"F21", 0x6C, 0, 0x84, 0x84, "F21", "F21"},
    {"F22", 0x6D, 0, 0x85, 0x85, "F22", "F22"},
    {"F23", 0x6E, 0, 0x86, 0x86, "F23", "F23"},
    {"F24", 0x76, 0, 0x87, 0x87, "F24", "F24"},
};

// Compares the complete list in sequence, so a name that is added, dropped, renamed or moved on
// one side alone fails here.
TEST(ScancodesKeyNames, VocabularyInLookupOrder) {
    // Catches a name that has gone from both the table and the vocabulary, which the list
    // comparison would let pass. Adding a name means raising this number as well.
    ASSERT_EQ(kNames.size(), 118u);
    QStringList expectedNames;
    for (const NameRow& r : kNames) {
        expectedNames << QString::fromLatin1(r.name);
    }
    EXPECT_EQ(KeyNames(), expectedNames);
}

// Takes each row through the lookups on both layouts and then feeds the result to the display name
// lookup, so that the values are also tested in the combination in which a caller uses them.
TEST(ScancodesKeyNames, EveryNameOnBothLayouts) {
    // The layout goes to the lookups and german picks the columns of the row. Nothing derives one
    // from the other, so an entry must set them to match.
    struct Layout {
        const KeyboardLayout& layout;
        const char* label;
        bool german;
    };
    const Layout layouts[] = {{KeyboardLayout::get(KeyboardLayoutId::US), "US", false},
                              {KeyboardLayout::get(KeyboardLayoutId::German), "German", true}};
    for (const Layout& l : layouts) {
        for (const NameRow& r : kNames) {
            const QString name = QString::fromLatin1(r.name);
            const std::string what = std::string(r.name) + " on " + l.label;
            const int wantVk = l.german ? r.vkDe : r.vkUs;

            // Declared inside the loop, so a value left by the previous row can't pass for a fresh
            // result.
            int scan = kUnset;
            int ext = kUnset;
            // No layout is given: position and flag are expected to be the same on both.
            EXPECT_EQ(KeyName2Set1ScanCode(name, scan, ext), 0) << what;
            EXPECT_EQ(scan, r.scan) << what;
            EXPECT_EQ(ext, r.ext) << what;

            int vk = kUnset;
            EXPECT_EQ(KeyName2VirtualKey(name, vk, l.layout), 0) << what;
            // KEY48 is a known name without a virtual key. The lookup still returns 0 but leaves
            // vk alone, so the expected value is the starting marker and not -1.
            EXPECT_EQ(vk, wantVk == kNone ? kUnset : wantVk) << what;

            const std::optional<KeyNameInfo> info = FindKeyName(name, l.layout);
            // Has to be an ASSERT, because the lines below read through the optional, which is
            // undefined when it is empty. A failure ends the test and skips the remaining rows.
            ASSERT_TRUE(info.has_value()) << what;
            EXPECT_EQ(info->set1ScanCode, r.scan) << what;
            EXPECT_EQ(info->extendedFlag, r.ext) << what;
            // The member is an optional of its own. For KEY48 the outer one is filled and this one
            // is empty, which keeps a name without a virtual key distinct from an unknown name.
            EXPECT_EQ(info->virtualKey.value_or(kNone), wantVk) << what;

            // As the panel view names a default key: the virtual key starts from 0.
            const int displayVk = wantVk == kNone ? 0 : wantVk;
            // The row's flag has to be passed on: RETURN and ENTER share code 0x1C and virtual key
            // 0x0D, and the flag alone turns "Return" into "Numpad Enter".
            EXPECT_EQ(ScanCode2KeyDisplayName(displayVk, r.scan, r.ext, 1, l.layout).toStdString(),
                      l.german ? r.displayDe : r.displayUs)
                << what;
        }
    }
}

TEST(ScancodesKeyNames, CaseIsIgnoredForAsciiLettersOnly) {
    struct Case {
        const char16_t* name;
        int scan, ext, vk;
    };
    const Case cases[] = {
        {u"ctrlright", 0x1D, 1, 0x11}, {u"CtrlRight", 0x1D, 1, 0x11}, {u"print", 0x00, 0, 0x2C},
        {u"Key18", 0x15, 0, 0x59},     {u"f24", 0x76, 0, 0x87},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        int scan = kUnset, ext = kUnset, vk = kUnset;
        EXPECT_EQ(KeyName2Set1ScanCode(name, scan, ext), 0);
        // Called without a layout, so this also pins the default: Key18 expects 0x59, the US
        // value, where the German layout would give 0x5A.
        EXPECT_EQ(KeyName2VirtualKey(name, vk), 0);
        EXPECT_EQ(scan, c.scan) << name.toStdString();
        EXPECT_EQ(ext, c.ext) << name.toStdString();
        EXPECT_EQ(vk, c.vk) << name.toStdString();
    }
}

// A name must match as a whole. A space at either end or inside makes it unknown, KEY1 isn't
// accepted for KEY01, and F0, F25 and KEY49 lie just outside the numbered groups.
TEST(ScancodesKeyNames, UnknownNamesAreNotFoundAndWriteNothing) {
    // UTF-16 literals can hold the letters outside ASCII; fromUtf16 reads each one up to its
    // terminating null.
    const char16_t* const names[] = {
        u" KEY01",
        u"KEY01 ",
        u"KEY49",
        u"KEY1",
        u"",
        u" ",
        u"NODEFAULTCONFIGURATION",
        u"NODEFAULTCONFIGURATION ",
        u"CTRL LEFT",
        u"PRINTSCREEN",
        u"F25",
        u"F0",
        // Full Unicode case mapping would turn these into PRINT and SPACE.
        u"PR\u0131NT",
        u"\u017FPACE",
    };
    for (const char16_t* raw : names) {
        const QString name = QString::fromUtf16(raw);
        int scan = kUnset, ext = kUnset, vk = kUnset;
        // An unknown name returns 0 just as a known one does, so a caller can't tell them apart by
        // the return value. The untouched outputs and the empty optional show it.
        EXPECT_EQ(KeyName2Set1ScanCode(name, scan, ext), 0) << name.toStdString();
        // Uses the German layout, while FindKeyName below runs with its default, so the names are
        // tried with and without an explicit layout.
        EXPECT_EQ(KeyName2VirtualKey(name, vk, KeyboardLayout::get(KeyboardLayoutId::German)), 0);
        EXPECT_EQ(scan, kUnset) << name.toStdString();
        EXPECT_EQ(ext, kUnset) << name.toStdString();
        EXPECT_EQ(vk, kUnset) << name.toStdString();
        EXPECT_FALSE(FindKeyName(name).has_value()) << name.toStdString();
    }
}

// The results are character codes: 89 is Y and 90 is Z. The positions in the function names are
// those of the German keyboard, so where German has Z the US layout has Y, and LetterAtZPosition
// gives 89 for US and 90 for German.
TEST(ScancodesKeyNames, LetterPositionsFollowTheLayout) {
    const KeyboardLayout& us = KeyboardLayout::get(KeyboardLayoutId::US);
    const KeyboardLayout& de = KeyboardLayout::get(KeyboardLayoutId::German);
    EXPECT_EQ(LetterAtZPosition(us), 89);
    EXPECT_EQ(LetterAtYPosition(us), 90);
    EXPECT_EQ(LetterAtZPosition(de), 90);
    EXPECT_EQ(LetterAtYPosition(de), 89);
}

} // namespace
