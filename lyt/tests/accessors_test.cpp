// The field accessors: their checks and the order of them, read-back, panel count, lock groups.
#include "lytfixtures.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace lyttest;
using namespace tav::win;

namespace {

class LytAccessors : public LytTest {};

// A file of three panels with something in it, as the failure cases start from.
std::string baseline() {
    // Non-blank data at known places, so that a stray write has something to damage. Bytes 136 and
    // 137 hold the lock time 1000 (0x03E8, low byte first), which the failure test relies on. The
    // key entry starts with 0x21, one press code and one release code, followed by the codes 0x1C
    // and 0xF0.
    return Golden(3)
        .put(39, "base")
        .put(136, {0xE8, 0x03})
        .put(layerAt(1, 2) + 3, {0x05})
        .put(keyAt(2, 1, 9), {0x21, 0x00, 0x1C, 0xF0})
        .sealed();
}

// Runs each case on its own copy of the baseline and checks four things: the call returns 0, the
// last error is the expected one, the file does not count as modified, and a saving close writes
// back the original bytes. The last check catches a writer that touched the image before it
// refused.
TEST_F(LytAccessors, FailedCallsGiveTheirErrorAndChangeNothing) {
    // The rows with readOnly set pin the order of checks where two faults meet. Writing key codes
    // tests the handle, then the ranges, then read-only; writing an LED number tests read-only
    // before the LED type; a wide text is converted before either the handle or read-only is
    // looked at. A caller sees this order through the error number.
    struct Case {
        const char* what;
        bool readOnly;
        std::function<std::int32_t(LytFileHandle)> call;
        std::uint32_t error;
    };
    // Static storage lets the lambdas below use these buffers without capturing them.
    static std::uint8_t codes[22] = {1, 2, 3};
    static std::uint8_t b, press, release;
    static std::int32_t entries[16] = {1, 1, 1};
    static char text[16];
    static char16_t wide[16];
    constexpr std::uint32_t P = ERROR_INVALID_PARAMETER;
    // Most range rows use the first value past a limit: the baseline has panels 0 to 2, and there
    // are layers 0 to 3, keys 0 to 127, LED types 0 to 11 and key switch indexes 0 to 8. Press and
    // release codes share 22 places, so 12 + 11 is one too many. The row with 250 + 10 needs a sum
    // wider than a byte: in eight bits 260 would become 4 and pass.
    const std::vector<Case> cases = {
        // Ranges, in argument order.
        {"codes: panel at the count", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 3, 0, 0, codes, 1, 0); }, P},
        {"codes: layer 4", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 4, 0, codes, 1, 0); }, P},
        {"codes: key 128", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 0, 128, codes, 1, 0); }, P},
        {"codes: 12 + 11", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 0, 0, codes, 12, 11); }, P},
        {"codes: 250 + 10 does not wrap", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 0, 0, codes, 250, 10); }, P},
        {"codes: none given", false,
         [](auto f) { return LytWriteKeyScanCodes(f, 0, 0, 0, nullptr, 1, 0); }, P},
        {"read codes: key 128", false,
         [](auto f) { return LytReadKeyScanCodes(f, 0, 0, 128, codes, &press, &release); }, P},
        {"read codes: no buffer", false,
         [](auto f) { return LytReadKeyScanCodes(f, 0, 0, 0, nullptr, &press, &release); }, P},
        {"LED: type 12", false, [](auto f) { return LytWriteSpecialLedNumber(f, 0, 0, 12, 1); }, P},
        {"LED: type -1", false, [](auto f) { return LytWriteSpecialLedNumber(f, 0, 0, -1, 1); }, P},
        {"LED: layer 4", false, [](auto f) { return LytWriteSpecialLedNumber(f, 0, 4, 0, 1); }, P},
        {"read LED: type 12", false,
         [](auto f) { return LytReadSpecialLedNumber(f, 0, 0, 12, &b); }, P},
        {"read LED: panel 3", false, [](auto f) { return LytReadSpecialLedNumber(f, 3, 0, 0, &b); },
         P},
        {"key switch: index 9", false,
         [](auto f) { return LytWriteKeySwitchNumber(f, 0, 0, 9, 1); }, P},
        {"key switch: layer 4", false,
         [](auto f) { return LytWriteKeySwitchNumber(f, 0, 4, 0, 1); }, P},
        {"read key switch: index 9", false,
         [](auto f) { return LytReadKeySwitchNumber(f, 0, 0, 9, &b); }, P},
        {"panel count 17", false, [](auto f) { return LytWritePanelCount(f, 17); }, P},
        {"lock time 65536", false, [](auto f) { return LytWritePanelLockTime(f, 65536); }, P},
        {"key layer mode 3", false, [](auto f) { return LytWriteKeyLayerMode(f, 3); }, P},
        {"version length 7", false, [](auto f) { return LytWriteFileVersionA(f, "1234567", 7); },
         P},
        {"version length -1", false, [](auto f) { return LytWriteFileVersionA(f, "1", -1); }, P},
        {"version without text", false, [](auto f) { return LytWriteFileVersionA(f, nullptr, 3); },
         P},
        {"build date length 12", false,
         [](auto f) { return LytWriteFileBuildDateA(f, "123456789012", 12); }, P},
        {"user info length 90", false,
         [](auto f) { return LytWriteUserInfoA(f, std::string(90, 'u').c_str(), 90); }, P},
        {"wide version of 6 characters", false,
         [](auto f) { return LytWriteFileVersionW(f, u"123456", 0); }, ERROR_INSUFFICIENT_BUFFER},
        {"wide date of 11 characters", false,
         [](auto f) { return LytWriteFileBuildDateW(f, u"12345678901", 0); },
         ERROR_INSUFFICIENT_BUFFER},
        {"wide user info of 89 characters", false,
         [](auto f) { return LytWriteUserInfoW(f, std::u16string(89, u'u').c_str(), 0); },
         ERROR_INSUFFICIENT_BUFFER},
        {"wide text missing", false, [](auto f) { return LytWriteUserInfoW(f, nullptr, 0); }, P},
        {"read text: length 0", false, [](auto f) { return LytReadUserInfoA(f, text, 0); }, P},
        {"read text: no buffer", false, [](auto f) { return LytReadFileVersionA(f, nullptr, 9); },
         P},
        {"read wide text: size 0", false, [](auto f) { return LytReadUserInfoW(f, wide, 0); }, P},
        {"read wide text: too small", false, [](auto f) { return LytReadFileVersionW(f, wide, 5); },
         ERROR_INSUFFICIENT_BUFFER},
        {"read panel count: no out", false, [](auto f) { return LytReadPanelCount(f, nullptr); },
         P},
        {"read valid count: no out", false,
         [](auto f) { return LytReadValidPanelCount(f, nullptr); }, P},
        {"read lock time: no out", false, [](auto f) { return LytReadPanelLockTime(f, nullptr); },
         P},
        {"read mode: no out", false, [](auto f) { return LytReadKeyLayerMode(f, nullptr); }, P},
        {"read-only flag: no out", false, [](auto f) { return LytFileIsReadOnly(f, nullptr); }, P},
        {"modified flag: no out", false, [](auto f) { return LytFileIsModified(f, nullptr); }, P},
        {"lock group: count 17", false,
         [](auto f) { return LytWritePanelLockGroup(f, entries, 17); }, P},
        {"read lock group: count 17", false,
         [](auto f) { return LytReadPanelLockGroup(f, entries, 17); }, P},
        {"lock group ex: panel 3", false,
         [](auto f) { return LytWritePanelLockGroupEx(f, 3, entries, 16); }, P},
        {"lock group ex: count 17", false,
         [](auto f) { return LytWritePanelLockGroupEx(f, 0, entries, 17); }, P},
        {"lock group ex: no entries", false,
         [](auto f) { return LytWritePanelLockGroupEx(f, 0, nullptr, 16); }, P},
        {"read lock group ex: panel 3", false,
         [](auto f) { return LytReadPanelLockGroupEx(f, 3, entries, 16); }, P},
        // Which fault wins.
        {"read-only with a bad panel: range first", true,
         [](auto f) { return LytWriteKeyScanCodes(f, 3, 0, 0, codes, 1, 0); }, P},
        {"read-only with a bad LED type: read-only first", true,
         [](auto f) { return LytWriteSpecialLedNumber(f, 0, 0, 12, 1); }, ERROR_ACCESS_DENIED},
        {"read-only with a long wide text: conversion first", true,
         [](auto f) { return LytWriteFileVersionW(f, u"123456", 0); }, ERROR_INSUFFICIENT_BUFFER},
        {"wrong handle with a long wide text: conversion first", false,
         [](auto) { return LytWriteFileVersionW(LYT_INVALID_HANDLE, u"123456", 0); },
         ERROR_INSUFFICIENT_BUFFER},
        {"wrong handle with a bad panel: handle first", false,
         [](auto) { return LytWriteKeyScanCodes(LYT_INVALID_HANDLE, 3, 0, 0, codes, 1, 0); },
         ERROR_INVALID_HANDLE},
    };

    const std::string original = baseline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = file("f.lyt", original);
        if (c.readOnly) {
            // The permission changes before the open, so that the open itself meets a file it may
            // not write.
            fs::permissions(p, fs::perms::owner_read);
        }
        open(p);
        // Cleared after the open, so that the error read below can only come from the call under
        // test.
        SetLastError(0);
        EXPECT_EQ(c.call(h), 0);
        EXPECT_EQ(GetLastError(), c.error);
        // Starts at a value that is neither 0 nor 1, so a reader that reports success without
        // writing the flag is caught.
        std::int32_t modified = -1;
        ASSERT_EQ(LytFileIsModified(h, &modified), 1);
        EXPECT_EQ(modified, 0);
        // A change that does not change a byte makes the close save whatever is in memory.
        if (!c.readOnly) {
            // 1000 is what the baseline already stores at byte 136. If that value changes there,
            // it must change here too, or the comparison below fails for every writable case.
            ASSERT_EQ(LytWritePanelLockTime(h, 1000), 1);
        }
        ASSERT_EQ(LytCloseFile(h), 1);
        // The handle is dead after the close, so h goes back to the value that names no file
        // before the next round.
        h = LYT_INVALID_HANDLE;
        EXPECT_TRUE(sameBytes(original, readFile(p)));
    }
}

