/*
 * Reads and edits INI-style text by loading the whole file, walking it with LineReader and
 * comparing names as Windows-1252 bytes. Both public read methods go through readKey, and
 * CountArgumentsOfKey builds on ReadKey; it shares splitCommaList with ParseCommaSeparatedValues.
 * WriteKey, DeleteKey and AddCommentHeader build the complete new text in memory and hand it to
 * files::atomicWrite as the last step, so an earlier error leaves the content as it was. The
 * separator is the one setting kept between calls, so setSeparator has to come before the reads
 * and writes that rely on it.
 */
#include "common/inireader.h"

#include "initext.h"
#include "platform/files.h"
#include "platform/lasterror.h"

#include <algorithm>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tav::common {
namespace {

using namespace detail;

// A comma list holds at most this many items; text in a further item voids the whole list.
constexpr std::size_t kMaxListItems = 255;

constexpr std::int32_t kWriteFailed = 1;

bool holdsCr(const QString& text) {
    return text.contains(QLatin1Char('\r'));
}

// Only a '[' in the first column counts, and no ']' is required; an indented header does not end a
// section.
bool startsWithSection(std::string_view line) {
    return !line.empty() && line.front() == '[';
}

// A name without a Windows-1252 form arrives as nullopt and matches no line, while an empty name
// matches every line.
bool matches(std::string_view line, const std::optional<std::string>& prefix) {
    return prefix && startsWithNoCase(line, *prefix);
}

// WriteKey returns 0 for success, so an error that maps to 0 is replaced by a nonzero number.
std::int32_t windowsError(const std::error_code& ec) {
    const std::uint32_t err = win::errorFromErrno(ec.value());
    return err != 0 ? static_cast<std::int32_t>(err)
                    : static_cast<std::int32_t>(win::ERROR_INVALID_PARAMETER);
}

// The items of a comma list, at most kMaxListItems of them; nullopt when text would go into a
// further item.
std::optional<std::vector<QString>> splitCommaList(const QString& values) {
    // Starts with one empty item, so items.back() is valid from the first character and a text
    // without commas is a list of one.
    std::vector<QString> items(1);
    std::size_t itemCount = 1;
    bool inside = false;
    for (const QChar c : values) {
        // Quotes switch the protection and are dropped: "a,b",c gives the two items a,b and c.
        if (c == u'"') {
            inside = !inside;
            continue;
        }
        if (!inside && c == u',') {
            // Commas beyond the limit are only counted. A list may thus end in surplus commas, but
            // one more character after the 255th comma, even a blank, makes the result nullopt.
            if (++itemCount <= kMaxListItems) {
                items.emplace_back();
            }
            continue;
        }
        if (!inside && c == u';') {
            break;
        }
        if (itemCount > kMaxListItems) {
            return std::nullopt;
        }
        items.back().append(c);
    }
    return items;
}

// Reads the whole of an existing regular file; the error otherwise. Checking the type before
// opening keeps a FIFO from blocking the caller.
std::optional<std::string> readRegularFile(const fs::path& path, std::error_code& ec) {
    // The error overload keeps status from throwing; a missing file also comes back as an error
    // here.
    const fs::file_status st = fs::status(path, ec);
    if (ec) {
        return std::nullopt;
    }
    if (!fs::is_regular_file(st)) {
        ec = std::make_error_code(fs::is_directory(st) ? std::errc::is_a_directory
                                                       : std::errc::invalid_argument);
        return std::nullopt;
    }
    return files::readAll(path, ec);
}

bool fileExists(const fs::path& path, std::error_code& ec) {
    const fs::file_status st = fs::status(path, ec);
    // status reports a missing path through `ec` too, so it is cleared and a remaining `ec` means
    // a real failure. In that case the result is true: AddCommentHeader tests `ec`, and WriteKey
    // meets the error again in readRegularFile.
    if (st.type() == fs::file_type::not_found) {
        ec.clear();
        return false;
    }
    return true;
}

} // namespace

void clsIniReader::setSeparator(const QString& separator) {
    m_separator = trimSpaces(separator);
}

