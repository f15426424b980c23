// The simulated devices' descriptor text and device paths.
#include "hpx/descriptor.h"
#include "hpx/devicepath.h"
#include "hpx/utf16.h"

#include "hpxfixture.h"
#include "platform/lasterror.h"

#include <gtest/gtest.h>

using tav::hpx::Descriptor;

namespace {

TEST(Descriptor, ReadsSectionsAndKeysWithoutCase) {
    // The text mixes a byte order mark, both line endings, both comment signs and blanks around
    // values, none of which may show up in the results.
    const auto d = Descriptor::parse("\xEF\xBB\xBF; comment\r\n# another\n\n[Device]\r\n"
                                     "Type = 9\nInfoText=  Box PC  \n[behaviour]\nsteps=3\n"
                                     "STEPS=4\nEmpty=\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text("device", "TYPE"), "9");
    EXPECT_EQ(d->text("Device", "InfoText"), "Box PC");
    EXPECT_EQ(d->number("Behaviour", "Steps", 10), 4) << "a later key replaces an earlier one";
    EXPECT_EQ(d->number("Behaviour", "Missing", 10), 10);
    // A key with nothing after the sign behaves as if it were absent: number() gives the default
    // and has() says no. openDevice() relies on this for its defaults.
    EXPECT_EQ(d->number("Behaviour", "Empty", 7), 7);
    EXPECT_FALSE(d->has("Behaviour", "Empty"));
    EXPECT_FALSE(d->text("Device", "Steps")) << "keys belong to their section";
    // Text that is no number gives an empty result, not the default, so a typing error is not
    // hidden.
    EXPECT_EQ(d->number("Device", "InfoText", 0), std::nullopt);
    EXPECT_EQ(d->number("Device", "Type", 0, 10, 20), std::nullopt) << "outside the range";
}

TEST(Descriptor, DamagedTextsNameTheirLine) {
    // The last case carries its length, 9 + 6 + 1 + 1 = 17, because a plain literal would end at
    // the null that the parser has to refuse.
    const std::pair<std::string_view, const char*> cases[] = {
        {"Type=9\n", "line 1"},       {"[Device]\nType\n", "line 2"},
        {"[Device\n", "line 1"},      {"[]\n", "line 1"},
        {"[Device]\n=9\n", "line 2"}, {std::string_view("[Device]\nType=9\0\n", 17), "line 2"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(Descriptor::parse(text, &error)) << text;
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the line.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }
    // A run of semicolons would be one valid comment, so only its size, one byte over the limit,
    // can be the reason for the refusal.
    EXPECT_FALSE(Descriptor::parse(std::string(Descriptor::kMaxBytes + 1, ';')));
}

TEST(Descriptor, Decimals) {
    // 2147483647 is the largest 32-bit value, and one more must be refused, not wrapped around. A
    // blank in front is refused too: trimming is not this function's work.
    const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
        {"0", 0},           {"-5", -5},  {"+5", 5},  {"2147483647", 2147483647},
        {"2147483648", {}}, {"", {}},    {"5x", {}}, {"0x10", {}},
        {" 5", {}},         {"+-5", {}}, {"-", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(tav::hpx::parseDecimal(text), value) << text;
    }
}

TEST(Utf16, RoundTripsAndRefusesBrokenText) {
    // One character for each UTF-8 length from one to four bytes; the last one also needs a
    // surrogate pair.
    const std::u16string text = u"a\u00e4\u20ac\U0001F600";
    const auto utf8 = tav::hpx::utf16ToUtf8(text);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(*utf8, "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(tav::hpx::utf8ToUtf16(*utf8), text);
    EXPECT_FALSE(tav::hpx::utf16ToUtf8(std::u16string(1, char16_t(0xD800))));
    EXPECT_FALSE(tav::hpx::utf16ToUtf8(std::u16string(1, char16_t(0xDC00))));
    // In order: an overlong null, an encoded surrogate, a character cut short, a byte that never
    // occurs in UTF-8, and a continuation byte with no start.
    for (std::string_view bad : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\xFF", "\x80"}) {
        EXPECT_FALSE(tav::hpx::utf8ToUtf16(bad)) << bad;
    }
    // The limit does not count the terminator, so three characters fit a limit of 3 and four do
    // not.
    EXPECT_EQ(tav::hpx::wideText(u"abc", 3), u"abc");
    EXPECT_FALSE(tav::hpx::wideText(u"abcd", 3));
    EXPECT_FALSE(tav::hpx::wideText(nullptr));
}

TEST(DevicePath, StaysInsideTheRoot) {
    namespace fs = std::filesystem;
    const fs::path root = hpxtest::scratchFolder("paths") / "Files";
    fs::create_directories(root / "Windows");
    // The mixed-case names let the second case show that the result takes the spelling on disk,
    // not the one asked for.
    hpxtest::writeFile(root / "Windows" / "Probe.exe", "x");
    struct Case {
        std::u16string_view path;
        std::optional<fs::path> result;
        std::uint32_t error;
    };
    // Several malformed paths begin with a folder that does not exist. They must still give the
    // invalid name error, which shows that the parts are checked before the lookup. The null case
    // needs its explicit length of 4 units.
    const Case cases[] = {
        {u"\\LYT.LYT", root / "LYT.LYT", 0},
        {u"\\windows\\PROBE.EXE", root / "Windows" / "Probe.exe", 0},
        {u"\\Missing\\x", {}, tav::win::ERROR_PATH_NOT_FOUND},
        {u"LYT.LYT", {}, tav::win::ERROR_INVALID_NAME},
        {u"\\", {}, tav::win::ERROR_INVALID_NAME},
        {u"\\..\\x", {}, tav::win::ERROR_INVALID_NAME},
        {u"\\.\\x", {}, tav::win::ERROR_INVALID_NAME},
        {u"\\a\\\\b", {}, tav::win::ERROR_INVALID_NAME},
        {u"\\a/b", {}, tav::win::ERROR_INVALID_NAME},
        {std::u16string_view(u"\\a\0b", 4), {}, tav::win::ERROR_INVALID_NAME},
        {u"\\x\\", {}, tav::win::ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        // Reset for each case, so the zero expected on success also shows that a successful call
        // does not write an error.
        std::uint32_t error = 0;
        EXPECT_EQ(tav::hpx::resolveDevicePath(root, c.path, &error), c.result);
        EXPECT_EQ(error, c.error);
    }
    // The root alone is accepted when the caller allows it, and a null error pointer must do no
    // harm.
    EXPECT_EQ(tav::hpx::resolveDevicePath(root, u"\\", nullptr, true), root);
    // The links are refused for different reasons: one is a folder on the way that leads out of
    // the root, the other is itself the last part. Neither result depends on the target file being
    // present.
    fs::create_symlink("/etc", root / "etc");
    fs::create_symlink("/etc/hostname", root / "host");
    std::uint32_t error = 0;
    EXPECT_FALSE(tav::hpx::resolveDevicePath(root, u"\\etc\\hostname", &error));
    EXPECT_EQ(error, tav::win::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(tav::hpx::resolveDevicePath(root, u"\\host", &error));
    EXPECT_EQ(error, tav::win::ERROR_ACCESS_DENIED);
}

} // namespace
