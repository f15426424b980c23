/*
 * Checks the key definition codec in both directions: texts are parsed and compared field by
 * field, built strings are compared character by character, and random numbers are built and
 * parsed back. The tests reach the parser through one helper, which gathers its output arguments
 * in a struct whose starting values reveal what was left unwritten. Hardware numbers stand in the
 * text as two parts, the number divided by 8 and the remainder, so 19 is written 2.3. The number
 * -1 stands for "none", which makes it the one value that needs tests of its own.
 */
#include "panelview/clsorvhwcfileparser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tav::panelview {
namespace {

// The value -99 marks an output the parser did not write. The table uses this: when X is out of
// range, x and y are expected to be -99 still, while form and sizes already hold their defaults.
struct Parsed {
    std::int32_t result = 0;
    // The button is input as well as output, so it starts with a usable number instead of -99.
    std::int32_t x = -99, y = -99, button = 4, led = -99, key = -99, form = -99, sizeX = -99,
                 sizeY = -99;
    std::array<std::int32_t, 7> keys{-99, -99, -99, -99, -99, -99, -99};
};

// The incoming button number is what the parser falls back to when the text has no valid KPOS.
Parsed parse(const QString& text, std::int32_t incomingButton = 4) {
    Parsed p;
    p.button = incomingButton;
    p.result = clsOrvHWCFileParser().GetHWCKeyDefinitionString(
        text, p.x, p.y, p.button, p.led, p.key, p.form, p.sizeX, p.sizeY, p.keys[0], p.keys[1],
        p.keys[2], p.keys[3], p.keys[4], p.keys[5], p.keys[6]);
    return p;
}

// Rows are filled by position, so the order of these fields must match the table. It follows the
// parser's argument order, with the result put in front.
struct CodecCase {
    const char* text;
    std::int32_t result, x, y, button, led, key, form, sizeX, sizeY;
    std::array<std::int32_t, 7> keys;
};

// Expected for every text without KPOS1 and the like: the parser has to overwrite all seven -99
// with -1.
constexpr std::array<std::int32_t, 7> kNone{-1, -1, -1, -1, -1, -1, -1};

// Incoming button number 4 throughout.
const CodecCase kCases[] = {
    // Worked examples.
    {"100,200,KPOS=2.3", 0, 100, 200, 19, -1, -1, 1, 40, 40, kNone},
    {"100,200,SIZEX=60,SIZEY=30,FORM=CIRC,LED,LPOS=1.0,KPOS=19", 0, 100, 200, 19, 8, -1, 0, 60, 30,
     kNone},
    {"100,200,LED", 0, 100, 200, 4, 4, -1, 1, 40, 40, kNone},
    {"100,200,LEDONLY,LPOS=4.1", 0, 100, 200, -1, 33, -1, 1, 40, 40, kNone},
    {"100,200,KEYSWITCH,KPOS=5.0,KPOS1=5.1,KPOS2=5.2",
     0,
     100,
     200,
     -1,
     -1,
     40,
     1,
     40,
     40,
     {41, 42, -1, -1, -1, -1, -1}},
    {"100,200,LPOS=3.0", 0, 100, 200, 4, -1, -1, 1, 40, 40, kNone},
    // Edge cases.
    {"100,200,,KPOS=1.0", 0, 100, 200, 4, -1, -1, 1, 40, 40, kNone},
    {"100,200,KPOS=1.0;KEYSWITCH", 0, 100, 200, 8, -1, -1, 1, 40, 40, kNone},
    {"100,200,KPOS=-1,KPOS0=2.0", 0, 100, 200, 16, -1, -1, 1, 40, 40, kNone},
    {"100,200,kpos=1.2,form=circ", 0, 100, 200, 10, -1, -1, 0, 40, 40, kNone},
    {"100,200,keyswitch,kpos=1.2", 0, 100, 200, -1, -1, 10, 1, 40, 40, kNone},
    {"100,200,KPOS =1.2", 0, 100, 200, 4, -1, -1, 1, 40, 40, kNone},
    {"\t\t100,200,KPOS=0.-1", 0, 100, 200, 4, -1, -1, 1, 40, 40, kNone},
    // Positions: plain numbers, a bad position counts as absent, the later token wins.
    {"1,2,KPOS=19", 0, 1, 2, 19, -1, -1, 1, 40, 40, kNone},
    {"1,2,KPOS=x.3", 0, 1, 2, 4, -1, -1, 1, 40, 40, kNone},
    {"1,2,KPOS=1.2.3", 0, 1, 2, 4, -1, -1, 1, 40, 40, kNone},
    {"1,2,KPOS=abc", 0, 1, 2, 4, -1, -1, 1, 40, 40, kNone},
    {"1,2,KPOS=1.0,KPOS=2.0", 0, 1, 2, 16, -1, -1, 1, 40, 40, kNone},
    {"1,2,LEDONLY,LED", 0, 1, 2, 4, 4, -1, 1, 40, 40, kNone},
    {"1,2,FORM=OVAL", 0, 1, 2, 4, -1, -1, 1, 40, 40, kNone},
    {"1,2,KEYSWITCH", 0, 1, 2, -1, -1, 4, 1, 40, 40, kNone},
    {"1,2,LED,LPOS=bad", 0, 1, 2, 4, 4, -1, 1, 40, 40, kNone},
    // X and Y: leading number, halves to even, text reads 0.
    {"100.5,101.5", 0, 100, 102, 4, -1, -1, 1, 40, 40, kNone},
    {"12abc,abc", 0, 12, 0, 4, -1, -1, 1, 40, 40, kNone},
    {"100,,KPOS=1.0", 0, 100, 0, 8, -1, -1, 1, 40, 40, kNone},
    {"1,2,SIZEX=40.5", 0, 1, 2, 4, -1, -1, 1, 40, 40, kNone},
    // A bad token ends the parse: values so far stay, the kind is not resolved.
    {"100,200,LED,LPOS=1.0,SIZEX=abc,KPOS=3", 1, 100, 200, 4, 8, -1, 1, 40, 40, kNone},
    {"100,200,KEYSWITCH,KPOS=5.0,SIZEX=abc", 1, 100, 200, 4, -1, -1, 1, 40, 40, kNone},
    {"1,2,SIZEX=60,SIZEY=99999999999", 1, 1, 2, 4, -1, -1, 1, 60, 40, kNone},
    {"99999999999,2,KPOS=1.0", 1, -99, -99, 4, -1, -1, 1, 40, 40, kNone},
};

// Some rows traced: KPOS=2.3 gives 2 * 8 + 3 = 19, and LPOS=4.1 gives 33. LED without a position
// takes 4 here, the same as the button. With KEYSWITCH the KPOS value goes to key and the button
// becomes -1. Text after a semicolon has no effect, so "KPOS=1.0;KEYSWITCH" stays a plain key with
// button 8.
TEST(KeyDefinitionCodec, ParsesEveryCaseOfTheTable) {
    for (const CodecCase& c : kCases) {
        // Names the row's text in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.text);
        const Parsed p = parse(QString::fromLatin1(c.text));
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.button, c.button);
        EXPECT_EQ(p.led, c.led);
        EXPECT_EQ(p.key, c.key);
        EXPECT_EQ(p.form, c.form);
        EXPECT_EQ(p.sizeX, c.sizeX);
        EXPECT_EQ(p.sizeY, c.sizeY);
        EXPECT_EQ(p.keys, c.keys);
    }
}