std::int32_t clsIniReader::ReadKey(const QString& strFileName, const QString& strSection,
                                   const QString& strKey, QString& strResult,
                                   std::int32_t lngOffset) const {
    return readKey(strFileName, strSection, strKey, strResult, lngOffset, true);
}

std::int32_t clsIniReader::ReadKey_Unformated(const QString& strFileName, const QString& strSection,
                                              const QString& strKey, QString& strResult,
                                              std::int32_t lngOffset) const {
    return readKey(strFileName, strSection, strKey, strResult, lngOffset, false);
}

std::int32_t clsIniReader::readKey(const QString& fileName, const QString& section,
                                   const QString& key, QString& result, std::int32_t offset,
                                   bool cutCommentOff) const {
    const fs::path path = toPath(fileName);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before `ec`, because a missing file sets that as well and would otherwise be reported
    // as ReadKeyFailed.
    if (st.type() == fs::file_type::not_found) {
        result.clear();
        return ReadKeyNoFile;
    }
    if (ec) {
        result.clear();
        return ReadKeyFailed;
    }
    // Folders and other non-regular files keep the caller's text, as the listing test did.
    if (!fs::is_regular_file(st)) {
        return ReadKeyNotAFile;
    }
    result.clear();
    const std::optional<std::string> text = files::readAll(path, ec);
    if (!text) {
        return ReadKeyFailed;
    }

    // An empty section gives an empty header, which matches the first line and uses it up; this is
    // why the key search then starts at the second.
    const std::optional<std::string> header =
        section.isEmpty() ? std::optional<std::string>(std::string())
                          : toMatchBytes(QLatin1Char('[') + section + QLatin1Char(']'));
    const std::optional<std::string> keyText = toMatchBytes(key);

    LineReader lines(*text);
    std::string_view line;
    // Stops at the first matching header, so a later section of the same name is not searched. A
    // section name that cannot be encoded runs to the end of the file.
    do {
        if (!lines.next(line)) {
            return ReadKeyEndOfFile;
        }
    } while (!matches(line, header));

    // Negative offsets also count as 1. Each prefix match uses up one: with the lines PANEL:a and
    // PANELKEYS:b, key PANEL and offset 2 give b. When the loop ends, `line` still holds the last
    // match.
    for (std::int32_t remaining = std::max(offset, std::int32_t{1}); remaining > 0;) {
        if (!lines.next(line)) {
            return ReadKeyEndOfFile;
        }
        // The key test comes first, so an empty key takes the next line, whatever it is.
        if (matches(line, keyText)) {
            --remaining;
        } else if (startsWithSection(line)) {
            return ReadKeyNextSection;
        }
    }

    std::string_view value = line;
    if (const std::optional<std::string> sep = toMatchBytes(m_separator)) {
        // The search starts at the beginning of the line, not behind the key, and the first hit
        // decides: PATH:C:\x gives C:\x. A line without the separator is taken whole as the value.
        const std::size_t pos = line.find(*sep);
        if (pos != std::string_view::npos) {
            value = pos + 1 <= line.size() ? line.substr(pos + 1) : std::string_view{};
        }
    }
    // Only blanks go from the right end here; tabs there stay until the last trim below.
    value = trimLeftBlanksTabs(trimSpaces(value));
    if (value.empty()) {
        return ReadKeyFailed;
    }
    if (cutCommentOff) {
        value = cutComment(value);
    }
    // Cutting the comment can expose blanks, so the right end is trimmed afterwards: "12 ; note"
    // becomes "12 " and then "12". A value that was only a comment is empty by now and counts as
    // failed.
    value = trimRightBlanksTabs(value);
    if (value.empty()) {
        return ReadKeyFailed;
    }
    result = fromFileBytes(value);
    return ReadKeyFound;
}

