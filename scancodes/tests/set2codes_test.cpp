// Set-1 to set-2 conversion. Every expected byte below is written out from the IBM PC/AT
// correspondence between scan code sets 1 and 2 and the fake-shift rules of the system; none of
// it is produced by the converter.
#include "scancodes/set2codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using tav::scancodes::ModifierState;
using tav::scancodes::Set1ScanCode2Set2MakeBreak;
using Bytes = std::vector<int>;

// Callers pass 101-element arrays; untouched elements and counts keep these values.
constexpr std::size_t kCallerArray = 101;
// Negative, while the expected sequences consist of values from 0x00 to 0xFF, so an element that
// still holds it can't be mistaken for a converted byte.
constexpr std::int32_t kSentinel = -7;
// Differs from 0 because 0 is a real count: Pause leaves a break count of 0, whereas an unknown
// code leaves the count at this value.
constexpr int kCountSentinel = -99;

// Holds everything a conversion can leave with its caller, including the elements it must not
// touch, so comparing two of these reveals stray writes as well as wrong bytes. The arrays have no
// initial values and have to be filled before they are read, as convert and expected do.
struct Outcome {
    std::array<std::int32_t, kCallerArray> make;
    // Shortened because break is a C++ keyword.
    std::array<std::int32_t, kCallerArray> brk;
    int makeCount = kCountSentinel;
    int breakCount = kCountSentinel;
};

// Runs one conversion on newly filled arrays, so no result can contain bytes of an earlier call.
// The arrays are passed with their full length of 101 elements; the test with short arrays
// therefore makes its own call. When mods is left out, an empty ModifierState is passed.
Outcome convert(int scan, int vk, int ext, const ModifierState& mods = {}) {
    Outcome o;
    o.make.fill(kSentinel);
    o.brk.fill(kSentinel);
    Set1ScanCode2Set2MakeBreak(scan, vk, ext, o.make, o.makeCount, o.brk, o.breakCount, mods);
    return o;
}

// The outcome a correct conversion leaves: the sequences at the front of sentinel-filled arrays
// and their counts. Pause has no break sequence but clears the first break element.
Outcome expected(const Bytes& make, const Bytes& brk, bool pauseBreak = false) {
    Outcome o;
    o.make.fill(kSentinel);
    o.brk.fill(kSentinel);
    // The sequences have to fit into the 101 elements, as the index isn't checked here; the
    // longest one used is Pause's make sequence with eight bytes.
    for (std::size_t i = 0; i < make.size(); ++i) {
        o.make[i] = make[i];
    }
    for (std::size_t i = 0; i < brk.size(); ++i) {
        o.brk[i] = brk[i];
    }
    // Comes after the copying and doesn't change the break count: Pause passes an empty list, so
    // the first element becomes 0 while the count is 0. Together with a non-empty list it would
    // overwrite the first break byte.
    if (pauseBreak) {
        o.brk[0] = 0;
    }
    // An empty list gives a count of 0 and not the marker. Tests in which a count must stay
    // unwritten therefore compare the count themselves instead of using expectSame.
    o.makeCount = int(make.size());
    o.breakCount = int(brk.size());
    return o;
}

// At least two digits, so 5 prints as 05. A negative code prints in its unsigned form: -1 becomes
// FFFFFFFF, whose eight digits and closing null fit into the 16 characters.
std::string hex(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X", v);
    return buf;
}

// Makes four independent checks, so a wrong count doesn't hide wrong bytes. The arrays are
// compared over their full length and not just up to the count, which is how a write behind the
// end of a sequence is noticed.
void expectSame(const Outcome& got, const Outcome& want, const std::string& what) {
    EXPECT_EQ(got.makeCount, want.makeCount) << what;
    EXPECT_EQ(got.breakCount, want.breakCount) << what;
    EXPECT_EQ(got.make, want.make) << what << " (make bytes)";
    EXPECT_EQ(got.brk, want.brk) << what << " (break bytes)";
}

// Names a conversion in failure messages: code 0x1D with virtual key 0x11, flag 1 and Ctrl held
// reads "set-1 1D vk 11 ext 1 +Ctrl". The flag is printed in decimal because -1 is among the
// values tested.
std::string describe(int scan, int vk, int ext, const ModifierState& m = {}) {
    // The parentheses around each condition are needed, since + binds more tightly than ?: and
    // would otherwise become part of the condition.
    return "set-1 " + hex(scan) + " vk " + hex(vk) + " ext " + std::to_string(ext) +
           (m.blnShiftDown ? " +Shift" : "") + (m.blnCtrlDown ? " +Ctrl" : "") +
           (m.blnAltDown ? " +Alt" : "") + (m.blnNumLock ? " +NumLock" : "");
}

