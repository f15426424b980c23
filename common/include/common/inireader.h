// The one line engine through which the suite reads and writes its INI-style text files (target
// systems, hardware descriptions, project descriptions, non-standard scan codes). Its matching
// rules are part of those file formats:
// - files are Windows-1252 bytes; a line ends at CR or CR LF, a lone LF is data inside the line;
// - section headers and keys match the first characters of a line, without regard to (ASCII)
//   case and only over the length of the name, so the key `PANEL` also matches `PANELKEYS:...`;
// - every call opens the file anew and closes it before it returns; no member throws.
// The object's only state is its separator. Create one per procedure, as the callers do.
#pragma once

#include <QString>
#include <cstdint>

namespace tav::common {

class clsIniReader {
public:
    // Results of ReadKey and ReadKey_Unformated.
    static constexpr std::int32_t ReadKeyFound = 0;
    static constexpr std::int32_t ReadKeyEndOfFile = 1;   // section or n-th key line missing
    static constexpr std::int32_t ReadKeyNoFile = 2;      // the path does not exist
    static constexpr std::int32_t ReadKeyNextSection = 3; // next section began first
    static constexpr std::int32_t ReadKeyFailed = 4;      // empty value or file-system error
    static constexpr std::int32_t ReadKeyNotAFile = 5;    // a folder or another non-regular file

    // Results of IsSectionAvailable.
    static constexpr std::int32_t SectionPresent = 0;
    static constexpr std::int32_t SectionAbsent = 1;
    static constexpr std::int32_t SectionUnreadable = 2;

    // The text between key and value, ":" for a new object. Assigning stores the text with
    // leading and trailing blanks removed. Reading uses the character right after the
    // separator's position, so only one-character separators read correctly.
    QString Separator() const { return m_separator; }
    void setSeparator(const QString& separator);

    // Finds the `lngOffset`-th line (0 and 1 both mean the first) starting with `strKey` in
    // section `strSection` (an empty section: keys are searched from the file's second line)
    // and sets `strResult` to its value: the text after the first separator, trimmed of blanks
    // and tabs, with a ";" comment outside double quotes cut off. Returns ReadKeyFound, or one of
    // the other codes above with `strResult` set to "" (left unchanged for ReadKeyNotAFile).
    std::int32_t ReadKey(const QString& strFileName, const QString& strSection,
                         const QString& strKey, QString& strResult, std::int32_t lngOffset) const;

    // As ReadKey, but the comment stays in the value.
    std::int32_t ReadKey_Unformated(const QString& strFileName, const QString& strSection,
                                    const QString& strKey, QString& strResult,
                                    std::int32_t lngOffset) const;

    // The number of comma-separated values in the first line of the key, counting up to the
    // first empty item; -1 when ReadKey does not find a value.
    std::int32_t CountArgumentsOfKey(const QString& strFileName, const QString& strSection,
                                     const QString& strKey) const;

    // SectionPresent when any line holds "[" + trimmed section + "]" anywhere (also inside a
    // comment), SectionAbsent when none does, SectionUnreadable when the file cannot be read.
    std::int32_t IsSectionAvailable(const QString& strFileName, const QString& strSection) const;

    // Item `intValueIndex` (from 1) of a comma list, trimmed of blanks: double quotes are
    // dropped and protect "," and ";"; a ";" outside quotes ends the list. "" for a missing item,
    // an index outside 1-255, or a list with text in a 256th item.
    QString ParseCommaSeparatedValues(std::int16_t intValueIndex, const QString& strValues) const;

    // Sets key `strKey` of `strSection` to key + separator + value: replaces the section's first
    // line starting with the key, else inserts the line at the section's end; a missing section
    // is appended after an empty line with its name in upper case; a missing file is created
    // with the section line (caller's case) and the key line. The whole file is rewritten with
    // CR LF line ends and replaced atomically. Returns 0, or the nonzero Windows error number of
    // the failure (ERROR_INVALID_PARAMETER for a section, key, separator or value holding CR);
    // on failure the file is unchanged.
    std::int32_t WriteKey(const QString& strFileName, const QString& strSection,
                          const QString& strKey, const QString& strValue) const;

    // Removes every line starting with `strKey` from the section whose header line starts with
    // `strSection` (brackets included by the caller). 0 on success, 1 on any error (also a
    // missing file); on failure the file is unchanged.
    std::int32_t DeleteKey(const QString& strFileName, const QString& strSection,
                           const QString& strKey) const;

    // Puts "; " + line for each non-empty line, then one empty line, in front of the file's
    // content (a missing file is created). A write-protected file loses its protection, as
    // "attributes to normal" did. 0 on success, 1 on any error; on failure the file is unchanged.
    std::int32_t AddCommentHeader(const QString& strFileName, const QString& strLine1,
                                  const QString& strLine2, const QString& strLine3,
                                  const QString& strLine4) const;

private:
    std::int32_t readKey(const QString& fileName, const QString& section, const QString& key,
                         QString& result, std::int32_t offset, bool cutComment) const;

    QString m_separator = QStringLiteral(":");
};

} // namespace tav::common
