/*
 * Supplies the line splitting, ASCII case folding, trimming and encoding on which the INI reader's
 * matching rests. LineReader hands out views into the loaded text, the matching helpers compare
 * them, and the trim and comment helpers narrow them without copying. That text must therefore
 * outlive the views; fromFileBytes makes the independent QString at the end.
 */
#include "initext.h"

#include "platform/cp1252.h"

#include <QFile>

namespace tav::common::detail {
namespace {

// Folds a to z only, whatever the locale; accented letters must agree byte for byte.
char foldAscii(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::u16string_view utf16(const QString& text) {
    // The view points into `text` and is valid only while that string lives unchanged.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

bool LineReader::next(std::string_view& line) {
    // A final line end yields no extra empty line, while "a\r\n\r\nb" gives "a", "" and "b".
    if (m_pos >= m_text.size()) {
        return false;
    }
    const std::size_t cr = m_text.find('\r', m_pos);
    if (cr == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
        return true;
    }
    line = m_text.substr(m_pos, cr - m_pos);
    m_pos = cr + 1;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
        ++m_pos;
    }
    return true;
}

bool startsWithNoCase(std::string_view line, std::string_view prefix) noexcept {
    if (prefix.size() > line.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldAscii(line[i]) != foldAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool containsNoCase(std::string_view text, std::string_view needle) noexcept {
    if (needle.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + needle.size() <= text.size(); ++start) {
        if (startsWithNoCase(text.substr(start), needle)) {
            return true;
        }
    }
    return false;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = foldAscii(c);
    }
    return out;
}

std::string_view trimSpaces(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists here, so find_last_not_of cannot fail.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view cutComment(std::string_view value) noexcept {
    bool inside = false;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            if (inside) {
                // For a quote at the very end, the quote itself stands in for the next character,
                // which avoids reading past the value.
                const char next = i + 1 < value.size() ? value[i + 1] : c;
                inside = next == '"';
            } else {
                inside = true;
            }
        } else if (c == ';') {
            if (!inside) {
                cut = i;
                break;
            }
        } else {
            // Only a character other than a quote or semicolon extends the result to the full
            // length, so a value of nothing but "" comes back empty. For "a;b" ;x the first
            // semicolon is protected and the second cuts at index 6.
            cut = value.size();
        }
    }
    return value.substr(0, cut);
}

std::string_view trimLeftBlanksTabs(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trimRightBlanksTabs(std::string_view text) noexcept {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    // Tabs are kept, as in the byte version.
    while (first < end && text[first] == u' ') {
        ++first;
    }
    while (end > first && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(first, end - first);
}

std::string toFileBytes(const QString& text) {
    return cp1252::encode(utf16(text));
}

std::optional<std::string> toMatchBytes(const QString& text) {
    bool lossless = true;
    std::string bytes = cp1252::encode(utf16(text), &lossless);
    // A name that loses characters in the encoding must not match a line through its altered
    // bytes.
    if (!lossless) {
        return std::nullopt;
    }
    return bytes;
}

QString fromFileBytes(std::string_view bytes) {
    return QString::fromStdU16String(cp1252::decode(bytes));
}

std::filesystem::path toPath(const QString& fileName) {
    // File names use Qt's file name encoding, not the Windows-1252 of the contents.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

} // namespace tav::common::detail
