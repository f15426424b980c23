// Byte-level pieces of the INI engine: lines, prefix matching and the conversions between the
// QString interface and the Windows-1252 bytes of the files.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav::common::detail {

inline constexpr std::string_view kLineEnd = "\r\n";

// Walks the lines of a file's bytes: a line ends at CR or CR LF; a lone LF belongs to the line.
// A text that ends with a line end has no further, empty line; an empty text has no lines.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line without its line end; false at the end of the text.
    bool next(std::string_view& line);

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Prefix and substring tests with ASCII case folding.
bool startsWithNoCase(std::string_view line, std::string_view prefix) noexcept;
bool containsNoCase(std::string_view text, std::string_view needle) noexcept;

// ASCII upper case, so that a written header matches again under ASCII folding.
std::string upperAscii(std::string_view text);

// Spaces only ("blanks"), or spaces and tabs.
std::string_view trimSpaces(std::string_view text) noexcept;
std::string_view trimLeftBlanksTabs(std::string_view text) noexcept;
std::string_view trimRightBlanksTabs(std::string_view text) noexcept;
QString trimSpaces(const QString& text);

// The value with its ";" comment cut off. A quote inside quotes leaves them unless the next
// character (itself, for the last one) is a quote too. Quotes never extend the kept part, so
// a value of nothing but quotes and quoted semicolons cuts to "".
std::string_view cutComment(std::string_view value) noexcept;

// Text for writing into a file: characters without a Windows-1252 byte become '?'.
std::string toFileBytes(const QString& text);
// Text for matching against file bytes: nullopt when some character has no Windows-1252 byte,
// since such a text can never occur in a file.
std::optional<std::string> toMatchBytes(const QString& text);
QString fromFileBytes(std::string_view bytes);

// A file name of the interface as a path of the file system.
std::filesystem::path toPath(const QString& fileName);

} // namespace tav::common::detail
