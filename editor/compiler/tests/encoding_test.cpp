// The conversions of one key and one unit into the values the file stores: code assembly and its
// balance check, LED types and numbers, lock masks and the bit test.
#include "compilertestsupport.h"

#include <gtest/gtest.h>

namespace tav::compiler::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Unlike Codes, this adds no 0xFF markers and takes NextValue as given, so a record can disagree
// with its own contents. The bytes start at place 0 and must not outnumber the places in Value.
udtZukBaseElement_ZUK_SCANCODE Raw(Bytes value, std::int32_t nextValue) {
    udtZukBaseElement_ZUK_SCANCODE record;
    record.Value.fill(0);
    for (std::size_t i = 0; i < value.size(); ++i) {
        record.Value[i] = value[i];
    }
    record.NextValue = nextValue;
    return record;
}

// The rows expect 0 when every code pressed is also released, 1 when the codes do not balance, 3
// when a limit is passed and 4 when both records have NextValue 0. The balance runs over press and
// release together, which is why pause passes with all its breaks in the press record.
TEST(HPX_MakeScanCodeTest, AssemblesAndChecksTheBalance) {
    // NextValue 0 differs from NextValue 1: two records with 0 give result 4, while a press record
    // with 1 has no codes either but gives 0.
    const udtZukBaseElement_ZUK_SCANCODE empty = Raw({}, 0);
    const struct {
        const char* name;
        udtZukBaseElement_ZUK_SCANCODE press, release;
        std::int32_t result;
        int pressCount, releaseCount;
        // May list just the start of the expected bytes; an empty list skips the comparison.
        Bytes buffer; // the first pressCount + releaseCount bytes
    } cases[] = {
        {"cursor up",
         Codes({0xE0, 0x75}),
         Codes({0xE0, 0xF0, 0x75}),
         0,
         2,
         3,
         {0xE0, 0x75, 0xE0, 0xF0, 0x75}},
        {"shift A without releasing shift",
         Codes({0x12, 0x1C}),
         Codes({0xF0, 0x1C}),
         1,
         2,
         2,
         {0x12, 0x1C, 0xF0, 0x1C}},
        {"pause",
         Codes({0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77}),
         empty,
         0,
         8,
         0,
         {0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77}},
        {"print screen",
         Codes({0xE0, 0x12, 0xE0, 0x7C}),
         Codes({0xE0, 0xF0, 0x7C, 0xE0, 0xF0, 0x12}),
         0,
         4,
         6,
         {0xE0, 0x12, 0xE0, 0x7C, 0xE0, 0xF0, 0x7C, 0xE0, 0xF0, 0x12}},
        {"both empty", empty, empty, 4, 0, 0, {}},
        {"NextValue 1 holds nothing", Raw({0xFF, 0x1C}, 1), empty, 0, 0, 0, {}},
        {"0xFF places dropped",
         Raw({0xFF, 0x1C, 0xFF, 0xFF, 0x32, 0xFF}, 5),
         Raw({0x00, 0xF0, 0xFF, 0x1C, 0xF0, 0x32, 0xFF}, 6),
         0,
         2,
         4,
         {0x1C, 0x32, 0xF0, 0x1C, 0xF0, 0x32}},
        {"a break code first is no make code", Codes({0xF0, 0x1C}), empty, 1, 2, 0, {0xF0, 0x1C}},
        {"23 bytes still fit the buffer", ManyCodes(23), empty, 1, 23, 0, Bytes(23, 0x1C)},
        {"24 bytes overflow it", ManyCodes(20), ManyCodes(4), 3, 20, 3, Bytes(23, 0x1C)},
        {"NextValue past the record fills the buffer first",
         Raw({0xFF, 0x1C}, 95),
         empty,
         3,
         23,
         0,
         {0x1C, 0x00}},
    };
    // Reading starts at place 1 and stops before NextValue. In the row with dropped 0xFF places,
    // the release record's 0x00 at place 0 is therefore ignored, and places 1 to 5 (F0 FF 1C F0
    // 32) leave four bytes. In the 24-byte row, 20 press bytes leave room for 3 of the 4 release
    // bytes, so the counts stop at 20 and 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsCompiler::CodeBuffer buffer;
        // Neither 0xAA nor 99 is expected in any row, so a buffer place or count the call leaves
        // unwritten fails the checks.
        buffer.fill(0xAA);
        std::uint8_t press = 99;
        std::uint8_t release = 99;
        EXPECT_EQ(clsCompiler::HPX_MakeScanCode(c.press, c.release, press, release, buffer),
                  c.result);
        EXPECT_EQ(press, c.pressCount);
        EXPECT_EQ(release, c.releaseCount);
        if (!c.buffer.empty()) {
            EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.buffer.size())),
                      c.buffer);
        }
        // Whatever is not a code byte is zero.
        const std::size_t used = std::min<std::size_t>(press + release, buffer.size());
        // When both counts are 0 this covers the whole buffer, so it must be cleared even when the
        // result is 4.
        for (std::size_t i = used; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], 0) << i;
        }
    }
}