std::int32_t clsIniReader::CountArgumentsOfKey(const QString& strFileName,
                                               const QString& strSection,
                                               const QString& strKey) const {
    QString value;
    // Offset 0 asks for the first matching line.
    if (ReadKey(strFileName, strSection, strKey, value, 0) != ReadKeyFound) {
        return -1;
    }
    const std::optional<std::vector<QString>> items = splitCommaList(value);
    // A list with text beyond the item limit counts as 0, not as -1, since the key itself was
    // found.
    if (!items) {
        return 0;
    }
    std::int32_t count = 0;
    for (const QString& item : *items) {
        // The first blank item ends the count, so 1,2,,4 gives 2.
        if (trimSpaces(item).isEmpty()) {
            break;
        }
        ++count;
    }
    return count;
}

std::int32_t clsIniReader::IsSectionAvailable(const QString& strFileName,
                                              const QString& strSection) const {
    std::error_code ec;
    const std::optional<std::string> text = readRegularFile(toPath(strFileName), ec);
    if (!text) {
        return SectionUnreadable;
    }
    const std::optional<std::string> header =
        toMatchBytes(QLatin1Char('[') + trimSpaces(strSection) + QLatin1Char(']'));
    if (!header) {
        return SectionAbsent;
    }
    LineReader lines(*text);
    std::string_view line;
    while (lines.next(line)) {
        // ReadKey wants the header at the start of the line, so SectionPresent does not promise
        // that ReadKey will find the section.
        if (containsNoCase(line, *header)) {
            return SectionPresent;
        }
    }
    return SectionAbsent;
}

QString clsIniReader::ParseCommaSeparatedValues(std::int16_t intValueIndex,
                                                const QString& strValues) const {
    if (strValues.isEmpty() || intValueIndex < 1) {
        return {};
    }
    const std::optional<std::vector<QString>> items = splitCommaList(strValues);
    const auto index = static_cast<std::size_t>(intValueIndex);
    // The list ends with its last item: index 3 of "a,b" exceeds the size 2 and gives "". The
    // lower bound was tested above, so index - 1 cannot wrap.
    if (!items || index > items->size()) {
        return {};
    }
    return trimSpaces((*items)[index - 1]);
}

std::int32_t clsIniReader::WriteKey(const QString& strFileName, const QString& strSection,
                                    const QString& strKey, const QString& strValue) const {
    // A CR would split the key line and let a value add keys or sections of its own.
    if (holdsCr(strSection) || holdsCr(strKey) || holdsCr(m_separator) || holdsCr(strValue)) {
        return static_cast<std::int32_t>(win::ERROR_INVALID_PARAMETER);
    }
    const fs::path path = toPath(strFileName);
    const std::string keyLine = toFileBytes(strKey) + toFileBytes(m_separator) +
                                toFileBytes(strValue) + std::string(kLineEnd);
    std::error_code ec;
    std::string out;
    if (!fileExists(path, ec)) {
        if (ec) {
            return windowsError(ec);
        }
        out = "[" + toFileBytes(strSection) + "]" + std::string(kLineEnd) + keyLine;
    } else {
        const std::optional<std::string> text = readRegularFile(path, ec);
        if (!text) {
            return windowsError(ec);
        }
        const QString headerText = QLatin1Char('[') + strSection + QLatin1Char(']');
        std::optional<std::string> header = toMatchBytes(headerText);
        if (header) {
            header = upperAscii(*header);
        }
        const std::optional<std::string> keyText = toMatchBytes(strKey);

        out.reserve(text->size() + keyLine.size() + headerText.size() + 8);
        bool sectionFound = false;
        LineReader lines(*text);
        std::string_view line;
        while (lines.next(line)) {
            out.append(line).append(kLineEnd);
            // Once the section has been handled, the remaining lines are copied as they are,
            // including a second section of the same name.
            if (sectionFound || !matches(line, header)) {
                continue;
            }
            sectionFound = true;
            bool written = false;
            // Draws from the same reader as the outer loop, which then goes on behind the line
            // where this one stopped. With the lines [A], X:1, [B], writing X:2 to A replaces X:1,
            // while writing Y:2 puts it just before [B], after any empty lines that close the
            // section.
            while (!written && lines.next(line)) {
                if (matches(line, keyText)) {
                    out.append(keyLine);
                    written = true;
                } else if (startsWithSection(line)) {
                    // The header of the next section has already been taken from the reader, so it
                    // must be written here behind the new line or it would be lost.
                    out.append(keyLine).append(line).append(kLineEnd);
                    written = true;
                } else {
                    out.append(line).append(kLineEnd);
                }
            }
            // The section ran to the end of the file without the key, so the new line becomes the
            // last one.
            if (!written) {
                out.append(keyLine);
            }
        }
        if (!sectionFound) {
            // Each copied line already ends in CR LF, even if the file's last one did not, so this
            // adds a truly empty line before the new header.
            out.append(kLineEnd)
                .append(upperAscii(toFileBytes(headerText)))
                .append(kLineEnd)
                .append(keyLine);
        }
    }
    if (!files::atomicWrite(path, out, ec)) {
        return windowsError(ec);
    }
    return 0;
}