TEST(KeyDefinitionCodec, MoreThan255ItemsReadAsAllDefaults) {
    QString text = QStringLiteral("100,200,KPOS=1.0");
    // The three items of the start and 260 more make 263, above the limit of 255.
    for (int i = 0; i < 260; ++i) {
        text += QStringLiteral(",LED");
    }
    const Parsed p = parse(text);
    // The overlong text is no error: the result is 0, x and y are written as 0, and KPOS=1.0,
    // which would give 8, is not applied.
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.button, 4);
}

// The quotes keep the inner comma from splitting the item, so LED does not act as a token.
TEST(KeyDefinitionCodec, QuotedItemIsOneToken) {
    const Parsed p = parse(QStringLiteral("1,2,\"KPOS=1.0,LED\""));
    EXPECT_EQ(p.button, 4); // "1.0,LED" is no position
    EXPECT_EQ(p.led, -1);
}

// The builder takes the sizes before the form, while the parser takes the form first. Here 19
// becomes 2.3, 8 becomes 1.0 and form 0 becomes CIRC.
TEST(KeyDefinitionCodec, BuildsTheGoldenString) {
    const QString built =
        clsOrvHWCFileParser().BuildHWCKeyDefinitionString(100, 200, 19, 8, -1, 60, 30, 0);
    EXPECT_EQ(built,
              QStringLiteral("\t\t100,200,SIZEX=60,SIZEY=30,FORM=CIRC,LED,LPOS=1.0,KPOS=2.3"));
}

