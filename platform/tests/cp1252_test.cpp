/*
 * Converts between single bytes of code page 1252 and Unicode, as UTF-16 and as UTF-8, and checks
 * both directions against each other. Every byte value has to survive the round trip, while a
 * character without a byte becomes a question mark and clears the lossless flag.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(Cp1252, AllBytesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    bool lossless = false;
    EXPECT_EQ(cp1252::encode(cp1252::decode(all), &lossless), all);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1252, KnownCharacters) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no printable character and stand for the control code
    // of the same number.
    const struct {
        std::uint8_t byte;
        char16_t ch;
    } cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
                 {0x90, 0x0090}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0x96, 0x2013}, {0xC4, 0x00C4},
                 {0xDF, 0x00DF}, {0xFC, 0x00FC}, {0xA0, 0x00A0}, {0x99, 0x2122}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252::toUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(cp1252::fromUnicode(c.ch), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, UnmappableCharactersAreReplacedAndReported) {
    bool lossless = true;
    // The last character takes two UTF-16 units but gives one question mark, so six units become
    // five bytes.
    EXPECT_EQ(cp1252::encode(u"a\u4E2Db\U0001F600c", &lossless), "a?b?c");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(cp1252::encode(std::u16string(1, char16_t(0xD800)), &lossless), "?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(cp1252::fromUtf8("\xC3\xA4\xE2\x82\xAC\xFF", &lossless), "\xE4\x80?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(cp1252::toUtf8("Gr\xFC\xDF"), "Gr\xC3\xBC\xC3\x9F");
}