// One input with both of its sequences. In the simple rows the break repeats the make with 0xF0
// before the key byte, so 1E becomes F0 1E and E0 1F becomes E0 F0 1F. Both are still written out,
// because Print Screen doesn't follow that pattern.
struct KeyRow {
    int scan;
    int vk;
    int ext;
    Bytes make;
    Bytes brk;
};

// One row per set-1 code the conversion knows, each key as it comes from a keyboard without any
// modifier held: the keypad keys with their digit virtual keys, the others with their own.
const std::vector<KeyRow>& everyConvertedCode() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later callers read the same rows.
    static const std::vector<KeyRow> rows = {
        {0x00, 0x2C, 0, {0xE0, 0x12, 0xE0, 0x7C}, {0xE0, 0xF0, 0x7C, 0xE0, 0xF0, 0x12}}, // PrtSc
        {0x01, 0x1B, 0, {0x76}, {0xF0, 0x76}},                                           // Esc
        {0x02, 0x31, 0, {0x16}, {0xF0, 0x16}},                                           // 1
        {0x03, 0x32, 0, {0x1E}, {0xF0, 0x1E}},                                           // 2
        {0x04, 0x33, 0, {0x26}, {0xF0, 0x26}},                                           // 3
        {0x05, 0x34, 0, {0x25}, {0xF0, 0x25}},                                           // 4
        {0x06, 0x35, 0, {0x2E}, {0xF0, 0x2E}},                                           // 5
        {0x07, 0x36, 0, {0x36}, {0xF0, 0x36}},                                           // 6
        {0x08, 0x37, 0, {0x3D}, {0xF0, 0x3D}},                                           // 7
        {0x09, 0x38, 0, {0x3E}, {0xF0, 0x3E}},                                           // 8
        {0x0A, 0x39, 0, {0x46}, {0xF0, 0x46}},                                           // 9
        {0x0B, 0x30, 0, {0x45}, {0xF0, 0x45}},                                           // 0
        {0x0C, 0xBD, 0, {0x4E}, {0xF0, 0x4E}},                                           // -
        {0x0D, 0xBB, 0, {0x55}, {0xF0, 0x55}},                                           // =
        {0x0E, 0x08, 0, {0x66}, {0xF0, 0x66}},             // Backspace
        {0x0F, 0x09, 0, {0x0D}, {0xF0, 0x0D}},             // Tab
        {0x10, 0x51, 0, {0x15}, {0xF0, 0x15}},             // Q
        {0x11, 0x57, 0, {0x1D}, {0xF0, 0x1D}},             // W
        {0x12, 0x45, 0, {0x24}, {0xF0, 0x24}},             // E
        {0x13, 0x52, 0, {0x2D}, {0xF0, 0x2D}},             // R
        {0x14, 0x54, 0, {0x2C}, {0xF0, 0x2C}},             // T
        {0x15, 0x59, 0, {0x35}, {0xF0, 0x35}},             // Y
        {0x16, 0x55, 0, {0x3C}, {0xF0, 0x3C}},             // U
        {0x17, 0x49, 0, {0x43}, {0xF0, 0x43}},             // I
        {0x18, 0x4F, 0, {0x44}, {0xF0, 0x44}},             // O
        {0x19, 0x50, 0, {0x4D}, {0xF0, 0x4D}},             // P
        {0x1A, 0xDB, 0, {0x54}, {0xF0, 0x54}},             // [
        {0x1B, 0xDD, 0, {0x5B}, {0xF0, 0x5B}},             // ]
        {0x1C, 0x0D, 0, {0x5A}, {0xF0, 0x5A}},             // Enter
        {0x1D, 0x11, 0, {0x14}, {0xF0, 0x14}},             // left Ctrl
        {0x1E, 0x41, 0, {0x1C}, {0xF0, 0x1C}},             // A
        {0x1F, 0x53, 0, {0x1B}, {0xF0, 0x1B}},             // S
        {0x20, 0x44, 0, {0x23}, {0xF0, 0x23}},             // D
        {0x21, 0x46, 0, {0x2B}, {0xF0, 0x2B}},             // F
        {0x22, 0x47, 0, {0x34}, {0xF0, 0x34}},             // G
        {0x23, 0x48, 0, {0x33}, {0xF0, 0x33}},             // H
        {0x24, 0x4A, 0, {0x3B}, {0xF0, 0x3B}},             // J
        {0x25, 0x4B, 0, {0x42}, {0xF0, 0x42}},             // K
        {0x26, 0x4C, 0, {0x4B}, {0xF0, 0x4B}},             // L
        {0x27, 0xBA, 0, {0x4C}, {0xF0, 0x4C}},             // ;
        {0x28, 0xDE, 0, {0x52}, {0xF0, 0x52}},             // '
        {0x29, 0xC0, 0, {0x0E}, {0xF0, 0x0E}},             // `
        {0x2A, 0x10, 0, {0x12}, {0xF0, 0x12}},             // left Shift
        {0x2B, 0xDC, 0, {0x5D}, {0xF0, 0x5D}},             // backslash
        {0x2C, 0x5A, 0, {0x1A}, {0xF0, 0x1A}},             // Z
        {0x2D, 0x58, 0, {0x22}, {0xF0, 0x22}},             // X
        {0x2E, 0x43, 0, {0x21}, {0xF0, 0x21}},             // C
        {0x2F, 0x56, 0, {0x2A}, {0xF0, 0x2A}},             // V
        {0x30, 0x42, 0, {0x32}, {0xF0, 0x32}},             // B
        {0x31, 0x4E, 0, {0x31}, {0xF0, 0x31}},             // N
        {0x32, 0x4D, 0, {0x3A}, {0xF0, 0x3A}},             // M
        {0x33, 0xBC, 0, {0x41}, {0xF0, 0x41}},             // ,
        {0x34, 0xBE, 0, {0x49}, {0xF0, 0x49}},             // .
        {0x35, 0xBF, 0, {0x4A}, {0xF0, 0x4A}},             // /
        {0x36, 0x10, 0, {0x59}, {0xF0, 0x59}},             // right Shift
        {0x37, 0x6A, 0, {0x7C}, {0xF0, 0x7C}},             // keypad *
        {0x38, 0x12, 0, {0x11}, {0xF0, 0x11}},             // left Alt
        {0x39, 0x20, 0, {0x29}, {0xF0, 0x29}},             // Space
        {0x3A, 0x14, 0, {0x58}, {0xF0, 0x58}},             // Caps Lock
        {0x3B, 0x70, 0, {0x05}, {0xF0, 0x05}},             // F1
        {0x3C, 0x71, 0, {0x06}, {0xF0, 0x06}},             // F2
        {0x3D, 0x72, 0, {0x04}, {0xF0, 0x04}},             // F3
        {0x3E, 0x73, 0, {0x0C}, {0xF0, 0x0C}},             // F4
        {0x3F, 0x74, 0, {0x03}, {0xF0, 0x03}},             // F5
        {0x40, 0x75, 0, {0x0B}, {0xF0, 0x0B}},             // F6
        {0x41, 0x76, 0, {0x83}, {0xF0, 0x83}},             // F7
        {0x42, 0x77, 0, {0x0A}, {0xF0, 0x0A}},             // F8
        {0x43, 0x78, 0, {0x01}, {0xF0, 0x01}},             // F9
        {0x44, 0x79, 0, {0x09}, {0xF0, 0x09}},             // F10
        {0x45, 0x90, 0, {0x77}, {0xF0, 0x77}},             // Num Lock
        {0x46, 0x91, 0, {0x7E}, {0xF0, 0x7E}},             // Scroll Lock
        {0x47, 0x67, 0, {0x6C}, {0xF0, 0x6C}},             // keypad 7
        {0x48, 0x68, 0, {0x75}, {0xF0, 0x75}},             // keypad 8
        {0x49, 0x69, 0, {0x7D}, {0xF0, 0x7D}},             // keypad 9
        {0x4A, 0x6D, 0, {0x7B}, {0xF0, 0x7B}},             // keypad -
        {0x4B, 0x64, 0, {0x6B}, {0xF0, 0x6B}},             // keypad 4
        {0x4C, 0x65, 0, {0x73}, {0xF0, 0x73}},             // keypad 5
        {0x4D, 0x66, 0, {0x74}, {0xF0, 0x74}},             // keypad 6
        {0x4E, 0x6B, 0, {0x79}, {0xF0, 0x79}},             // keypad +
        {0x4F, 0x61, 0, {0x69}, {0xF0, 0x69}},             // keypad 1
        {0x50, 0x62, 0, {0x72}, {0xF0, 0x72}},             // keypad 2
        {0x51, 0x63, 0, {0x7A}, {0xF0, 0x7A}},             // keypad 3
        {0x52, 0x60, 0, {0x70}, {0xF0, 0x70}},             // keypad 0
        {0x53, 0x6E, 0, {0x71}, {0xF0, 0x71}},             // keypad .
        {0x56, 0xE2, 0, {0x61}, {0xF0, 0x61}},             // the key between left Shift and Z
        {0x57, 0x7A, 0, {0x78}, {0xF0, 0x78}},             // F11
        {0x58, 0x7B, 0, {0x07}, {0xF0, 0x07}},             // F12
        {0x5B, 0x5B, 0, {0xE0, 0x1F}, {0xE0, 0xF0, 0x1F}}, // left Windows
        {0x5C, 0x5C, 0, {0xE0, 0x27}, {0xE0, 0xF0, 0x27}}, // right Windows
        {0x5D, 0x5D, 0, {0xE0, 0x2F}, {0xE0, 0xF0, 0x2F}}, // Context
        {0x64, 0x7C, 0, {0x08}, {0xF0, 0x08}},             // F13
        {0x65, 0x7D, 0, {0x10}, {0xF0, 0x10}},             // F14
        {0x66, 0x7E, 0, {0x18}, {0xF0, 0x18}},             // F15
        {0x67, 0x7F, 0, {0x20}, {0xF0, 0x20}},             // F16
        {0x68, 0x80, 0, {0x28}, {0xF0, 0x28}},             // F17
        {0x69, 0x81, 0, {0x30}, {0xF0, 0x30}},             // F18
        {0x6A, 0x82, 0, {0x38}, {0xF0, 0x38}},             // F19
        {0x6B, 0x83, 0, {0x40}, {0xF0, 0x40}},             // F20
        {0x6C, 0x84, 0, {0x48}, {0xF0, 0x48}},             // F21
        {0x6D, 0x85, 0, {0x50}, {0xF0, 0x50}},             // F22
        {0x6E, 0x86, 0, {0x57}, {0xF0, 0x57}},             // F23
        {0x76, 0x87, 0, {0x5F}, {0xF0, 0x5F}},             // F24
    };
    return rows;
}