std::int32_t clsIniReader::DeleteKey(const QString& strFileName, const QString& strSection,
                                     const QString& strKey) const {
    // No line from LineReader can hold a CR, so such a name could not match; it is refused rather
    // than reported as a success.
    if (holdsCr(strSection) || holdsCr(strKey)) {
        return kWriteFailed;
    }
    const fs::path path = toPath(strFileName);
    std::error_code ec;
    const std::optional<std::string> text = readRegularFile(path, ec);
    if (!text) {
        return kWriteFailed;
    }
    const std::optional<std::string> section = toMatchBytes(strSection);
    const std::optional<std::string> keyText = toMatchBytes(strKey);

    std::string out;
    out.reserve(text->size() + 2);
    bool inSection = false;
    LineReader lines(*text);
    std::string_view line;
    while (lines.next(line)) {
        // The section test comes before the general '[' test, because the wanted header starts
        // with '[' too. Repeated sections with a matching header are all handled.
        if (matches(line, section)) {
            inSection = true;
        } else if (startsWithSection(line)) {
            inSection = false;
        }
        if (inSection && matches(line, keyText)) {
            continue;
        }
        out.append(line).append(kLineEnd);
    }
    // The file is rewritten, and 0 returned, even when no line matched.
    return files::atomicWrite(path, out, ec) ? 0 : kWriteFailed;
}

std::int32_t clsIniReader::AddCommentHeader(const QString& strFileName, const QString& strLine1,
                                            const QString& strLine2, const QString& strLine3,
                                            const QString& strLine4) const {
    const QString* const commentLines[] = {&strLine1, &strLine2, &strLine3, &strLine4};
    std::string out;
    // All four lines are checked before the file is touched. If all are empty, only the empty line
    // is put in front.
    for (const QString* text : commentLines) {
        if (holdsCr(*text)) {
            return kWriteFailed;
        }
        if (!text->isEmpty()) {
            out.append("; ").append(toFileBytes(*text)).append(kLineEnd);
        }
    }
    out.append(kLineEnd);

    const fs::path path = toPath(strFileName);
    std::error_code ec;
    const bool exists = fileExists(path, ec);
    if (ec) {
        return kWriteFailed;
    }
    // Keeps the old mode, so that a failed write can restore it.
    struct stat before {};
    bool unprotected = false;
    if (exists) {
        const std::optional<std::string> text = readRegularFile(path, ec);
        if (!text) {
            return kWriteFailed;
        }
        LineReader lines(*text);
        std::string_view line;
        while (lines.next(line)) {
            out.append(line).append(kLineEnd);
        }
        // The header is stamped on protected files too; their protection goes, as it did when
        // the attributes were set to normal.
        if (files::isReadOnly(path)) {
            // The mask keeps the permission bits and drops the file type; only the owner gains
            // write access, so 0444 becomes 0644.
            if (::stat(path.c_str(), &before) != 0 ||
                ::chmod(path.c_str(), (before.st_mode & 07777) | S_IWUSR) != 0) {
                return kWriteFailed;
            }
            unprotected = true;
        }
    }
    if (!files::atomicWrite(path, out, ec)) {
        // The content is unchanged after a failed write, so the protection is put back as well.
        if (unprotected) {
            ::chmod(path.c_str(), before.st_mode & 07777);
        }
        return kWriteFailed;
    }
    return 0;
}

} // namespace tav::common
