/*
 * Locates the scancode list file in a setup folder, reads its numbered sections into entries and
 * turns their code lists into numbers. ReadEntries keeps the make and break codes as raw text, so
 * a malformed list does not stop the file from loading. Conversion happens later, when a caller
 * passes one of those lists to CodeValues, which runs each item through ConvertHex.
 */
#include "dialogs/nonstandardscancodefile.h"

#include "common/inireader.h"
#include "platform/paths.h"

#include <QFile>

namespace tav::element {

namespace {

QString withoutTrailingSeparator(QString folder) {
    // Stops at one character, so a bare "/" is kept.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

QString NonStandardScancodeFile::PathIn(const QString& setupFolder) {
    const QString folder = withoutTrailingSeparator(setupFolder);
    const QString exact = folder + u'/' + QLatin1String(FileName);
    if (QFile::exists(exact))
        return exact;
    // A folder search is the second attempt. If it finds nothing either, the exact path is
    // returned, so the result may name a file that does not exist.
    if (const auto found =
            paths::findInFolder(folder.toStdString(), FileName, paths::EntryKind::Files))
        return QString::fromStdString(found->string());
    return exact;
}

QString NonStandardScancodeFile::DisplayKey(const QString& language) {
    // The comparison ignores case, and an empty or unknown language gets OtherDisplayKey.
    return QLatin1String(language.toUpper() == u"GERMAN" ? GermanDisplayKey : OtherDisplayKey);
}

QList<NonStandardScancodeFile::Entry>
NonStandardScancodeFile::ReadEntries(const QString& path, const QString& language) {
    QList<Entry> entries;
    const QString displayKey = DisplayKey(language);
    common::clsIniReader reader;
    reader.setSeparator(QStringLiteral(":"));
    // The numbering has no gaps: the first entry without a display text ends the list, so the
    // loop is bounded by the file's sections.
    for (int n = 1;; ++n) {
        const QString section = QLatin1String(SectionPrefix) + QString::number(n);
        QString value;
        if (reader.ReadKey(path, section, displayKey, value, 0) !=
            common::clsIniReader::ReadKeyFound)
            break;
        Entry entry;
        entry.strDisplayText = reader.ParseCommaSeparatedValues(1, value);
        // A missing code key reads as an empty list.
        if (reader.ReadKey(path, section, QLatin1String(MakeCodeKey), entry.strMakeCode, 0) !=
            common::clsIniReader::ReadKeyFound)
            entry.strMakeCode.clear();
        if (reader.ReadKey(path, section, QLatin1String(BreakCodeKey), entry.strBreakCode, 0) !=
            common::clsIniReader::ReadKeyFound)
            entry.strBreakCode.clear();
        entries.append(entry);
    }
    return entries;
}

// An empty vector means no codes, while nullopt means the list cannot be stored: too many items or
// a value above the signed 32-bit maximum.
std::optional<std::vector<std::int32_t>>
NonStandardScancodeFile::CodeValues(const QString& rawList) {
    std::vector<std::int32_t> values;
    const common::clsIniReader reader;
    // Item MaxCodeItems + 1 is still looked at: a list that has it does not fit the code array.
    for (int i = 1; i <= MaxCodeItems + 1; ++i) {
        const QString item =
            reader.ParseCommaSeparatedValues(static_cast<std::int16_t>(i), rawList);
        // The first empty item ends the list; items after it are not read.
        if (item.isEmpty())
            break;
        if (i > MaxCodeItems)
            return std::nullopt;
        const std::uint64_t value = ConvertHex(item);
        if (value > 0x7FFFFFFFu)
            return std::nullopt;
        values.push_back(static_cast<std::int32_t>(value));
    }
    return values;
}

std::uint64_t NonStandardScancodeFile::ConvertHex(const QString& H) {
    QString digits = H;
    if (digits.left(2).toUpper() == u"&H")
        digits.remove(0, 2);
    // Pads or cuts to exactly eight digits: "&H1F" becomes "0000001F" and yields 31, while longer
    // input keeps its last eight digits. The result therefore fits in 32 bits.
    digits = (QStringLiteral("0000000") + digits).right(8);
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        // One bad character makes the whole item 0, which callers cannot tell from a real code 0.
        if (!isHexDigit(c))
            return 0;
        value = value * 16 + static_cast<std::uint64_t>(QString(c).toUInt(nullptr, 16));
    }
    return value;
}

} // namespace tav::element