// The codes the conversion knows: 00, 01-53, 56-58, 5B-5D, 64-6E and 76.
std::set<int> convertedCodes() {
    // Lists the codes separately from the rows, so that a missing row can be noticed. The parts
    // add up to 2 + 83 + 6 + 11 = 102 codes.
    std::set<int> codes{0x00, 0x76};
    for (int c = 0x01; c <= 0x53; ++c) {
        codes.insert(c);
    }
    // Given one by one because the codes aren't contiguous: 54 and 55 come before this group, 59
    // and 5A lie inside it, and none of the four is converted.
    for (int c : {0x56, 0x57, 0x58, 0x5B, 0x5C, 0x5D}) {
        codes.insert(c);
    }
    for (int c = 0x64; c <= 0x6E; ++c) {
        codes.insert(c);
    }
    return codes;
}

// Converts each row and then checks the table itself, so a code the conversion knows can't go
// untested without notice.
TEST(ScancodesSet2, EveryConvertedCodeWithoutModifiers) {
    std::set<int> covered;
    for (const KeyRow& r : everyConvertedCode()) {
        covered.insert(r.scan);
        expectSame(convert(r.scan, r.vk, r.ext), expected(r.make, r.brk),
                   describe(r.scan, r.vk, r.ext));
    }
    // Compares sets, so a failure can mean a row that is missing or one for a code that isn't in
    // the list.
    EXPECT_EQ(covered, convertedCodes());
    // The set hides a code that is listed twice; the number of rows doesn't. A second row for 0x1E
    // would leave the set unchanged but give 103 rows.
    EXPECT_EQ(everyConvertedCode().size(), 102u);
}