TEST_F(LytAccessors, TextsReadBack) {
    createWith(path("t.lyt"), 1);
    char buf[128];
    char16_t wbuf[128];
    // A version that fills its field has no zero; its readers still end at the field's end.
    ASSERT_EQ(LytWriteFileVersionA(h, "123456", 6), 1);
    // The version field is six bytes, so this text leaves no room for a terminator; the reader has
    // to add one in the caller's buffer.
    ASSERT_EQ(LytReadFileVersionA(h, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "123456");
    // The wide readers count the zero in the size: six characters need 7 units. With 6 they refuse
    // instead of cutting the text, unlike the ANSI readers below.
    ASSERT_EQ(LytReadFileVersionW(h, wbuf, 7), 1);
    EXPECT_EQ(std::u16string(wbuf), u"123456");
    EXPECT_EQ(LytReadFileVersionW(h, wbuf, 6), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The ANSI readers copy at most length - 1 bytes.
    ASSERT_EQ(LytReadFileVersionA(h, buf, 3), 1);
    // A length of 3 leaves room for two characters and the zero.
    EXPECT_STREQ(buf, "12");
    ASSERT_EQ(LytReadFileVersionA(h, buf, 1), 1);
    // A length of 1 is still valid and yields just the zero; a length of 0 is refused, as shown
    // further down.
    EXPECT_STREQ(buf, "");

    // 89 bytes fill the user info field exactly: it starts at byte 39 and 39 + 89 = 128, where the
    // next header field begins. 0xE9 lies in the upper half of the code page, so the wide read
    // must give U+00E9 for it and not a sign-extended value.
    const std::string full(89, '\xE9');
    ASSERT_EQ(LytWriteUserInfoA(h, full.c_str(), 89), 1);
    ASSERT_EQ(LytReadUserInfoA(h, buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), full);
    ASSERT_EQ(LytReadUserInfoW(h, wbuf, 90), 1);
    EXPECT_EQ(std::u16string(wbuf), std::u16string(89, u'\u00E9'));

    // Three characters from the edges of the upper half: the euro sign is byte 0x80, U+0178 is
    // 0x9F and U+00FF is 0xFF. The first two have code points that differ from their bytes, so a
    // plain narrowing cast would fail here. The text goes in wide and is read back both ways.
    ASSERT_EQ(LytWriteFileBuildDateW(h, u"\u20AC\u0178\u00FF", 0), 1);
    ASSERT_EQ(LytReadFileBuildDateA(h, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "\x80\x9F\xFF");
    ASSERT_EQ(LytReadFileBuildDateW(h, wbuf, 4), 1);
    EXPECT_EQ(std::u16string(wbuf), u"\u20AC\u0178\u00FF");
    // Characters without a Windows-1252 byte become '?', as the system's conversion does.
    ASSERT_EQ(LytWriteFileVersionW(h, u"\u4E2D1", 0), 1);
    ASSERT_EQ(LytReadFileVersionA(h, buf, sizeof buf), 1);
    // The field held 123456 before, so this also shows that a shorter text clears what followed
    // it.
    EXPECT_STREQ(buf, "?1");

    // A refused read writes nothing into the caller's buffer.
    std::fill(std::begin(buf), std::end(buf), 'S');
    // Both buffers get a marker that no earlier read left behind. The wide read below offers 89
    // units for a text that needs 90, one short because of the zero.
    std::fill(std::begin(wbuf), std::end(wbuf), u'S');
    EXPECT_EQ(LytReadUserInfoA(h, buf, 0), 0);
    EXPECT_EQ(LytReadUserInfoW(h, wbuf, 89), 0);
    EXPECT_EQ(buf[0], 'S');
    EXPECT_EQ(wbuf[0], u'S');
}

TEST_F(LytAccessors, KeyCodesReadBack) {
    // Stored counts of 20 and 20 claim more than the 22 bytes of the entry; 22 and 0 fill it.
    std::string codes22;
    // Distinct values 0x60 to 0x75, so that a shifted or swapped code shows in the comparison.
    for (int i = 0; i < 22; ++i) {
        codes22.push_back(static_cast<char>(0x60 + i));
    }
    // Each key entry begins with a 16-bit word, low byte first: the press count in the low five
    // bits, the release count in the next five. 0x94 0x02 is 0x0294 = 20 + 20 * 32, and 0x16 0x00
    // is 22 + 0 * 32. The codes follow at offset 2. The writer refuses such a sum, so the bad
    // entry has to be put into the file directly.
    const std::string crafted = Golden(1)
                                    .put(keyAt(0, 1, 2), {0x94, 0x02})
                                    .put(keyAt(0, 1, 3), {0x16, 0x00})
                                    .put(keyAt(0, 1, 3) + 2, codes22)
                                    .sealed();
    open(file("k.lyt", crafted));
    std::array<std::uint8_t, 22> buf;
    buf.fill(0xEE);
    std::uint8_t press = 0xEE, release = 0xEE;
    // The counts must be tested before anything is copied out. The marker 0xEE has to survive in
    // both counts and in the whole buffer.
    EXPECT_EQ(LytReadKeyScanCodes(h, 0, 1, 2, buf.data(), &press, &release), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(press, 0xEE);
    EXPECT_EQ(release, 0xEE);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](auto v) { return v == 0xEE; }));

    ASSERT_EQ(LytReadKeyScanCodes(h, 0, 1, 3, buf.data(), &press, &release), 1);
    EXPECT_EQ(press, 22);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), codes22);

    const std::uint8_t five[5] = {0xE0, 0x4A, 0xF0, 0xE0, 0x4A};
    // Layer 3 and key 127 are the last of their ranges in the only panel, so this also exercises
    // the upper limits that the failure cases lie just beyond.
    ASSERT_EQ(LytWriteKeyScanCodes(h, 0, 3, 127, five, 3, 2), 1);
    buf.fill(0xEE);
    ASSERT_EQ(LytReadKeyScanCodes(h, 0, 3, 127, buf.data(), &press, &release), 1);
    EXPECT_EQ(press, 3);
    EXPECT_EQ(release, 2);
    // Press codes come first and release codes directly after them, with no gap: places 0 to 2,
    // then 3 and 4.
    EXPECT_TRUE(std::equal(five, five + 5, buf.begin()));
    // The reader copies just the codes in use, so the caller's buffer keeps its own content from
    // place 5 on.
    EXPECT_EQ(buf[5], 0xEE);

    // A key that was never given codes reads as success with two zero counts, not as an error.
    ASSERT_EQ(LytReadKeyScanCodes(h, 0, 0, 0, buf.data(), &press, &release), 1);
    EXPECT_EQ(press, 0);
    EXPECT_EQ(release, 0);
    // Writing no codes needs no buffer.
    EXPECT_EQ(LytWriteKeyScanCodes(h, 0, 3, 127, nullptr, 0, 0), 1);
}

