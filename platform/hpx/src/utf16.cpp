/*
 * Converts text between UTF-16 and UTF-8 and takes a length-limited copy of null-terminated wide
 * text. Both conversions are strict: malformed input gives an empty result, never a replacement
 * character, so a damaged file name cannot turn into a different valid one. A null inside a view
 * is converted like any other character, and callers that mind must check for it.
 */
#include "hpx/utf16.h"

#include <cstdint>

namespace tav::hpx {

std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it; the end of the text is
            // tested first so that the next unit can be read.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment also
            // steps over the second unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<std::uint8_t>(text[i]);
        std::size_t len = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80.
        char32_t min = 0;
        if (b0 < 0x80) {
            len = 1;
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            c = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            c = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            c = b0 & 0x07;
            min = 0x10000;
        } else {
            return std::nullopt;
        }
        // Must come before the loop below, which reads the following bytes without a bounds check.
        if (i + len > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<std::uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // Bytes can be well formed and still spell no character: ED A0 80 gives the surrogate
        // D800, and F4 90 80 80 gives 0x110000.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        if (c >= 0x10000) {
            // The reverse of the step above: 0x1F600 leaves 0xF600, which splits into 0x3D and
            // 0x200 and so gives D83D DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
    return out;
}

std::optional<std::u16string> wideText(const char16_t* text, std::size_t maxChars) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::size_t n = 0;
    while (text[n] != u'\0') {
        // Tested only at a unit that is not the terminator, so exactly maxChars characters still
        // pass. At most maxChars + 1 units are read.
        if (n == maxChars) {
            return std::nullopt;
        }
        ++n;
    }
    return std::u16string(text, n);
}

} // namespace tav::hpx
