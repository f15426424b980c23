// LED function names, special function code bytes, Windows shortcut bytes and keypad digit codes,
// against the tables they are defined by.
#include "element/codetables.h"

#include "elementtestsupport.h"

#include "model/clslanguage.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav::element::test {
namespace {

// enumLedType value and the number of its name's text (HarddiskLed and UserLed swapped).
const std::vector<std::pair<int, int>> kLedTexts = {
    {0, 10401},  {1, 10400},  {2, 10402},  {3, 10403},  {4, 10404},
    {5, 10405},  {6, 10406},  {7, 10407},  {8, 10408},  {9, 10409},
    {10, 10410}, {11, 10411}, {12, 10412}, {13, 10413}, {14, 10961}};

class LedNames : public ElementTest {};

// Checks both directions for every table row: value to text and text back to value. Values just
// outside the table, 15 and -1, give an empty name, and an unknown name gives LedNotEnabled.
TEST_F(LedNames, EachFunctionHasItsTextAndBack) {
    const model::clsLanguage language;
    for (const auto& [value, id] : kLedTexts) {
        SCOPED_TRACE(value);
        const QString text = language.LoadLanguageStringX(id);
        // An assertion stops the test here, because with an empty text the comparisons below would
        // say nothing about the mapping.
        ASSERT_FALSE(text.isEmpty()) << "installation lacks text " << id;
        EXPECT_EQ(LedTypeToName(value), text);
        EXPECT_EQ(LedNameToType(text), value);
    }
    EXPECT_EQ(LedTypeToName(15), QString());
    EXPECT_EQ(LedTypeToName(-1), QString());
    EXPECT_EQ(LedNameToType(QStringLiteral("no such LED")), LedNotEnabled);
    // The comparison is exact.
    EXPECT_EQ(LedNameToType(language.LoadLanguageStringX(10400).toUpper()), LedNotEnabled);
}

TEST_F(LedNames, WithoutLanguageTextsNothingMatches) {
    // The hive holds just a language and a setup path; the test expects that no LED text can be
    // loaded with it.
    useMachineHive("[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n\"Language\"=\"ENGLISH\"\r\n"
                   "\"SetupPath\"=\"%INSTALLROOT%\"\r\n");
    EXPECT_EQ(LedTypeToName(UserLed), QString());
    // A missing text must not turn the empty name into the first LED function.
    EXPECT_EQ(LedNameToType(QString()), LedNotEnabled);
    EXPECT_EQ(LedNameToType(QStringLiteral("User LED")), LedNotEnabled);
}

// Each known function must give exactly one make byte and set the break count to 0.
TEST(SpecialFunctionCode, OneMakeByteAndNoBreak) {
    const std::vector<std::pair<int, int>> codes = {{0, 0xFE}, {1, 0xF9}, {2, 0xFB},
                                                    {3, 0xF4}, {4, 0xF6}, {5, 0xF1},
                                                    {6, 0xF2}, {7, 0xF3}, {8, 0xF5}};
    for (const auto& [function, code] : codes) {
        SCOPED_TRACE(function);
        // The arrays are filled with -7, which is no code byte, so an element that was not written
        // can be told apart.
        std::vector<std::int32_t> make(101, -7), brk(101, -7);
        std::int32_t makeCount = -1, breakCount = -1;
        GetSpecialFunctionCode(make, makeCount, brk, breakCount, function);
        EXPECT_EQ(make[0], code);
        EXPECT_EQ(makeCount, 1);
        EXPECT_EQ(breakCount, 0);
        EXPECT_EQ(make[1], -7);
    }
    // An unknown function leaves the make array and its count untouched, but the break count is
    // still set to 0.
    for (const int function : {9, 10, -1}) {
        SCOPED_TRACE(function);
        std::vector<std::int32_t> make(101, -7), brk(101, -7);
        std::int32_t makeCount = -1, breakCount = -1;
        GetSpecialFunctionCode(make, makeCount, brk, breakCount, function);
        EXPECT_EQ(make[0], -7);
        EXPECT_EQ(makeCount, -1);
        EXPECT_EQ(breakCount, 0);
    }
}

// The position of a row is the shortcut's index. The break bytes release the keys in reverse
// order, each code with F0 in front and a leading E0 kept before it: 14 11 E0 71 is released as E0
// F0 71 F0 11 F0 14. The text number is checked along with the bytes.
TEST(WindowsShortcutCodes, EveryShortcutGivesItsSet2Bytes) {
    struct Row {
        int textId;
        std::vector<std::int32_t> make, brk;
    };
    const std::vector<Row> table = {
        {2610, {0x14, 0x11, 0xE0, 0x71}, {0xE0, 0xF0, 0x71, 0xF0, 0x11, 0xF0, 0x14}},
        {2611, {0x11, 0x0D}, {0xF0, 0x0D, 0xF0, 0x11}},
        {2612, {0x11, 0x76}, {0xF0, 0x76, 0xF0, 0x11}},
        {2613, {0xE0, 0x1F}, {0xE0, 0xF0, 0x1F}},
        {2614, {0xE0, 0x27}, {0xE0, 0xF0, 0x27}},
        {2615, {0x08}, {0xF0, 0x08}},
        {2616, {0x10}, {0xF0, 0x10}},
        {2617, {0x18}, {0xF0, 0x18}},
        {2618, {0x20}, {0xF0, 0x20}},
        {2619, {0x28}, {0xF0, 0x28}},
        {2620, {0x30}, {0xF0, 0x30}},
        {2621, {0x38}, {0xF0, 0x38}},
        {2622, {0x40}, {0xF0, 0x40}},
        {2623, {0x48}, {0xF0, 0x48}},
        {2624, {0x50}, {0xF0, 0x50}},
        {2625, {0x57}, {0xF0, 0x57}},
        {2626, {0x5F}, {0xF0, 0x5F}},
        {10928, {0x14, 0x12, 0x76}, {0xF0, 0x76, 0xF0, 0x12, 0xF0, 0x14}},
        {10929, {0x11, 0x0C}, {0xF0, 0x0C, 0xF0, 0x11}},
    };
    // The loop below uses the count as its bound, so a table of another size must stop the test
    // first.
    ASSERT_EQ(static_cast<int>(table.size()), WindowsShortcutCount);
    for (int index = 0; index < WindowsShortcutCount; ++index) {
        SCOPED_TRACE(index);
        const Row& row = table[static_cast<std::size_t>(index)];
        std::vector<std::int32_t> make(101, -7), brk(101, -7);
        std::int32_t makeCount = -1, breakCount = -1;
        GetWindowsShortcutCodes(make, makeCount, brk, breakCount, index);
        // The counts are asserted before they are used as iterator offsets in the comparisons
        // below.
        ASSERT_EQ(makeCount, static_cast<int>(row.make.size()));
        ASSERT_EQ(breakCount, static_cast<int>(row.brk.size()));
        EXPECT_EQ(std::vector<std::int32_t>(make.begin(), make.begin() + makeCount), row.make);
        EXPECT_EQ(std::vector<std::int32_t>(brk.begin(), brk.begin() + breakCount), row.brk);
        EXPECT_EQ(make[static_cast<std::size_t>(makeCount)], -7);
        EXPECT_EQ(WindowsShortcutTextId(index), row.textId);
    }
}

TEST(WindowsShortcutCodes, OtherIndicesAndShortArraysWriteNothingPastWhatFits) {
    // The table has indices 0 to 18, so 19 is the first one behind it. Unlike
    // GetSpecialFunctionCode, this function is expected to leave both counts alone.
    for (const int index : {19, -1}) {
        std::vector<std::int32_t> make(101, -7), brk(101, -7);
        std::int32_t makeCount = -1, breakCount = -1;
        GetWindowsShortcutCodes(make, makeCount, brk, breakCount, index);
        EXPECT_EQ(make[0], -7);
        EXPECT_EQ(brk[0], -7);
        EXPECT_EQ(makeCount, -1);
        EXPECT_EQ(breakCount, -1);
    }
    // Ctrl+Alt+Del into arrays of 4 and 3 elements: the make bytes and their count fit, the
    // break bytes stop at the array's end and their count is not written.
    std::vector<std::int32_t> make(4, -7), brk(3, -7);
    std::int32_t makeCount = -1, breakCount = -1;
    GetWindowsShortcutCodes(make, makeCount, brk, breakCount, 0);
    EXPECT_EQ(makeCount, 4);
    EXPECT_EQ(brk, (std::vector<std::int32_t>{0xE0, 0xF0, 0x71}));
    // The count still at -1 is how a caller can see that the break bytes are incomplete.
    EXPECT_EQ(breakCount, -1);
}

// Only a text of exactly one digit has a code. A letter, an empty text, two digits or a digit with
// a blank in front gives 0.
TEST(NumpadDigitCode, DigitsGiveTheirKeypadCodes) {
    const std::vector<std::pair<QString, int>> cases = {
        {"0", 0x70}, {"1", 0x69}, {"2", 0x72}, {"3", 0x7A}, {"4", 0x6B}, {"5", 0x73}, {"6", 0x74},
        {"7", 0x6C}, {"8", 0x75}, {"9", 0x7D}, {"A", 0},    {"", 0},     {"55", 0},   {" 5", 0}};
    for (const auto& [digit, code] : cases) {
        EXPECT_EQ(GetNumpadDigitCode(digit), code) << digit.toStdString();
    }
}

} // namespace
} // namespace tav::element::test
