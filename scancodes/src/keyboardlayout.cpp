/*
 * Translates between set-1 key positions, virtual keys and characters for a US and a German
 * layout, using constant tables. Position rows link a scan code and its E0 state to a virtual key;
 * character rows link a virtual key to what it types. A character reaches its position in two
 * steps, through the virtual key, so both steps must use the same layout's tables. Searches go
 * through the layout's own rows before the common ones and stop at the first match, which makes
 * row order part of the result.
 */
#include "scancodes/keyboardlayout.h"

#include <array>
#include <cstdint>
#include <span>

namespace tav::scancodes {
namespace {

// Whether a key position row needs the E0 prefix. Some keys are known to the suite's key names
// without the prefix they have on a real keyboard (right Shift is named with it, the Windows keys
// without), so those rows take either form.
enum class Ext : std::uint8_t { No, Yes, Any };

struct PositionRow {
    std::uint8_t scanCode;
    // `Any` accepts both forms when a position is looked up, but the reverse search reports such a
    // row without the prefix.
    Ext ext;
    std::uint8_t virtualKey;
    // The keypad keys' virtual key with Num Lock on; 0 = the same as `virtualKey`.
    std::uint8_t numLockVirtualKey = 0;
};

struct CharacterRow {
    std::uint8_t virtualKey;
    char16_t plain;
    char16_t shifted;
    // Makes translate() report a count of -1, which unicodeName() reads as a dead key.
    bool deadPlain = false;
};

// The main block's character keys, where the two layouts differ.
constexpr PositionRow kUsPositions[] = {
    {0x02, Ext::No, 0x31}, {0x03, Ext::No, 0x32}, {0x04, Ext::No, 0x33}, {0x05, Ext::No, 0x34},
    {0x06, Ext::No, 0x35}, {0x07, Ext::No, 0x36}, {0x08, Ext::No, 0x37}, {0x09, Ext::No, 0x38},
    {0x0A, Ext::No, 0x39}, {0x0B, Ext::No, 0x30}, {0x0C, Ext::No, 0xBD}, {0x0D, Ext::No, 0xBB},
    {0x10, Ext::No, 0x51}, {0x11, Ext::No, 0x57}, {0x12, Ext::No, 0x45}, {0x13, Ext::No, 0x52},
    {0x14, Ext::No, 0x54}, {0x15, Ext::No, 0x59}, {0x16, Ext::No, 0x55}, {0x17, Ext::No, 0x49},
    {0x18, Ext::No, 0x4F}, {0x19, Ext::No, 0x50}, {0x1A, Ext::No, 0xDB}, {0x1B, Ext::No, 0xDD},
    {0x1E, Ext::No, 0x41}, {0x1F, Ext::No, 0x53}, {0x20, Ext::No, 0x44}, {0x21, Ext::No, 0x46},
    {0x22, Ext::No, 0x47}, {0x23, Ext::No, 0x48}, {0x24, Ext::No, 0x4A}, {0x25, Ext::No, 0x4B},
    {0x26, Ext::No, 0x4C}, {0x27, Ext::No, 0xBA}, {0x28, Ext::No, 0xDE}, {0x29, Ext::No, 0xC0},
    {0x2B, Ext::No, 0xDC}, {0x2C, Ext::No, 0x5A}, {0x2D, Ext::No, 0x58}, {0x2E, Ext::No, 0x43},
    {0x2F, Ext::No, 0x56}, {0x30, Ext::No, 0x42}, {0x31, Ext::No, 0x4E}, {0x32, Ext::No, 0x4D},
    {0x33, Ext::No, 0xBC}, {0x34, Ext::No, 0xBE}, {0x35, Ext::No, 0xBF}, {0x56, Ext::No, 0xE2},
};

// Besides the swap of 0x59 and 0x5A at codes 15 and 2C, punctuation keys move: 0xBD sits at 0C on
// the US layout and at 35 here. Change these rows together with kGermanCharacters, or a character
// leads to the wrong position.
constexpr PositionRow kGermanPositions[] = {
    {0x02, Ext::No, 0x31}, {0x03, Ext::No, 0x32}, {0x04, Ext::No, 0x33}, {0x05, Ext::No, 0x34},
    {0x06, Ext::No, 0x35}, {0x07, Ext::No, 0x36}, {0x08, Ext::No, 0x37}, {0x09, Ext::No, 0x38},
    {0x0A, Ext::No, 0x39}, {0x0B, Ext::No, 0x30}, {0x0C, Ext::No, 0xDB}, {0x0D, Ext::No, 0xDD},
    {0x10, Ext::No, 0x51}, {0x11, Ext::No, 0x57}, {0x12, Ext::No, 0x45}, {0x13, Ext::No, 0x52},
    {0x14, Ext::No, 0x54}, {0x15, Ext::No, 0x5A}, {0x16, Ext::No, 0x55}, {0x17, Ext::No, 0x49},
    {0x18, Ext::No, 0x4F}, {0x19, Ext::No, 0x50}, {0x1A, Ext::No, 0xBA}, {0x1B, Ext::No, 0xBB},
    {0x1E, Ext::No, 0x41}, {0x1F, Ext::No, 0x53}, {0x20, Ext::No, 0x44}, {0x21, Ext::No, 0x46},
    {0x22, Ext::No, 0x47}, {0x23, Ext::No, 0x48}, {0x24, Ext::No, 0x4A}, {0x25, Ext::No, 0x4B},
    {0x26, Ext::No, 0x4C}, {0x27, Ext::No, 0xC0}, {0x28, Ext::No, 0xDE}, {0x29, Ext::No, 0xDC},
    {0x2B, Ext::No, 0xBF}, {0x2C, Ext::No, 0x59}, {0x2D, Ext::No, 0x58}, {0x2E, Ext::No, 0x43},
    {0x2F, Ext::No, 0x56}, {0x30, Ext::No, 0x42}, {0x31, Ext::No, 0x4E}, {0x32, Ext::No, 0x4D},
    {0x33, Ext::No, 0xBC}, {0x34, Ext::No, 0xBE}, {0x35, Ext::No, 0xBD}, {0x56, Ext::No, 0xE2},
};

// Every other key is the same on both layouts. The navigation block comes before the keypad so
// that a navigation virtual key maps back to its E0 position. Set-1 code 0 is Print Screen, the
// code under which the suite records that key.
constexpr PositionRow kCommonPositions[] = {
    {0x00, Ext::Any, 0x2C},
    {0x01, Ext::No, 0x1B},
    {0x0E, Ext::No, 0x08},
    {0x0F, Ext::No, 0x09},
    {0x1C, Ext::Any, 0x0D},
    {0x1D, Ext::Any, 0x11},
    {0x2A, Ext::No, 0x10},
    {0x36, Ext::Any, 0x10},
    {0x37, Ext::No, 0x6A},
    {0x37, Ext::Yes, 0x2C},
    {0x38, Ext::Any, 0x12},
    {0x39, Ext::No, 0x20},
    {0x3A, Ext::No, 0x14},
    {0x3B, Ext::No, 0x70},
    {0x3C, Ext::No, 0x71},
    {0x3D, Ext::No, 0x72},
    {0x3E, Ext::No, 0x73},
    {0x3F, Ext::No, 0x74},
    {0x40, Ext::No, 0x75},
    {0x41, Ext::No, 0x76},
    {0x42, Ext::No, 0x77},
    {0x43, Ext::No, 0x78},
    {0x44, Ext::No, 0x79},
    // Named as the suite's key names have them: Num Lock without, Pause with the flag.
    {0x45, Ext::No, 0x90},
    {0x45, Ext::Yes, 0x13},
    {0x46, Ext::No, 0x91},
    {0x47, Ext::Yes, 0x24},
    {0x48, Ext::Yes, 0x26},
    {0x49, Ext::Yes, 0x21},
    {0x4B, Ext::Yes, 0x25},
    {0x4D, Ext::Yes, 0x27},
    {0x4F, Ext::Yes, 0x23},
    {0x50, Ext::Yes, 0x28},
    {0x51, Ext::Yes, 0x22},
    {0x52, Ext::Yes, 0x2D},
    {0x53, Ext::Yes, 0x2E},
    {0x35, Ext::Yes, 0x6F},
    {0x47, Ext::No, 0x24, 0x67},
    {0x48, Ext::No, 0x26, 0x68},
    {0x49, Ext::No, 0x21, 0x69},
    {0x4A, Ext::No, 0x6D},
    {0x4B, Ext::No, 0x25, 0x64},
    {0x4C, Ext::No, 0x0C, 0x65},
    {0x4D, Ext::No, 0x27, 0x66},
    {0x4E, Ext::No, 0x6B},
    {0x4F, Ext::No, 0x23, 0x61},
    {0x50, Ext::No, 0x28, 0x62},
    {0x51, Ext::No, 0x22, 0x63},
    {0x52, Ext::No, 0x2D, 0x60},
    {0x53, Ext::No, 0x2E, 0x6E},
    {0x57, Ext::No, 0x7A},
    {0x58, Ext::No, 0x7B},
    {0x5B, Ext::Any, 0x5B},
    {0x5C, Ext::Any, 0x5C},
    {0x5D, Ext::Any, 0x5D},
    {0x64, Ext::No, 0x7C},
    {0x65, Ext::No, 0x7D},
    {0x66, Ext::No, 0x7E},
    {0x67, Ext::No, 0x7F},
    {0x68, Ext::No, 0x80},
    {0x69, Ext::No, 0x81},
    {0x6A, Ext::No, 0x82},
    {0x6B, Ext::No, 0x83},
    {0x6C, Ext::No, 0x84},
    {0x6D, Ext::No, 0x85},
    {0x6E, Ext::No, 0x86},
    {0x76, Ext::No, 0x87},
};

// Letters have no rows because they are computed. The keypad's decimal key 0x6E is listed per
// layout since its character differs, and it stands last so that '.' is found at the main block's
// 0xBE first. In the same way the backslash is found at 0xDC before 0xE2.
constexpr CharacterRow kUsCharacters[] = {
    {0x30, u'0', u')'},  {0x31, u'1', u'!'},  {0x32, u'2', u'@'},  {0x33, u'3', u'#'},
    {0x34, u'4', u'$'},  {0x35, u'5', u'%'},  {0x36, u'6', u'^'},  {0x37, u'7', u'&'},
    {0x38, u'8', u'*'},  {0x39, u'9', u'('},  {0xBA, u';', u':'},  {0xBB, u'=', u'+'},
    {0xBC, u',', u'<'},  {0xBD, u'-', u'_'},  {0xBE, u'.', u'>'},  {0xBF, u'/', u'?'},
    {0xC0, u'`', u'~'},  {0xDB, u'[', u'{'},  {0xDC, u'\\', u'|'}, {0xDD, u']', u'}'},
    {0xDE, u'\'', u'"'}, {0xE2, u'\\', u'|'}, {0x6E, u'.', u'.'},
};

constexpr CharacterRow kGermanCharacters[] = {
    {0x30, u'0', u'='},
    {0x31, u'1', u'!'},
    {0x32, u'2', u'"'},
    {0x33, u'3', u'\u00A7'},
    {0x34, u'4', u'$'},
    {0x35, u'5', u'%'},
    {0x36, u'6', u'&'},
    {0x37, u'7', u'/'},
    {0x38, u'8', u'('},
    {0x39, u'9', u')'},
    {0xBA, u'\u00FC', u'\u00DC'},
    {0xBB, u'+', u'*'},
    {0xBC, u',', u';'},
    {0xBD, u'-', u'_'},
    {0xBE, u'.', u':'},
    {0xBF, u'#', u'\''},
    {0xC0, u'\u00F6', u'\u00D6'},
    {0xDB, u'\u00DF', u'?'},
    {0xDC, u'^', u'\u00B0', true},
    {0xDD, u'\u00B4', u'`', true},
    {0xDE, u'\u00E4', u'\u00C4'},
    {0xE2, u'<', u'>'},
    {0x6E, u',', u','},
};

// Space and the keypad's characters other than its decimal key.
constexpr CharacterRow kCommonCharacters[] = {
    {0x20, u' ', u' '}, {0x60, u'0', u'0'}, {0x61, u'1', u'1'}, {0x62, u'2', u'2'},
    {0x63, u'3', u'3'}, {0x64, u'4', u'4'}, {0x65, u'5', u'5'}, {0x66, u'6', u'6'},
    {0x67, u'7', u'7'}, {0x68, u'8', u'8'}, {0x69, u'9', u'9'}, {0x6A, u'*', u'*'},
    {0x6B, u'+', u'+'}, {0x6D, u'-', u'-'}, {0x6F, u'/', u'/'},
};

// An id other than German gets the US rows, the same fallback as in charactersOf() and get(),
// which keeps a layout's tables together.
std::span<const PositionRow> positionsOf(KeyboardLayoutId id) {
    return id == KeyboardLayoutId::German ? std::span<const PositionRow>(kGermanPositions)
                                          : std::span<const PositionRow>(kUsPositions);
}

std::span<const CharacterRow> charactersOf(KeyboardLayoutId id) {
    return id == KeyboardLayoutId::German ? std::span<const CharacterRow>(kGermanCharacters)
                                          : std::span<const CharacterRow>(kUsCharacters);
}

bool matches(const PositionRow& row, int scanCode, bool extended) {
    if (row.scanCode != scanCode) {
        return false;
    }
    // For a `No` row the inner comparison is false, so the row matches when `extended` is false as
    // well; for a `Yes` row both sides must be true.
    return row.ext == Ext::Any || (row.ext == Ext::Yes) == extended;
}

// Letters type themselves: lower case plain, upper case with Shift, on every layout.
bool isLetterKey(int virtualKey) {
    return virtualKey >= 0x41 && virtualKey <= 0x5A;
}

const CharacterRow* findCharacterRow(std::span<const CharacterRow> rows, int virtualKey) {
    for (const CharacterRow& row : rows) {
        if (row.virtualKey == virtualKey) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// The first call builds both layouts, whichever is asked for, and the language makes that
// initialisation thread-safe. The objects are static, so the references stay valid after the call.
const KeyboardLayout& KeyboardLayout::get(KeyboardLayoutId id) noexcept {
    static const KeyboardLayout us(KeyboardLayoutId::US);
    static const KeyboardLayout german(KeyboardLayoutId::German);
    return id == KeyboardLayoutId::German ? german : us;
}

const KeyboardLayout& KeyboardLayout::standard() noexcept {
    return get(KeyboardLayoutId::US);
}

// Returns 0 when no row fits. Code 35 shows how the two tables work together: on the US layout it
// gives 0xBF without the prefix, while with the prefix the layout's row rejects it and the common
// row gives 0x6F.
int KeyboardLayout::virtualKeyForScanCode(int scanCode, bool extended,
                                          bool numLockOn) const noexcept {
    for (auto rows : {positionsOf(m_id), std::span<const PositionRow>(kCommonPositions)}) {
        for (const PositionRow& row : rows) {
            if (matches(row, scanCode, extended)) {
                // Code 47 without the prefix gives 0x67 with Num Lock on and 0x24 with it off.
                // With the prefix it gives 0x24 either way, as that row has no second virtual key.
                return numLockOn && row.numLockVirtualKey != 0 ? row.numLockVirtualKey
                                                               : row.virtualKey;
            }
        }
    }
    return 0;
}

// Several positions can share a virtual key, and the first row wins: 0x10 gives 2A, the left
// Shift, and 0x2C gives 00 rather than 37 with the prefix.
Set1Key KeyboardLayout::scanCodeForVirtualKey(int virtualKey) const noexcept {
    // Without this check 0 would match the first row that has no Num Lock form, which is code 02,
    // the digit 1.
    if (virtualKey <= 0) {
        return {}; // 0 marks "no Num Lock form" in the rows, never a key
    }
    for (auto rows : {positionsOf(m_id), std::span<const PositionRow>(kCommonPositions)}) {
        for (const PositionRow& row : rows) {
            // Testing both fields finds a keypad key by its Num Lock form: 0x67 leads to code 47
            // without the prefix. 0x24 meets the navigation row first and leads to 47 with it.
            if (row.virtualKey == virtualKey || row.numLockVirtualKey == virtualKey) {
                return {row.scanCode, row.ext == Ext::Yes};
            }
        }
    }
    return {};
}

// Returns -1 when no key types the character, since 0 is Print Screen's scan code. The result
// tells neither whether Shift is needed nor whether the position has the prefix. For example, 'z'
// becomes 25 + 0x41 = 0x5A, which is code 15 on the German layout and 2C on the US one.
int KeyboardLayout::scanCodeForCharacter(char16_t ch) const noexcept {
    int virtualKey = 0;
    if (ch >= u'a' && ch <= u'z') {
        virtualKey = ch - u'a' + 0x41;
    } else if (ch >= u'A' && ch <= u'Z') {
        virtualKey = ch - u'A' + 0x41;
    } else {
        // The layout's own rows first, then space and the keypad, as a layout searches its tables.
        for (auto rows : {charactersOf(m_id), std::span<const CharacterRow>(kCommonCharacters)}) {
            for (const CharacterRow& row : rows) {
                // A shifted match counts as much as a plain one, so '*' on the US layout is found
                // at 0x38 and gives code 09, before the keypad's 0x6A is looked at.
                if (row.plain == ch || row.shifted == ch) {
                    virtualKey = row.virtualKey;
                    break;
                }
            }
            // The break above leaves the inner loop only. Without this test the common rows would
            // be searched too and could replace the layout's key.
            if (virtualKey != 0) {
                break;
            }
        }
    }
    if (virtualKey == 0) {
        return -1;
    }
    return scanCodeForVirtualKey(virtualKey).scanCode;
}

// No Shift state comes in, so the result is the plain character: 0x38 gives '8' with a count of 1.
// Asking the layout's rows first turns 0x6E into '.' on the US layout and ',' on the German one.
KeyTranslation KeyboardLayout::translate(int virtualKey) const {
    if (isLetterKey(virtualKey)) {
        return {1, QString(QChar(char16_t(virtualKey - 0x41 + u'a')))};
    }
    const CharacterRow* row = findCharacterRow(charactersOf(m_id), virtualKey);
    if (row == nullptr) {
        row = findCharacterRow(kCommonCharacters, virtualKey);
    }
    if (row == nullptr) {
        return {};
    }
    return {row->deadPlain ? -1 : 1, QString(QChar(row->plain))};
}

} // namespace tav::scancodes