// Expects an unknown code to leave arrays and counts as they were, which lets a caller recognise
// it by the untouched counts.
TEST(ScancodesSet2, UnknownCodesWriteNothing) {
    const std::set<int> known = convertedCodes();
    // Values outside a byte must not be reduced to one: 0x11D would turn into 0x1D and 0x100 into
    // 0x00, both of which are known codes.
    std::vector<int> codes{-1, -0x1D, 0x100, 0x11D, 0x7FFFFFFF};
    for (int c = 0; c <= 0xFF; ++c) {
        if (!known.count(c)) {
            codes.push_back(c);
        }
    }
    // Of the 256 byte values 102 are known, which leaves 154, plus the five values outside a byte.
    // The check guards against a loop that tests fewer codes than intended.
    EXPECT_EQ(codes.size(), 5u + 154u);
    // All four modifiers are held and the virtual key below is the one of Pause, so neither of
    // these may bring an unknown code into one of the special sequences.
    const ModifierState all{true, true, true, true};
    for (int c : codes) {
        for (int ext : {0, 1}) {
            // Just the arrays of this outcome are of use, as they hold nothing but the marker. Its
            // counts are 0, while the conversion must leave the counts at kCountSentinel.
            const Outcome untouched = expected({}, {});
            Outcome got = convert(c, 0x13, ext, all);
            EXPECT_EQ(got.makeCount, kCountSentinel) << describe(c, 0x13, ext);
            EXPECT_EQ(got.breakCount, kCountSentinel) << describe(c, 0x13, ext);
            EXPECT_EQ(got.make, untouched.make) << describe(c, 0x13, ext);
            EXPECT_EQ(got.brk, untouched.brk) << describe(c, 0x13, ext);
        }
    }
}

