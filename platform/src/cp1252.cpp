/*
 * Converts between Windows-1252 bytes and UTF-16 or UTF-8. Everything goes through one character
 * at a time: toUnicode and fromUnicode hold the mapping, and the string functions loop over them.
 * Reading bytes cannot fail, while writing them puts one replacement for each character without a
 * byte and reports the loss through an optional flag.
 */
#include "platform/cp1252.h"

#include <array>

namespace tav::cp1252 {
namespace {

// 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC3 0xA9: the upper bits 3 go into the lead byte, the lower six, 0x29,
        // into the second.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC gives 0xE2 0x82 0xAC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`; returns U+FFFFFFFF for a malformed one and advances by one.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot begin a sequence, such
    // as a continuation byte.
    int len = b0 < 0x80           ? 1
              : (b0 >> 5) == 0x6  ? 2
              : (b0 >> 4) == 0xE  ? 3
              : (b0 >> 3) == 0x1E ? 4
                                  : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFFFFFF;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
        // own: 0xC3 0x41 is one malformed byte and then "A".
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest value allowed for each length, indexed by it. 0xC0 0x80 decodes to 0, below the
    // 0x80 required of two bytes, and is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFFFFFF;
    }
    i += len;
    return cp;
}

} // namespace

char16_t toUnicode(std::uint8_t byte) noexcept {
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

std::optional<std::uint8_t> fromUnicode(char32_t ch) noexcept {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return static_cast<std::uint8_t>(ch);
    }
    // The range 0x80 to 0x9F needs this search as well: U+0081 is in the table and maps to its own
    // value, but U+0080 is not and has no byte.
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == ch) {
            return static_cast<std::uint8_t>(0x80 + k);
        }
    }
    return std::nullopt;
}

std::u16string decode(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out.push_back(toUnicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

std::string encode(std::u16string_view text, bool* lossless, char replacement) {
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        std::optional<std::uint8_t> b;
        // A surrogate pair is one character and gets one replacement; an unpaired surrogate also
        // gets one.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i; // a supplementary character never has a byte
        } else if (!(u >= 0xD800 && u <= 0xDFFF)) {
            b = fromUnicode(u);
        }
        if (b) {
            out.push_back(static_cast<char>(*b));
        } else {
            exact = false;
            out.push_back(replacement);
        }
    }
    // Callers that do not care about loss may pass null.
    if (lossless) {
        *lossless = exact;
    }
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    // Only a lower bound, since a byte can become up to three in UTF-8.
    out.reserve(bytes.size());
    for (char c : bytes) {
        appendUtf8(out, toUnicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

std::string fromUtf8(std::string_view utf8, bool* lossless, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    bool exact = true;
    // nextUtf8 moves i on by at least one, even for malformed input, so the loop ends.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextUtf8(utf8, i);
        const auto b = cp == 0xFFFFFFFF ? std::nullopt : fromUnicode(cp);
        if (b) {
            out.push_back(static_cast<char>(*b));
        } else {
            // Malformed input is replaced byte by byte: 0xE2 0x82 followed by "A" gives two
            // replacements and the "A", while a valid character without a byte gives one.
            exact = false;
            out.push_back(replacement);
        }
    }
    if (lossless) {
        *lossless = exact;
    }
    return out;
}

} // namespace tav::cp1252