// 0xFF stands for no number, both for LEDs and for key switches. A fresh panel must hold it in
// every such place, because 0 is an ordinary value there.
TEST_F(LytAccessors, FreshPanelsReadAsNone) {
    createWith(path("fresh.lyt"), 2);
    for (std::uint8_t p = 0; p < 2; ++p) {
        for (std::uint8_t l = 0; l < 4; ++l) {
            for (int t = 0; t < 12; ++t) {
                // Starts at 0 so that the expected 0xFF must have come from the read.
                std::uint8_t n = 0;
                ASSERT_EQ(LytReadSpecialLedNumber(h, p, l, t, &n), 1);
                // The casts make the message print numbers; an 8-bit value would be streamed as a
                // character.
                EXPECT_EQ(n, 0xFF) << int(p) << "/" << int(l) << "/" << t;
            }
            for (std::uint8_t i = 0; i < 9; ++i) {
                std::uint8_t n = 0;
                ASSERT_EQ(LytReadKeySwitchNumber(h, p, l, i, &n), 1);
                EXPECT_EQ(n, 0xFF);
            }
        }
    }
    // Each start value differs from the expected one, so an output left unwritten fails the test.
    // A created file counts as modified even though nothing but reads has happened since.
    std::uint32_t ms = 9;
    std::uint8_t mode = 9;
    std::int32_t modified = 0;
    EXPECT_EQ(LytReadPanelLockTime(h, &ms), 1);
    EXPECT_EQ(LytReadKeyLayerMode(h, &mode), 1);
    EXPECT_EQ(LytFileIsModified(h, &modified), 1);
    EXPECT_EQ(ms, 0u);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(modified, 1);
    // A key switch number belongs to the panel, whatever layer it is asked through.
    ASSERT_EQ(LytWriteKeySwitchNumber(h, 1, 2, 4, 0x33), 1);
    std::uint8_t n = 0;
    // Written through layer 2 and read through layer 0, because all four layers share one set of
    // nine numbers.
    ASSERT_EQ(LytReadKeySwitchNumber(h, 1, 0, 4, &n), 1);
    EXPECT_EQ(n, 0x33);
}

