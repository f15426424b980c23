/*
 * Converts caller-supplied path text into std::u16string and UTF-8 file-system paths, returning 0
 * or a Windows error number. ANSI bytes become wide text in widePathFromAnsi, whose result can go
 * on to fsPathFromWide for the UTF-8 step. Both leave their output argument untouched when they
 * fail, because it is assigned last.
 */
#include "textcodec.h"

#include "platform/cp1252.h"
#include "platform/lasterror.h"

#include <cstring>

namespace tav::lyt {

using namespace tav::win;

std::u16string_view wideView(const char16_t* text) noexcept {
    std::size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return {text, n};
}

std::uint32_t widePathFromAnsi(const char* path, std::u16string& wide) {
    if (path == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The scan stops at 260 bytes, so a longer text is not read further. A path of 259 bytes
    // passes; one of 260 is refused, since its zero would be unit 261.
    const std::size_t n = ::strnlen(path, kAnsiPathUnits);
    if (n >= kAnsiPathUnits) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    wide = cp1252::decode(std::string_view(path, n));
    return ERROR_SUCCESS;
}

std::uint32_t fsPathFromWide(const char16_t* path, std::filesystem::path& out) {
    if (path == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::u16string_view w = wideView(path);
    std::string utf8;
    utf8.reserve(w.size() * 3);
    for (std::size_t i = 0; i < w.size(); ++i) {
        char32_t cp = w[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 &&
            w[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair and steps i past its low half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            return ERROR_NO_UNICODE_TRANSLATION;
        }
        if (cp < 0x80) {
            utf8.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    out = std::filesystem::path(std::move(utf8));
    return ERROR_SUCCESS;
}

} // namespace tav::lyt