TEST(HPX_MakeScanCodeTest, RecordReadPastItsEndKeepsWhatWasPlaced) {
    // Every place but one is empty, so reading runs off the record's 89 places.
    udtZukBaseElement_ZUK_SCANCODE record;
    // The filler must be 0xFF, which is dropped. Zeros count as code bytes and would fill the
    // buffer first, giving the same result 3 for a different reason, as in the table row with
    // NextValue 95.
    record.Value.fill(0xFF);
    record.Value[5] = 0x1C;
    record.NextValue = 95;
    clsCompiler::CodeBuffer buffer;
    std::uint8_t press = 0;
    std::uint8_t release = 0;
    EXPECT_EQ(clsCompiler::HPX_MakeScanCode(record, Raw({}, 0), press, release, buffer), 3);
    // The byte from place 5 is still counted and stored, although reading fails later, past place
    // 88.
    EXPECT_EQ(press, 1);
    EXPECT_EQ(buffer[0], 0x1C);
}

TEST(LedType2LytLedTypeTest, MapsEveryFunctionAndNothingElse) {
    // enumLedType -1 to 15 -> file LED type.
    const std::int32_t expected[] = {0, 0, 0, 0, 1, 9, 8, 3, 4, 5, 6, 7, 10, 2, 0, 11, 0};
    // The table is shifted by one so that type -1 reads expected[0]. The order is not kept: type 3
    // gives 1, type 4 gives 9 and type 12 gives 2, while 13 and 15 give 0.
    for (std::int32_t type = -1; type <= 15; ++type) {
        EXPECT_EQ(clsCompiler::LedType2LytLedType(type), expected[type + 1]) << type;
    }
}

// A half goes to the even neighbour: 3 / 2 = 1.5 gives 2, but 5 / 2 = 2.5 also gives 2. Plain
// integer division would fail at 3 and 7. The -1 that NewKey stores gives 0, the same as hardware
// numbers 0 and 1, and 511 gives 256, which no longer fits in a byte.
TEST(LedNumberTest, HalvesWithHalvesToEven) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {1, 0}, {2, 1},  {3, 2},  {4, 2},     {5, 2},     {6, 3}, {7, 4},
        {8, 4}, {9, 4}, {10, 5}, {11, 6}, {510, 255}, {511, 256}, {-1, 0}};
    for (const auto& [hardware, led] : cases) {
        EXPECT_EQ(clsCompiler::LedNumber(hardware), led) << hardware;
    }
}

// Entry n is 0 where bit n of the mask is set and 1 where it is clear, while the panel text lists
// the set bits. 0x1009 has bits 0, 3 and 12, so those entries are 0 and the text is "0/3/12". Bit
// 16 and above change nothing: 0x10000 acts like 0, and -1 like 0xFFFF.
TEST(LockGroupTest, FileMaskIsTheComplementOfTheLowSixteenBits) {
    std::array<std::int32_t, 16> ones;
    ones.fill(1);
    std::array<std::int32_t, 16> zeros{};
    std::array<std::int32_t, 16> ownBitOnly = ones;
    ownBitOnly[0] = 0;
    const struct {
        std::int32_t mask;
        std::array<std::int32_t, 16> entries;
        const char* panels;
    } cases[] = {
        {0xFFFF, zeros, "0/1/2/3/4/5/6/7/8/9/10/11/12/13/14/15"},
        {0, ones, ""},
        {0x10000, ones, ""},
        {-1, zeros, "0/1/2/3/4/5/6/7/8/9/10/11/12/13/14/15"},
        {1, ownBitOnly, "0"},
        {0x1009,
         [] {
             std::array<std::int32_t, 16> e;
             e.fill(1);
             e[0] = e[3] = e[12] = 0;
             return e;
         }(),
         "0/3/12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(clsCompiler::LockGroupEntries(c.mask), c.entries);
        EXPECT_EQ(clsCompiler::LockGroupPanels(c.mask), QString::fromLatin1(c.panels));
    }
}

// Bit numbers past 31 must give false even for -1, where every bit is set. Shifting a 32-bit value
// by 32 or more is undefined in C++, so the range has to be settled before any shift.
TEST(IsBitSetTest, SignBitAndBitsBeyond) {
    EXPECT_TRUE(clsCompiler::IsBitSet(1, 0));
    EXPECT_FALSE(clsCompiler::IsBitSet(1, 1));
    EXPECT_TRUE(clsCompiler::IsBitSet(0x40000000, 30));
    EXPECT_TRUE(clsCompiler::IsBitSet(-1, 31));
    EXPECT_FALSE(clsCompiler::IsBitSet(0x7FFFFFFF, 31));
    EXPECT_FALSE(clsCompiler::IsBitSet(-1, 32));
    EXPECT_FALSE(clsCompiler::IsBitSet(-1, 255));
}

} // namespace
} // namespace tav::compiler::test