TEST_F(LytAccessors, PanelCountGrowsBlankAndValidCountFollows) {
    const std::string p = path("count.lyt");
    createWith(p, 1);
    // Uses EXPECT because an ASSERT returns without a value and would not compile in a lambda that
    // returns one.
    auto validCount = [&] {
        std::uint8_t n = 0xEE;
        EXPECT_EQ(LytReadValidPanelCount(h, &n), 1);
        return n;
    };
    ASSERT_EQ(LytWritePanelCount(h, 3), 1);
    // Panels count as valid by their content, not by being present: three blank panels give 0.
    EXPECT_EQ(validCount(), 0);
    ASSERT_EQ(LytWriteSpecialLedNumber(h, 2, 1, 4, 7), 1);
    // Panel 2 counts although panels 0 and 1 before it are blank, so the result is a number of
    // panels and not the position of the last one in use.
    EXPECT_EQ(validCount(), 1);
    const std::uint8_t code = 0x1C;
    ASSERT_EQ(LytWriteKeyScanCodes(h, 0, 0, 5, &code, 1, 0), 1);
    // Key codes make a panel valid just as an LED number does: panels 0 and 2 now count.
    EXPECT_EQ(validCount(), 2);
    // Shrinking drops the panels beyond; growing again brings them back blank.
    ASSERT_EQ(LytWritePanelCount(h, 1), 1);
    // Panel 0 with its key code is the one left.
    EXPECT_EQ(validCount(), 1);
    ASSERT_EQ(LytWritePanelCount(h, 3), 1);
    EXPECT_EQ(validCount(), 1);
    std::uint8_t n = 0;
    ASSERT_EQ(LytReadSpecialLedNumber(h, 2, 1, 4, &n), 1);
    // The 7 written before the shrink must not reappear, so growing has to blank the panels or
    // shrinking has to wipe them.
    EXPECT_EQ(n, 0xFF);
    ASSERT_EQ(LytWritePanelCount(h, 1), 1);
    ASSERT_EQ(LytCloseFile(h), 1);
    // The file shrinks with the count: one panel is saved, with the key entry as its sole content.
    // 0x01 0x00 is one press code and no release code.
    EXPECT_TRUE(sameBytes(Golden(1).put(keyAt(0, 0, 5), {0x01, 0x00, 0x1C}).sealed(), readFile(p)));
}