// The kind follows from which number is not -1: a button gives a plain key, an LED alone LEDONLY,
// a key number KEYSWITCH.
TEST(KeyDefinitionCodec, BuildsEachKind) {
    const clsOrvHWCFileParser codec;
    EXPECT_EQ(codec.BuildHWCKeyDefinitionString(1, 2, 19, -1, -1, 40, 40, 1),
              QStringLiteral("\t\t1,2,SIZEX=40,SIZEY=40,FORM=RECT,KPOS=2.3"));
    EXPECT_EQ(codec.BuildHWCKeyDefinitionString(1, 2, -1, 33, -1, 12, 12, 0),
              QStringLiteral("\t\t1,2,SIZEX=12,SIZEY=12,FORM=CIRC,LEDONLY,LPOS=4.1"));
    // Form 5 is written as RECT, just as 1 is.
    EXPECT_EQ(codec.BuildHWCKeyDefinitionString(1, 2, -1, -1, 40, 44, 44, 5),
              QStringLiteral("\t\t1,2,SIZEX=44,SIZEY=44,FORM=RECT,KEYSWITCH,KPOS=5.0"));
    // All numbers -1: a plain key at position "0.-1".
    EXPECT_EQ(codec.BuildHWCKeyDefinitionString(1, 2, -1, -1, -1, 40, 40, 1),
              QStringLiteral("\t\t1,2,SIZEX=40,SIZEY=40,FORM=RECT,KPOS=0.-1"));
}

// Division toward zero splits -1 into 0 and -1, and reading that gives 0 * 8 - 1 = -1 again, the
// same value that stands for a missing position.
TEST(KeyDefinitionCodec, AllMinusOneReadsBackAsTheIncomingNumber) {
    const QString built =
        clsOrvHWCFileParser().BuildHWCKeyDefinitionString(1, 2, -1, -1, -1, 40, 40, 1);
    EXPECT_EQ(parse(built, 4).button, 4);   // KPOS=-1 counts as absent
    EXPECT_EQ(parse(built, -1).button, -1); // the edge case holds for an incoming -1 only
}

// Quotient and remainder both carry the sign, so -9 is -1 * 8 - 1. The limits show that no step
// overflows: 268435455 * 8 + 7 is exactly the largest 32-bit number.
TEST(KeyDefinitionCodec, FormatsPositionsTowardZero) {
    EXPECT_EQ(clsOrvHWCFileParser::FormatKeyPosition(19), QStringLiteral("2.3"));
    EXPECT_EQ(clsOrvHWCFileParser::FormatKeyPosition(-9), QStringLiteral("-1.-1"));
    EXPECT_EQ(clsOrvHWCFileParser::FormatKeyPosition(std::numeric_limits<std::int32_t>::min()),
              QStringLiteral("-268435456.0"));
    EXPECT_EQ(clsOrvHWCFileParser::FormatKeyPosition(std::numeric_limits<std::int32_t>::max()),
              QStringLiteral("268435455.7"));
}

// Build then parse: every kind of number comes back, over the whole 32-bit range.
TEST(KeyDefinitionCodec, RoundTripOverThe32BitRange) {
    // The fixed seed makes a failing number come up again on the next run with the same standard
    // library.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<std::int32_t> size(0, 32767);
    // The limits and the values around a change of the first part are always tried: 7 is 0.7, 8 is
    // 1.0, -8 is -1.0 and -2 is 0.-2.
    std::vector<std::int32_t> numbers{std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(),
                                      0,
                                      7,
                                      8,
                                      -8,
                                      -2};
    for (int i = 0; i < 20000; ++i) {
        numbers.push_back(any(random));
    }
    const clsOrvHWCFileParser codec;
    for (const std::int32_t n : numbers) {
        // Left out because -1 means "none" and would read back as the incoming 4.
        if (n == -1) {
            continue;
        }
        SCOPED_TRACE(n);
        const std::int32_t x = any(random);
        const std::int32_t y = any(random);
        const std::int32_t w = size(random);
        const std::int32_t h = size(random);
        // Plain key with button n.
        Parsed p = parse(codec.BuildHWCKeyDefinitionString(x, y, n, -1, -1, w, h, 1), 4);
        EXPECT_EQ(p.result, 0);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_EQ(p.sizeX, w);
        EXPECT_EQ(p.sizeY, h);
        EXPECT_EQ(p.button, n);
        // Key with LED n and button n.
        p = parse(codec.BuildHWCKeyDefinitionString(x, y, n, n, -1, w, h, 0), 4);
        // Button and LED share the number n here, so this shows that both are restored, not that
        // they are kept apart.
        EXPECT_EQ(p.led, n);
        EXPECT_EQ(p.button, n);
        EXPECT_EQ(p.form, 0);
        // LED only and key switch.
        p = parse(codec.BuildHWCKeyDefinitionString(x, y, -1, n, -1, w, h, 1), 4);
        EXPECT_EQ(p.led, n);
        // The incoming 4 must be replaced by -1, as an LED without a key has no button number.
        EXPECT_EQ(p.button, -1);
        p = parse(codec.BuildHWCKeyDefinitionString(x, y, -1, -1, n, w, h, 1), 4);
        EXPECT_EQ(p.key, n);
        EXPECT_EQ(p.button, -1);
    }
}

} // namespace
} // namespace tav::panelview