// Shows where the extended flag counts and where it doesn't. The rule isn't the one of
// ScanCode2KeyDisplayName: for code 0x1C with flag 2 that function gives "Return", the name for
// flag 0, while the conversion here gives the extended sequence E0 5A.
TEST(ScancodesSet2, ExtendedFlag) {
    const std::vector<KeyRow> rows = {
        // Keypad Enter, right Ctrl and AltGr: any flag other than 0 counts.
        {0x1C, 0x0D, 1, {0xE0, 0x5A}, {0xE0, 0xF0, 0x5A}},
        {0x1C, 0x0D, 2, {0xE0, 0x5A}, {0xE0, 0xF0, 0x5A}},
        {0x1D, 0x11, 1, {0xE0, 0x14}, {0xE0, 0xF0, 0x14}},
        {0x1D, 0x11, -1, {0xE0, 0x14}, {0xE0, 0xF0, 0x14}},
        {0x38, 0x12, 1, {0xE0, 0x11}, {0xE0, 0xF0, 0x11}},
        // Other codes ignore the flag.
        {0x35, 0xBD, 1, {0x4A}, {0xF0, 0x4A}},
        {0x36, 0x10, 1, {0x59}, {0xF0, 0x59}},
        {0x37, 0x6A, 1, {0x7C}, {0xF0, 0x7C}},
        {0x1E, 0x41, 1, {0x1C}, {0xF0, 0x1C}},
        // The Windows and Context keys are extended whatever the flag.
        {0x5B, 0x5B, 1, {0xE0, 0x1F}, {0xE0, 0xF0, 0x1F}},
        {0x5C, 0x5C, 1, {0xE0, 0x27}, {0xE0, 0xF0, 0x27}},
        {0x5D, 0x5D, 1, {0xE0, 0x2F}, {0xE0, 0xF0, 0x2F}},
        // A navigation code is told by its virtual key, not by the flag.
        {0x47, 0x67, 1, {0x6C}, {0xF0, 0x6C}},
        {0x53, 0x6E, 1, {0x71}, {0xF0, 0x71}},
        {0x47, 0x24, 0, {0xE0, 0x6C}, {0xE0, 0xF0, 0x6C}},
    };
    // No modifiers are passed, so an E0 in the result can come from the code, the virtual key or
    // the flag, but not from a fake shift.
    for (const KeyRow& r : rows) {
        expectSame(convert(r.scan, r.vk, r.ext), expected(r.make, r.brk),
                   describe(r.scan, r.vk, r.ext));
    }
}

// Every combination of the four modifier flags, with the sequence each special key must take:
// navigation keys Shift / Num Lock / plain; keypad divide Shift / plain; Print Screen E0 7C /
// Alt / plain; Pause Ctrl / plain.
enum class Nav { Plain, NumLock, Shift };
// Has no value for Num Lock, because keypad divide changes with Shift alone.
enum class Div { Plain, Shift };
// Short is the key's own E0 7C without a fake shift around it, Plain includes the fake shift, and
// Alt is the single byte 84.
enum class Prt { Plain, Short, Alt };
// Shift, Alt and Num Lock have no influence on Pause, so two values are enough.
enum class Pau { Plain, Ctrl };

// Joins one modifier state with the variant expected for each special key. The variants are
// written out instead of worked out from the flags, so the test doesn't repeat the decisions it is
// meant to check.
struct Combo {
    // Filled by position: {false, true, false, false} is Num Lock alone. Reordering the members of
    // ModifierState would still compile but change what the rows mean.
    ModifierState mods; // Shift, Num Lock, Alt, Ctrl
    Nav nav;
    Div div;
    Prt prt;
    Pau pau;
};

