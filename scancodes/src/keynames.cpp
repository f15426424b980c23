/*
 * Looks up key names in a constant table and gives the set-1 code, extended flag and virtual key
 * of the position each name stands for. Matching ignores the case of ASCII letters. Virtual keys
 * come straight from the table except at the two positions where Y and Z trade places, which are
 * worked out from the layout passed in. The functions with output parameters wrap the same lookup
 * and turn exceptions into a status code.
 */
#include "scancodes/keynames.h"

#include <cstdint>
#include <exception>
#include <string_view>

namespace tav::scancodes {
namespace {

// Virtual-key markers for the rows whose virtual key is not a fixed number.
constexpr int kNoVirtualKey = -1;
// The markers are negative so that they cannot collide with a real virtual key. FindKeyName()
// replaces this one through LetterAtZPosition(): KEY18 becomes 90 on the German layout and 89 on
// the US one.
constexpr int kLetterAtZPosition = -2; // the key with set-1 code 15
constexpr int kLetterAtYPosition = -3; // the key with set-1 code 2C

struct KeyNameRow {
    std::string_view name;
    std::uint8_t scanCode;
    std::uint8_t extended;
    // Either a fixed virtual key or one of the negative markers above, which must not reach a
    // caller as they are.
    int virtualKey;
};

// The OEM keys carry the virtual keys they have on the German layout, on every layout: the
// names number key positions, and stored files rely on these values. KEY24 carries the keypad
// plus key's virtual key, not that of the main block's plus key.
constexpr KeyNameRow kKeyNames[] = {
    {"CTRLLEFT", 0x1D, 0, 0x11},
    {"CTRLRIGHT", 0x1D, 1, 0x11},
    {"WINLEFT", 0x5B, 0, 0x5B},
    {"WINRIGHT", 0x5C, 0, 0x5C},
    {"CONTEXT", 0x5D, 0, 0x5D},
    {"PRINT", 0x00, 0, 0x2C},
    {"NUMDECSEP", 0x53, 0, 0x6E},
    {"DEL", 0x53, 0, 0x2E},
    {"KEY00", 0x29, 0, 0xDC},
    {"KEY01", 0x02, 0, 0x31},
    {"KEY02", 0x03, 0, 0x32},
    {"KEY03", 0x04, 0, 0x33},
    {"KEY04", 0x05, 0, 0x34},
    {"KEY05", 0x06, 0, 0x35},
    {"KEY06", 0x07, 0, 0x36},
    {"KEY07", 0x08, 0, 0x37},
    {"KEY08", 0x09, 0, 0x38},
    {"KEY09", 0x0A, 0, 0x39},
    {"KEY10", 0x0B, 0, 0x30},
    {"KEY11", 0x0C, 0, 0xDB},
    {"KEY12", 0x0D, 0, 0xDD},
    {"BACKSPACE", 0x0E, 0, 0x08},
    {"TAB", 0x0F, 0, 0x09},
    {"KEY13", 0x10, 0, 0x51},
    {"KEY14", 0x11, 0, 0x57},
    {"KEY15", 0x12, 0, 0x45},
    {"KEY16", 0x13, 0, 0x52},
    {"KEY17", 0x14, 0, 0x54},
    {"KEY18", 0x15, 0, kLetterAtZPosition},
    {"KEY19", 0x16, 0, 0x55},
    {"KEY20", 0x17, 0, 0x49},
    {"KEY21", 0x18, 0, 0x4F},
    {"KEY22", 0x19, 0, 0x50},
    {"KEY23", 0x1A, 0, 0xBA},
    {"KEY24", 0x1B, 0, 0x6B},
    {"CAPSLOCK", 0x3A, 0, 0x14},
    {"KEY25", 0x1E, 0, 0x41},
    {"KEY26", 0x1F, 0, 0x53},
    {"KEY27", 0x20, 0, 0x44},
    {"KEY28", 0x21, 0, 0x46},
    {"KEY29", 0x22, 0, 0x47},
    {"KEY30", 0x23, 0, 0x48},
    {"KEY31", 0x24, 0, 0x4A},
    {"KEY32", 0x25, 0, 0x4B},
    {"KEY33", 0x26, 0, 0x4C},
    {"KEY34", 0x27, 0, 0xC0},
    {"KEY35", 0x28, 0, 0xDE},
    {"KEY36", 0x2B, 0, 0xBF},
    {"RETURN", 0x1C, 0, 0x0D},
    {"ENTER", 0x1C, 1, 0x0D},
    {"SHIFTLEFT", 0x2A, 0, 0x10},
    {"KEY37", 0x56, 0, 0xE2},
    {"KEY38", 0x2C, 0, kLetterAtYPosition},
    {"KEY39", 0x2D, 0, 0x58},
    {"KEY40", 0x2E, 0, 0x43},
    {"KEY41", 0x2F, 0, 0x56},
    {"KEY42", 0x30, 0, 0x42},
    {"KEY43", 0x31, 0, 0x4E},
    {"KEY44", 0x32, 0, 0x4D},
    {"KEY45", 0x33, 0, 0xBC},
    {"KEY46", 0x34, 0, 0xBE},
    {"KEY47", 0x35, 0, 0xBD},
    {"NUMDIVIDE", 0x35, 1, 0x6F},
    {"SHIFTRIGHT", 0x36, 1, 0x10},
    {"ALT", 0x38, 0, 0x12},
    {"ALTGR", 0x38, 1, 0x12},
    {"SPACE", 0x39, 0, 0x20},
    {"NUMLOCK", 0x45, 0, 0x90},
    {"PAUSE", 0x45, 1, 0x13},
    {"NUM7", 0x47, 0, 0x67},
    {"POS1", 0x47, 1, 0x24},
    {"NUM4", 0x4B, 0, 0x64},
    {"CURSORLEFT", 0x4B, 1, 0x25},
    {"NUM1", 0x4F, 0, 0x61},
    {"END", 0x4F, 1, 0x23},
    {"NUM8", 0x48, 0, 0x68},
    {"CURSORUP", 0x48, 1, 0x26},
    {"NUM5", 0x4C, 0, 0x65},
    {"NUM2", 0x50, 0, 0x62},
    {"CURSORDOWN", 0x50, 1, 0x28},
    {"NUM0", 0x52, 0, 0x60},
    {"INS", 0x52, 1, 0x2D},
    {"NUMMUL", 0x37, 0, 0x6A},
    {"NUM9", 0x49, 0, 0x69},
    {"PAGEUP", 0x49, 1, 0x21},
    {"NUM6", 0x4D, 0, 0x66},
    {"CURSORRIGHT", 0x4D, 1, 0x27},
    {"NUM3", 0x51, 0, 0x63},
    {"PAGEDOWN", 0x51, 1, 0x22},
    {"NUMMINUS", 0x4A, 0, 0x6D},
    {"NUMPLUS", 0x4E, 0, 0x6B},
    {"ESC", 0x01, 0, 0x1B},
    {"F1", 0x3B, 0, 0x70},
    {"F2", 0x3C, 0, 0x71},
    {"F3", 0x3D, 0, 0x72},
    {"F4", 0x3E, 0, 0x73},
    {"F5", 0x3F, 0, 0x74},
    {"F6", 0x40, 0, 0x75},
    {"F7", 0x41, 0, 0x76},
    {"F8", 0x42, 0, 0x77},
    {"F9", 0x43, 0, 0x78},
    {"F10", 0x44, 0, 0x79},
    {"F11", 0x57, 0, 0x7A},
    {"F12", 0x58, 0, 0x7B},
    {"SCROLL", 0x46, 0, 0x91},
    {"KEY48", 0x2B, 0, kNoVirtualKey},
    {"F13", 0x64, 0, 0x7C},
    {"F14", 0x65, 0, 0x7D},
    {"F15", 0x66, 0, 0x7E},
    {"F16", 0x67, 0, 0x7F},
    {"F17", 0x68, 0, 0x80},
    {"F18", 0x69, 0, 0x81},
    {"F19", 0x6A, 0, 0x82},
    {"F20", 0x6B, 0, 0x83},
    {"F21", 0x6C, 0, 0x84},
    {"F22", 0x6D, 0, 0x85},
    {"F23", 0x6E, 0, 0x86},
    {"F24", 0x76, 0, 0x87},
};

// Upper-casing only ASCII letters: the table is ASCII, and full Unicode case mapping would turn
// characters such as the dotless i or the long s into table letters.
bool equalsTableName(const QString& name, std::string_view tableName) {
    if (name.size() != qsizetype(tableName.size())) {
        return false;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Only the caller's name is folded, never the table's, so table names have to be written
        // in upper case; a lower-case letter there would match nothing.
        char16_t ch = name[i].unicode();
        if (ch >= u'a' && ch <= u'z') {
            ch = char16_t(ch - u'a' + u'A');
        }
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char
        // is signed.
        if (ch != char16_t(static_cast<unsigned char>(tableName[std::size_t(i)]))) {
            return false;
        }
    }
    return true;
}

const KeyNameRow* findRow(const QString& name) {
    for (const KeyNameRow& row : kKeyNames) {
        if (equalsTableName(name, row.name)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// An empty result means that the name is unknown. "pos1" matches POS1 and gives code 47, flag 1
// and virtual key 0x24.
std::optional<KeyNameInfo> FindKeyName(const QString& name, const KeyboardLayout& layout) {
    const KeyNameRow* row = findRow(name);
    if (row == nullptr) {
        return std::nullopt;
    }
    KeyNameInfo info;
    info.set1ScanCode = row->scanCode;
    info.extendedFlag = row->extended;
    switch (row->virtualKey) {
    case kNoVirtualKey:
        // The name is known but has no virtual key, so the field stays unset and
        // KeyName2VirtualKey() checks it before use. This is KEY48, which shares code 2B with
        // KEY36.
        break;
    case kLetterAtZPosition:
        info.virtualKey = LetterAtZPosition(layout);
        break;
    case kLetterAtYPosition:
        info.virtualKey = LetterAtYPosition(layout);
        break;
    default:
        info.virtualKey = row->virtualKey;
        break;
    }
    return info;
}

const QStringList& KeyNames() {
    // Built once, on the first call, in table order; later calls return the same list. The length
    // is passed along because a string_view does not promise a terminating NUL.
    static const QStringList names = [] {
        QStringList list;
        for (const KeyNameRow& row : kKeyNames) {
            list.append(QString::fromLatin1(row.name.data(), qsizetype(row.name.size())));
        }
        return list;
    }();
    return names;
}

// The return value reports exceptions, not whether the name was found: an unknown name gives 0 and
// leaves both outputs as they were. A caller that needs to know must preset them, and 0 is no good
// as a preset for the scan code, as PRINT has that code.
int KeyName2Set1ScanCode(const QString& name, int& scanCode, int& extendedFlag) {
    try {
        if (const KeyNameRow* row = findRow(name)) {
            scanCode = row->scanCode;
            extendedFlag = row->extended;
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// An unknown name and a name without a virtual key, KEY48, both return 0 and leave `virtualKey`
// unchanged.
int KeyName2VirtualKey(const QString& name, int& virtualKey, const KeyboardLayout& layout) {
    try {
        if (std::optional<KeyNameInfo> info = FindKeyName(name, layout)) {
            if (info->virtualKey) {
                virtualKey = *info->virtualKey;
            }
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// Gives the virtual key at code 2C, 89 for Y or 90 for Z. On the US layout Y is found at code 15,
// so the answer is 90; on the German layout Y is at 2C and the answer is 89.
int LetterAtYPosition(const KeyboardLayout& layout) {
    // Where Y is typed by the key with code 15, the key with code 2C carries Z.
    return layout.scanCodeForCharacter(u'Y') == 0x15 ? 90 : 89;
}

// Gives the virtual key at code 15, by asking directly whether Z is typed there. On both layouts
// the answer is the opposite letter to that of LetterAtYPosition(), so KEY18 and KEY38 never get
// the same virtual key.
int LetterAtZPosition(const KeyboardLayout& layout) {
    return layout.scanCodeForCharacter(u'Z') == 0x15 ? 90 : 89;
}

} // namespace tav::scancodes
