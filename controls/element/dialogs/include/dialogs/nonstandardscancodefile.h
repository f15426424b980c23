// The installation's file of non-standard code sequences, `NonStandardScancodes.cfg`, read through
// the suite's INI engine with the separator ":". The key element's picker is its only reader.
//
// Layout (one entry per section, numbered from 1; the list ends at the first number whose section
// or display text is missing):
//   [SCANCODE<n>]
//   001REMARK:<display text>          any language but German
//   049REMARK:<display text>          the German user interface
//   MAKECODE:<hex>,<hex>,...          make bytes
//   BREAKCODE:<hex>,<hex>,...         break bytes
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tav::element {

class NonStandardScancodeFile {
public:
    // The fixed file name, directly in the setup folder.
    static constexpr const char* FileName = "NonStandardScancodes.cfg";
    static constexpr const char* SectionPrefix = "SCANCODE";
    static constexpr const char* GermanDisplayKey = "049REMARK";
    static constexpr const char* OtherDisplayKey = "001REMARK";
    static constexpr const char* MakeCodeKey = "MAKECODE";
    static constexpr const char* BreakCodeKey = "BREAKCODE";
    // At most this many items of one code list are taken; one more makes the entry unusable.
    static constexpr int MaxCodeItems = 101;

    // One entry as the file holds it: the first comma item of its display text and the raw
    // values of its two code lists ("" when the key is missing).
    struct Entry {
        QString strDisplayText;
        QString strMakeCode;
        QString strBreakCode;
    };

    // The file's path in `setupFolder` (with or without a trailing separator): the file of that
    // exact name, else one whose name differs only in letter case, else the exact name.
    static QString PathIn(const QString& setupFolder);

    // "049REMARK" when `language` is "GERMAN" in upper case, else "001REMARK".
    static QString DisplayKey(const QString& language);

    // The entries SCANCODE1, SCANCODE2, ... in file order, up to (not including) the first one
    // whose section or display text is missing. A missing or unreadable file gives an empty list.
    static QList<Entry> ReadEntries(const QString& path, const QString& language);

    // One code list as values, from the first item up to the first empty one, each converted by
    // ConvertHex. nullopt when the list has more than MaxCodeItems items or a value does not fit
    // a signed 32-bit number; the caller then inserts nothing.
    static std::optional<std::vector<std::int32_t>> CodeValues(const QString& rawList);

    // An unsigned hexadecimal number of up to eight digits, optionally prefixed "&H" in any case;
    // of a longer text only the last eight characters count. 0 for anything that is not
    // hexadecimal. The result lies in 0 to 0xFFFFFFFF.
    static std::uint64_t ConvertHex(const QString& H);
};

} // namespace tav::element