// Sixteen rows for the 2 to the power of 4 combinations. They fix which modifier wins: Shift over
// Num Lock for navigation keys, and Shift or Ctrl over Alt for Print Screen. Alt together with
// Ctrl is thus Short and not Alt.
const Combo kCombos[] = {
    {{false, false, false, false}, Nav::Plain, Div::Plain, Prt::Plain, Pau::Plain},
    {{false, true, false, false}, Nav::NumLock, Div::Plain, Prt::Plain, Pau::Plain},
    {{false, false, true, false}, Nav::Plain, Div::Plain, Prt::Alt, Pau::Plain},
    {{false, true, true, false}, Nav::NumLock, Div::Plain, Prt::Alt, Pau::Plain},
    {{false, false, false, true}, Nav::Plain, Div::Plain, Prt::Short, Pau::Ctrl},
    {{false, true, false, true}, Nav::NumLock, Div::Plain, Prt::Short, Pau::Ctrl},
    {{false, false, true, true}, Nav::Plain, Div::Plain, Prt::Short, Pau::Ctrl},
    {{false, true, true, true}, Nav::NumLock, Div::Plain, Prt::Short, Pau::Ctrl},
    {{true, false, false, false}, Nav::Shift, Div::Shift, Prt::Short, Pau::Plain},
    {{true, true, false, false}, Nav::Shift, Div::Shift, Prt::Short, Pau::Plain},
    {{true, false, true, false}, Nav::Shift, Div::Shift, Prt::Short, Pau::Plain},
    {{true, true, true, false}, Nav::Shift, Div::Shift, Prt::Short, Pau::Plain},
    {{true, false, false, true}, Nav::Shift, Div::Shift, Prt::Short, Pau::Ctrl},
    {{true, true, false, true}, Nav::Shift, Div::Shift, Prt::Short, Pau::Ctrl},
    {{true, false, true, true}, Nav::Shift, Div::Shift, Prt::Short, Pau::Ctrl},
    {{true, true, true, true}, Nav::Shift, Div::Shift, Prt::Short, Pau::Ctrl},
};

// Describes two keys that share a set-1 code, the navigation key and the keypad key. The three
// pairs of sequences belong to the navigation key; the keypad key needs no bytes of its own, since
// its key byte is the same.
struct NavRow {
    const char* key;
    int scan;
    int navVk;
    int keypadVk; // the same code as a keypad key with Num Lock on
    // The make must be the prefix followed by the key byte, because the test takes element 1 as
    // the byte of the keypad key.
    Bytes plainMake, plainBreak;
    // The make presses a fake left Shift before the key and the break releases it after the key.
    // For Insert that is E0 12 E0 70, then E0 F0 70 E0 F0 12.
    Bytes numLockMake, numLockBreak;
    // The reverse of the Num Lock case: the held Shift is released before the key and pressed
    // again after it. For Insert that is E0 F0 12 E0 70, then E0 F0 70 E0 12.
    Bytes shiftMake, shiftBreak;
};

// Ten keys whose sequences differ in the key byte alone: 70 for Insert stands where Delete has 71.
// Keypad 5, code 0x4C, has no navigation key in this table and is covered by the list of plain
// codes.
const NavRow kNavigation[] = {
    {"Insert",
     0x52,
     0x2D,
     0x60,
     {0xE0, 0x70},
     {0xE0, 0xF0, 0x70},
     {0xE0, 0x12, 0xE0, 0x70},
     {0xE0, 0xF0, 0x70, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x70},
     {0xE0, 0xF0, 0x70, 0xE0, 0x12}},
    {"Delete",
     0x53,
     0x2E,
     0x6E,
     {0xE0, 0x71},
     {0xE0, 0xF0, 0x71},
     {0xE0, 0x12, 0xE0, 0x71},
     {0xE0, 0xF0, 0x71, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x71},
     {0xE0, 0xF0, 0x71, 0xE0, 0x12}},
    {"Home",
     0x47,
     0x24,
     0x67,
     {0xE0, 0x6C},
     {0xE0, 0xF0, 0x6C},
     {0xE0, 0x12, 0xE0, 0x6C},
     {0xE0, 0xF0, 0x6C, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x6C},
     {0xE0, 0xF0, 0x6C, 0xE0, 0x12}},
    {"End",
     0x4F,
     0x23,
     0x61,
     {0xE0, 0x69},
     {0xE0, 0xF0, 0x69},
     {0xE0, 0x12, 0xE0, 0x69},
     {0xE0, 0xF0, 0x69, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x69},
     {0xE0, 0xF0, 0x69, 0xE0, 0x12}},
    {"Page Up",
     0x49,
     0x21,
     0x69,
     {0xE0, 0x7D},
     {0xE0, 0xF0, 0x7D},
     {0xE0, 0x12, 0xE0, 0x7D},
     {0xE0, 0xF0, 0x7D, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x7D},
     {0xE0, 0xF0, 0x7D, 0xE0, 0x12}},
    {"Page Down",
     0x51,
     0x22,
     0x63,
     {0xE0, 0x7A},
     {0xE0, 0xF0, 0x7A},
     {0xE0, 0x12, 0xE0, 0x7A},
     {0xE0, 0xF0, 0x7A, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x7A},
     {0xE0, 0xF0, 0x7A, 0xE0, 0x12}},
    {"Cursor Up",
     0x48,
     0x26,
     0x68,
     {0xE0, 0x75},
     {0xE0, 0xF0, 0x75},
     {0xE0, 0x12, 0xE0, 0x75},
     {0xE0, 0xF0, 0x75, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x75},
     {0xE0, 0xF0, 0x75, 0xE0, 0x12}},
    {"Cursor Down",
     0x50,
     0x28,
     0x62,
     {0xE0, 0x72},
     {0xE0, 0xF0, 0x72},
     {0xE0, 0x12, 0xE0, 0x72},
     {0xE0, 0xF0, 0x72, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x72},
     {0xE0, 0xF0, 0x72, 0xE0, 0x12}},
    {"Cursor Left",
     0x4B,
     0x25,
     0x64,
     {0xE0, 0x6B},
     {0xE0, 0xF0, 0x6B},
     {0xE0, 0x12, 0xE0, 0x6B},
     {0xE0, 0xF0, 0x6B, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x6B},
     {0xE0, 0xF0, 0x6B, 0xE0, 0x12}},
    {"Cursor Right",
     0x4D,
     0x27,
     0x66,
     {0xE0, 0x74},
     {0xE0, 0xF0, 0x74},
     {0xE0, 0x12, 0xE0, 0x74},
     {0xE0, 0xF0, 0x74, 0xE0, 0xF0, 0x12},
     {0xE0, 0xF0, 0x12, 0xE0, 0x74},
     {0xE0, 0xF0, 0x74, 0xE0, 0x12}},
};