TEST_F(LytAccessors, LockGroupEnumeration) {
    using Entries = std::vector<std::int32_t>;
    struct Case {
        const char* what;
        int panels;
        // Bit n of a mask stands for panel n, so 0x5 names panels 0 and 2, and 0x8000 names panel
        // 15.
        std::vector<std::uint16_t> masks; // per panel
        std::uint8_t count;
        std::vector<Entries> groups; // as reported, in order
    };
    // Five panels with masks 0x3, 0x3, 0, 0x18, 0x18 give two groups: panels 0 and 1, then panels
    // 3 and 4. With masks 0 and 0x1, panel 1 names only panel 0 but is reported as a member too,
    // hence {1, 1}. A count of 2 on masks of 0x7 reports the first two panels and leaves the
    // caller's third entry alone.
    const std::vector<Case> cases = {
        {"one group of panels 0 and 2", 3, {0x5, 0x0, 0x5}, 3, {{1, 0, 1}}},
        {"equal masks once, zero masks never",
         5,
         {0x3, 0x3, 0x0, 0x18, 0x18},
         5,
         {{1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}}},
        {"a panel is a member of its own group", 2, {0x0, 0x1}, 2, {{1, 1}}},
        {"entries beyond the count stay", 3, {0x7, 0x7, 0x7}, 2, {{1, 1}}},
        {"last of sixteen panels",
         16,
         std::vector<std::uint16_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000},
         16,
         {Entries{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}},
        {"no panels", 0, {}, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Golden g(c.panels);
        for (std::size_t p = 0; p < c.masks.size(); ++p) {
            // Masks are stored high byte first, unlike the lock time, two bytes per panel from
            // byte 144.
            g.put(144 + 2 * p, {c.masks[p] >> 8, c.masks[p] & 0xFF});
        }
        open(file("groups.lyt", g.sealed()));
        // The second round must give the same groups in the same order, which proves that the
        // restart really goes back to the beginning.
        for (int round = 0; round < 2; ++round) {
            for (const Entries& expected : c.groups) {
                std::array<std::int32_t, 16> got;
                // -7 is neither 0 nor 1, so it shows which entries the call wrote.
                got.fill(-7);
                ASSERT_EQ(LytReadPanelLockGroup(h, got.data(), c.count), 1);
                EXPECT_EQ(Entries(got.begin(), got.begin() + c.count), expected);
                EXPECT_TRUE(std::all_of(got.begin() + c.count, got.end(),
                                        [](std::int32_t v) { return v == -7; }));
            }
            std::array<std::int32_t, 16> none;
            // Asked twice, since the end has to hold: a further call must not start over by
            // itself.
            for (int end = 0; end < 2; ++end) {
                EXPECT_EQ(LytReadPanelLockGroup(h, none.data(), c.count), 0);
                EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
            }
            // A null array starts the enumeration again.
            ASSERT_EQ(LytReadPanelLockGroup(h, nullptr, 0), 1);
        }
        std::int32_t modified = -1;
        ASSERT_EQ(LytFileIsModified(h, &modified), 1);
        // Moving the enumeration position is not a change to the file.
        EXPECT_EQ(modified, 0);
        ASSERT_EQ(LytCloseFile(h), 1);
        h = LYT_INVALID_HANDLE;
    }
}

// The first call gives panels 0 and 1 the mask 0x3, the second gives panel 2 the mask 0x4. Panels
// whose entry is 0 keep the mask they had, so the second call must not wipe the first group.
TEST_F(LytAccessors, LockGroupWritersKeepOtherPanels) {
    createWith(path("g.lyt"), 4);
    const std::int32_t first[4] = {1, 1, 0, 0};
    const std::int32_t second[4] = {0, 0, 1, 0};
    ASSERT_EQ(LytWritePanelLockGroup(h, first, 4), 1);
    ASSERT_EQ(LytWritePanelLockGroup(h, second, 4), 1);
    std::int32_t got[4] = {};
    // One row per panel, one column per member. Panel 3 was in neither group and stays empty.
    const std::int32_t expected[4][4] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    for (std::uint8_t p = 0; p < 4; ++p) {
        // This reader returns the mask of a single panel and needs no enumeration, so panel 3 with
        // its zero mask can be read as well.
        ASSERT_EQ(LytReadPanelLockGroupEx(h, p, got, 4), 1);
        EXPECT_TRUE(std::equal(got, got + 4, expected[p])) << int(p);
    }
}

} // namespace