// Combines ten keys with sixteen modifier states and makes three conversions for each pair, 480 in
// all.
TEST(ScancodesSet2, NavigationKeysUnderEveryModifierCombination) {
    for (const NavRow& n : kNavigation) {
        for (const Combo& c : kCombos) {
            const std::string what =
                std::string(n.key) + " " + describe(n.scan, n.navVk, 1, c.mods);
            // The row of kCombos has already settled that Shift wins over Num Lock, so the order
            // of the conditions here has no effect.
            const Outcome want = c.nav == Nav::Shift     ? expected(n.shiftMake, n.shiftBreak)
                                 : c.nav == Nav::NumLock ? expected(n.numLockMake, n.numLockBreak)
                                                         : expected(n.plainMake, n.plainBreak);
            expectSame(convert(n.scan, n.navVk, 1, c.mods), want, what);
            // The extended flag plays no part: the keypad key without Num Lock comes with flag 0.
            expectSame(convert(n.scan, n.navVk, 0, c.mods), want, what + " (flag 0)");
            // The same code with a keypad virtual key is the plain keypad key under any modifier.
            const Bytes keypad{n.plainMake[1]};
            // For Home the plain make is E0 6C, so keypad 7 expects 6C and F0 6C. No prefix and no
            // fake shift may appear, even with Shift and Num Lock both set.
            expectSame(
                convert(n.scan, n.keypadVk, 0, c.mods), expected(keypad, {0xF0, n.plainMake[1]}),
                std::string(n.key) + " as keypad " + describe(n.scan, n.keypadVk, 0, c.mods));
        }
    }
}

// Covers the special keys outside the navigation group under the same sixteen modifier states.
// Codes 0x35 and 0x45 each stand for two keys, and the virtual key decides which one is meant, so
// both are converted in each round.
TEST(ScancodesSet2, KeypadDividePrintScreenPauseAndNumLock) {
    for (const Combo& c : kCombos) {
        // Shift is lifted around the key as for the navigation keys: E0 F0 12 before it and E0 12
        // after its release. Num Lock alone adds nothing and leaves E0 4A.
        const Outcome divide = c.div == Div::Shift ? expected({0xE0, 0xF0, 0x12, 0xE0, 0x4A},
                                                              {0xE0, 0xF0, 0x4A, 0xE0, 0x12})
                                                   : expected({0xE0, 0x4A}, {0xE0, 0xF0, 0x4A});
        expectSame(convert(0x35, 0x6F, 1, c.mods), divide,
                   "divide " + describe(0x35, 0x6F, 1, c.mods));
        // Code 35 with another virtual key is the main block's slash key, flag or not.
        expectSame(convert(0x35, 0xBF, 1, c.mods), expected({0x4A}, {0xF0, 0x4A}),
                   "slash " + describe(0x35, 0xBF, 1, c.mods));

        // The plain break undoes the make in reverse order: the make presses the fake shift and
        // then the key, the break releases the key with E0 F0 7C and then the shift with E0 F0 12.
        const Outcome print =
            c.prt == Prt::Alt ? expected({0x84}, {0xF0, 0x84})
            : c.prt == Prt::Short
                ? expected({0xE0, 0x7C}, {0xE0, 0xF0, 0x7C})
                : expected({0xE0, 0x12, 0xE0, 0x7C}, {0xE0, 0xF0, 0x7C, 0xE0, 0xF0, 0x12});
        expectSame(convert(0x00, 0x2C, 0, c.mods), print,
                   "print " + describe(0x00, 0x2C, 0, c.mods));

        // Press and release both belong to the make sequence: E1 14 77 is followed by E1 F0 14 F0
        // 77, and with Ctrl E0 7E is followed by E0 F0 7E. Nothing is left for the break, so its
        // list is empty and the last argument asks for the cleared first element.
        const Outcome pause =
            c.pau == Pau::Ctrl
                ? expected({0xE0, 0x7E, 0xE0, 0xF0, 0x7E}, {}, true)
                : expected({0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77}, {}, true);
        expectSame(convert(0x45, 0x13, 1, c.mods), pause,
                   "pause " + describe(0x45, 0x13, 1, c.mods));
        // Any virtual key other than Num Lock's makes code 45 the Pause key.
        expectSame(convert(0x45, 0x00, 0, c.mods), pause,
                   "pause " + describe(0x45, 0x00, 0, c.mods));

        // With Num Lock's virtual key the same code gives a single byte, and Ctrl doesn't change
        // it as it does for Pause.
        expectSame(convert(0x45, 0x90, 0, c.mods), expected({0x77}, {0xF0, 0x77}),
                   "num lock " + describe(0x45, 0x90, 0, c.mods));
    }
}

// Hands over spans that are shorter than the arrays behind them. A write past the span would land
// in the marker-filled remainder and fail the comparison. Bytes written before the room ran out
// stay in the array, so the count is what tells a complete sequence from a cut one.
TEST(ScancodesSet2, ShortArraysStopTheConversionInsideThem) {
    struct Case {
        const char* what;
        int scan, vk, ext;
        ModifierState mods;
        // The lengths of the two spans. They may not exceed 101, because taking more elements than
        // the array has is undefined.
        std::size_t makeRoom, breakRoom;
        Bytes make, brk; // what lands inside the room
        // A count is set once its sequence is complete. In "make cut" three of five bytes fit, so
        // neither count is set and the break isn't begun. In "break cut" the make count is 2 and
        // the break count keeps the marker.
        int makeCount, breakCount;
    };
    // Shift gives Home a make and a break of five bytes each, long enough to be cut in the middle
    // and to be matched exactly.
    const ModifierState shift{true, false, false, false};
    // The row with five elements for five bytes shows that a full array isn't treated as too
    // short. Pause has no break bytes, yet with a break room of 0 its count stays unset, as there
    // is no element for the 0 that it stores.
    const Case cases[] = {
        {"make cut",
         0x47,
         0x24,
         1,
         shift,
         3,
         101,
         {0xE0, 0xF0, 0x12},
         {},
         kCountSentinel,
         kCountSentinel},
        {"break cut", 0x47, 0x24, 1, {}, 101, 2, {0xE0, 0x6C}, {0xE0, 0xF0}, 2, kCountSentinel},
        {"exact room",
         0x47,
         0x24,
         1,
         shift,
         5,
         5,
         {0xE0, 0xF0, 0x12, 0xE0, 0x6C},
         {0xE0, 0xF0, 0x6C, 0xE0, 0x12},
         5,
         5},
        {"pause without break room",
         0x45,
         0x13,
         1,
         {},
         8,
         0,
         {0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77},
         {},
         8,
         kCountSentinel},
        {"no room at all", 0x1E, 0x41, 0, {}, 0, 0, {}, {}, kCountSentinel, kCountSentinel},
    };
    for (const Case& c : cases) {
        // Full-size arrays even for a room of 0, so that the elements outside the span can be
        // inspected as well.
        std::array<std::int32_t, kCallerArray> make;
        std::array<std::int32_t, kCallerArray> brk;
        make.fill(kSentinel);
        brk.fill(kSentinel);
        int makeCount = kCountSentinel;
        int breakCount = kCountSentinel;
        // A span is a view and not a copy, so the bytes arrive in make and brk and can be compared
        // there.
        Set1ScanCode2Set2MakeBreak(c.scan, c.vk, c.ext, std::span(make).first(c.makeRoom),
                                   makeCount, std::span(brk).first(c.breakRoom), breakCount,
                                   c.mods);
        // Supplies the arrays alone. Its counts are the list sizes, which would be 3 for the cut
        // make sequence, whereas the count must still hold the marker; the counts are therefore
        // compared with those of the row.
        Outcome want = expected(c.make, c.brk);
        EXPECT_EQ(make, want.make) << c.what;
        EXPECT_EQ(brk, want.brk) << c.what;
        EXPECT_EQ(makeCount, c.makeCount) << c.what;
        EXPECT_EQ(breakCount, c.breakCount) << c.what;
    }
}

} // namespace
