/*
 * Reads and writes the colon separated keys of hardware description files and turns their comma
 * separated values into names, numbers and status codes. A getter fetches the raw value through
 * readRaw, which folds the failure cases into nullopt, then picks an item by name or position and
 * converts it, so absent data ends as an empty text or a number code. File names taken from the
 * data pass through plainFileName first. IsValidHWCFile chains these getters and stops at the
 * first failed test. The setters write through clsIniReader, which must be given the separator
 * before the write.
 */
#include "model/clshwcfileparser.h"

#include "common/inireader.h"
#include "inifilecache.h"
#include "model/clstargetsystem.h"
#include "platform/folders.h"
#include "platform/paths.h"

#include <QFile>

#include <optional>
#include <vector>

namespace tav::model {
namespace {

using common::clsIniReader;

// Layout of the hardware description files and of the hardware library folders.
constexpr char kSeparator[] = ":";
// These paths are relative and end in a slash; libraryFolder puts the common application data
// folder in front of them.
constexpr char kTvdFolder[] = "Tavora/Hardware/Tvd/";
constexpr char kBitmapFolder[] = "Tavora/Hardware/Bitmap/";
constexpr char kPreviewFolder[] = "Tavora/Hardware/Preview/";
constexpr char kLegendStripsFolder[] = "Tavora/Hardware/LegendStrips/";

constexpr char kDescription[] = "DESCRIPTION";
constexpr char kPanel[] = "PANEL";
constexpr char kZukWin[] = "ZUKWIN";
constexpr char kPanelKeys[] = "PANELKEYS";
constexpr char kExtUnits[] = "EXTUNITS";
constexpr char kExtOptions[] = "EXTOPTIONS";

constexpr char kLongName[] = "LONGNAME";
constexpr char kRevision[] = "REVISION";
constexpr char kDateTime[] = "DATETIME";
constexpr char kRemarkEnglish[] = "001REMARK";
constexpr char kRemarkGerman[] = "049REMARK";
constexpr char kPicture[] = "PICTURE";
// Looked up in two sections: Get_Bitmap reads it from PANEL as a file name, Get_ClassID reads it
// from DESCRIPTION.
constexpr char kBitmap[] = "BITMAP";
constexpr char kLegendStrips[] = "LEGENDSTRIPS";
constexpr char kBmpSize[] = "BMPSIZE";
constexpr char kResolution[] = "RESOLUTION";
constexpr char kFurtherPanelAllowed[] = "FurtherPanelAllowed";
constexpr char kLedShiftRegister[] = "LEDSHIFTREGISTER";
constexpr char kKeyShiftRegister[] = "KEYSHIFTREGISTER";
constexpr char kHardwareLibrary[] = "HARDWARELIBRARY";
constexpr char kSupportedDevices[] = "SUPPORTEDDEVICES";
constexpr char kConnectorKey[] = "EXTCONNECTOR"; // + one digit
constexpr char kKeyKey[] = "KEY";                // + three digits

// Upper bound of the loops over comma items, so that they end even when no empty item turns up. It
// must stay within 16 bits, because item() narrows its index to that size.
constexpr int kMaxItems = 255;
// Each shift register holds 8 keys or LEDs.
constexpr std::int64_t kBitsPerRegister = 8;

// The platform functions take and return paths as byte strings in the file system's encoding,
// while this class works with QString. This function and toLocalPath are the two crossings, and a
// path must use the matching one or names outside ASCII may change.
QString fromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toLocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString libraryFolder(const char* below) {
    // The two parts are joined as they stand, so the slash between them has to come from the root.
    // Without a root the result is empty instead of a path relative to the working directory.
    const std::string root = folders::specialFolder(folders::CSIDL_COMMON_APPDATA);
    return root.empty() ? QString() : fromLocalPath(root) + QLatin1String(below);
}

// The key's first value in the section; nullopt when the file, section or key is missing or
// the value is empty.
std::optional<QString> readRaw(const QString& file, const char* section, const QString& key) {
    QString raw;
    // ReadKey takes the separator as a single character, whereas the setters hand the same
    // constant to clsIniReader as a string. Any result other than ReadKeyFound is treated alike,
    // so callers can't tell a missing file from a missing key.
    if (detail::ReadKey(file, QLatin1String(section), key, kSeparator[0], raw) !=
        clsIniReader::ReadKeyFound) {
        return std::nullopt;
    }
    return raw;
}

std::optional<QString> readRaw(const QString& file, const char* section, const char* key) {
    return readRaw(file, section, QLatin1String(key));
}

// Items are numbered from 1. The loops in this file take an empty result as the end of the list,
// so they don't see items that follow an empty one; a direct call for a fixed number is not
// affected.
QString item(const QString& raw, int n) {
    return clsIniReader().ParseCommaSeparatedValues(static_cast<std::int16_t>(n), raw);
}

// The named item NAME=value among the comma items: the text after the item's first
// length(NAME) + 1 characters of the last item that contains NAME=; "" when none does.
QString namedItem(const QString& raw, const char* name) {
    // Only the comparison is done in upper case; the result is cut from the text as read, so its
    // case survives. With the name VERSION the marker has 8 characters, and "Version=1.0b" gives
    // "1.0b".
    const QString marker = QString::fromLatin1(name).toUpper() + QLatin1Char('=');
    QString result;
    for (int k = 1; k <= kMaxItems; ++k) {
        const QString text = item(raw, k);
        if (text.isEmpty()) {
            break;
        }
        if (text.toUpper().contains(marker)) {
            result = text.mid(marker.size());
        }
    }
    return result;
}

// Item NAME, else value n of the same value.
QString namedItemOrValue(const std::optional<QString>& raw, const char* name, int n) {
    if (!raw) {
        return {};
    }
    // Serves both ways of writing a value. Asked for ORDERNUMBER or item 2, "Panel
    // A,ORDERNUMBER=X7" gives X7 by name and "Panel A,X7" gives X7 by position. A named item with
    // nothing after the equals sign counts as absent and also falls back to the position.
    const QString named = namedItem(*raw, name);
    return named.isEmpty() ? item(*raw, n) : named;
}

// The number of comma items up to the first empty one, as clsIniReader::CountArgumentsOfKey
// counts them; -1 for a value that was not found.
std::int32_t argumentCount(const std::optional<QString>& raw) {
    if (!raw) {
        return -1;
    }
    std::int32_t count = 0;
    while (count < kMaxItems && !item(*raw, count + 1).isEmpty()) {
        ++count;
    }
    return count;
}

QString stripOuterQuotes(QString text) {
    // Removes all quotes at both ends, not just one pair, and leaves quotes inside the text alone.
    // A text made of quotes only becomes empty, which IsValidHWCFile then reports as a missing
    // remark.
    while (text.startsWith(QLatin1Char('"'))) {
        text.remove(0, 1);
    }
    while (text.endsWith(QLatin1Char('"'))) {
        text.chop(1);
    }
    return text;
}

// A file name read from the file, reduced to a plain name of a library folder.
QString plainFileName(const QString& fromData) {
    // A name that safeName refuses comes back empty, exactly like a name that is not in the file,
    // so callers need just one test for both.
    const auto safe = paths::safeName(toLocalPath(fromData));
    return safe ? fromLocalPath(*safe) : QString();
}

// The same key names are used in EXTUNITS and in EXTOPTIONS, for example EXTCONNECTOR1; the
// section decides which of the two is meant.
QString connectorKey(std::int32_t n) {
    return QLatin1String(kConnectorKey) + QString::number(n);
}

std::int32_t countConnectors(const QString& file, const char* section) {
    // Held until the function returns, so that the repeated lookups below share one reading of the
    // file. It has to be created before the first of them.
    const detail::ReadScope scope;
    std::int32_t n = 0;
    // Counts from 1 up to the first key that is missing or empty. With EXTCONNECTOR1,
    // EXTCONNECTOR2 and EXTCONNECTOR4 in the section the result is 2.
    while (readRaw(file, section, connectorKey(n + 1))) {
        ++n;
    }
    return n;
}

// 8 x the whole value as a number; nullopt when it is absent, not a number or too large.
std::optional<std::int32_t> registerCapacity(const QString& file, const char* key) {
    const auto raw = readRaw(file, kZukWin, key);
    if (!raw) {
        return std::nullopt;
    }
    const auto registers = ParseDataNumber(*raw);
    if (!registers) {
        return std::nullopt;
    }
    // The factor is a 64 bit number, so the product is formed in 64 bits and can be compared with
    // the 32 bit limits before it is narrowed. A count of 3 gives 24; a count of 300000000 would
    // give 2400000000, which is above 2147483647 and yields nullopt.
    const std::int64_t capacity = kBitsPerRegister * *registers;
    if (capacity > INT32_MAX || capacity < INT32_MIN) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(capacity);
}

std::optional<std::pair<std::int32_t, std::int32_t>> numberPair(const QString& raw) {
    // Both numbers must be readable or there is no pair at all. This lets the callers leave their
    // output parameters untouched on failure instead of setting one of them.
    const auto x = ParseDataNumber(item(raw, 1));
    const auto y = ParseDataNumber(item(raw, 2));
    if (!x || !y) {
        return std::nullopt;
    }
    return std::make_pair(*x, *y);
}

// Item TEXT, else the whole value, without outer quotes.
QString remark(const QString& file, const char* key) {
    const auto raw = readRaw(file, kDescription, key);
    if (!raw) {
        return {};
    }
    // Without a TEXT item the whole value is the remark, not its first item, so a plain remark
    // such as "Small panel, grey" keeps the part after the comma.
    const QString text = namedItem(*raw, "TEXT");
    return stripOuterQuotes(text.isEmpty() ? *raw : text);
}

// --- The pattern test ------------------------------------------------------------------------

struct PatternToken {
    // AnyChar, Digit, CharList and Literal use up exactly one character and are decided by
    // matches(). AnyText may use up any number and Nothing uses up none, so MatchesPattern has to
    // treat these two itself.
    enum class Kind { AnyText, AnyChar, Digit, CharList, Nothing, Literal };
    Kind kind = Kind::Literal;
    QChar literal;
    // Has a meaning for CharList only, where it turns the list into the characters that must not
    // occur.
    bool negated = false;
    // Both ends belong to the range. A single character is stored as a range from itself to
    // itself, which lets matches() test ranges alone.
    std::vector<std::pair<QChar, QChar>> ranges;

    bool matches(QChar c) const {
        switch (kind) {
        case Kind::AnyChar:
            return true;
        case Kind::Digit:
            // Accepts the ASCII digits only; QChar::isDigit would also accept digits of other
            // scripts.
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Kind::Literal:
            return c == literal;
        case Kind::CharList: {
            bool inList = false;
            for (const auto& [low, high] : ranges) {
                inList = inList || (c >= low && c <= high);
            }
            // A list without ranges contains nothing, so "[!]" matches any one character: inList
            // stays false while negated is true.
            return inList != negated;
        }
        case Kind::AnyText:
        case Kind::Nothing:
            break;
        }
        return false;
    }
};

// Translates the whole pattern before any text is compared, so a malformed pattern throws
// InvalidPatternError whatever the text is. Characters without a special meaning become literals,
// including a "]" that no "[" precedes.
std::vector<PatternToken> compilePattern(const QString& pattern) {
    std::vector<PatternToken> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        PatternToken token;
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            token.kind = PatternToken::Kind::AnyText;
        } else if (c == QLatin1Char('?')) {
            token.kind = PatternToken::Kind::AnyChar;
        } else if (c == QLatin1Char('#')) {
            token.kind = PatternToken::Kind::Digit;
        } else if (c == QLatin1Char('[')) {
            // The list ends at the first "]" after the bracket, so a list can't contain "]"
            // itself. Inside a list the signs *, ? and # have no special meaning and stand for
            // themselves.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                throw InvalidPatternError("Invalid pattern string: \"[\" without \"]\" in \"" +
                                          pattern.toStdString() + "\"");
            }
            QString list = pattern.mid(i + 1, close - i - 1);
            // Moves on to the closing bracket; the loop's own increment then steps past it. This
            // must also happen before the continue for the empty list, or the "]" would be read
            // again as a literal.
            i = close;
            if (list.isEmpty()) {
                // "[]" stands for the empty text.
                token.kind = PatternToken::Kind::Nothing;
                tokens.push_back(token);
                continue;
            }
            token.kind = PatternToken::Kind::CharList;
            // The mark is removed before the ranges are read, otherwise it would become a member
            // of the list. An exclamation mark further back is an ordinary character.
            if (list.startsWith(QLatin1Char('!'))) {
                token.negated = true;
                list.remove(0, 1);
            }
            for (qsizetype k = 0; k < list.size(); ++k) {
                // A dash forms a range only with a character on each side. "0-9a" gives the range
                // 0 to 9 and then the single a, whereas in "a-" and "-a" the dash is an ordinary
                // member.
                const bool range = k + 2 < list.size() && list[k + 1] == QLatin1Char('-');
                if (!range) {
                    token.ranges.emplace_back(list[k], list[k]);
                    continue;
                }
                if (list[k + 2] < list[k]) {
                    throw InvalidPatternError("Invalid pattern string: descending range in \"" +
                                              pattern.toStdString() + "\"");
                }
                token.ranges.emplace_back(list[k], list[k + 2]);
                // Skips the dash and the upper end; the loop's increment skips the lower end.
                k += 2;
            }
        } else {
            token.literal = c;
        }
        tokens.push_back(token);
    }
    return tokens;
}

} // namespace

bool clsHWCFileParser::MatchesPattern(const QString& strText, const QString& strPattern) {
    // Follows all possible matches at once instead of backtracking. For "AB12" and "A*##" the
    // reachable lengths go from 0 to 1 after the A, to 1 through 4 after the star, to 3 and 4
    // after the first digit and to 4 after the second. Length 4 is the whole text, so it matches.
    const std::vector<PatternToken> tokens = compilePattern(strPattern);
    // reach[j]: the first j characters of the text can be matched by the tokens so far.
    const auto n = static_cast<std::size_t>(strText.size());
    std::vector<char> reach(n + 1, 0);
    // Before any token just the empty start of the text is matched. An empty pattern leaves it so
    // and therefore matches the empty text only.
    reach[0] = 1;
    for (const PatternToken& token : tokens) {
        std::vector<char> next(n + 1, 0);
        for (std::size_t j = 0; j <= n; ++j) {
            if (!reach[j]) {
                continue;
            }
            switch (token.kind) {
            case PatternToken::Kind::AnyText:
                // The star may take nothing, so the loop starts at j itself and every longer
                // length becomes reachable as well.
                for (std::size_t k = j; k <= n; ++k) {
                    next[k] = 1;
                }
                break;
            case PatternToken::Kind::Nothing:
                next[j] = 1;
                break;
            default:
                if (j < n && token.matches(strText[static_cast<qsizetype>(j)])) {
                    next[j + 1] = 1;
                }
                break;
            }
        }
        // The new set replaces the old one completely, because a length reached earlier counts no
        // further unless this token reached it too.
        reach.swap(next);
    }
    // The pattern has to cover the text to its end; a match of just the beginning is not enough.
    return reach[n] != 0;
}

QString clsHWCFileParser::HardwareLibraryFolder() {
    return libraryFolder(kTvdFolder);
}

QString clsHWCFileParser::BitmapFolder() {
    return libraryFolder(kBitmapFolder);
}

QString clsHWCFileParser::PreviewFolder() {
    return libraryFolder(kPreviewFolder);
}

QString clsHWCFileParser::LegendStripsFolder() {
    return libraryFolder(kLegendStripsFolder);
}

bool clsHWCFileParser::IsTVDCV4(const QString& strTVDFileName) const {
    // Covers both tests below, the one for the EXTUNITS section and the one for the CORVEX
    // keyword, and both must hold.
    const detail::ReadScope scope;
    return IsSectionAvailable(strTVDFileName, QLatin1String(kExtUnits)) ==
               clsIniReader::SectionPresent &&
           Get_Hardwarelibrary_IsSupported(strTVDFileName, QStringLiteral("CORVEX"));
}

bool clsHWCFileParser::IsFurtherPanelAllowed(const QString& strTVDFileName) const {
    const auto raw = readRaw(strTVDFileName, kPanel, kFurtherPanelAllowed);
    // Permission is the default: a missing file, section or key allows further panels, and so does
    // any value other than exactly "0".
    return !(raw && *raw == QLatin1String("0"));
}

std::int32_t clsHWCFileParser::IsValidHWCFile(const QString& strHWCFileName) const {
    // One reading of the file (and of the target system file) serves every test.
    const detail::ReadScope scope;
    // The order of the tests decides which code is returned for a file with several defects, so
    // moving a test changes results. An exception from any step ends as ReadFailure and does not
    // reach the caller.
    try {
        if (Get_Ordernumber(strHWCFileName).isEmpty()) {
            return NoOrdernumber;
        }
        if (Get_001Remark(strHWCFileName).isEmpty() || Get_049Remark(strHWCFileName).isEmpty()) {
            return NoRemark;
        }
        if (Get_Revision(strHWCFileName).isEmpty()) {
            return NoRevision;
        }
        if (!readRaw(strHWCFileName, kZukWin, kLedShiftRegister)) {
            return NoLEDShiftRegister;
        }
        if (!readRaw(strHWCFileName, kZukWin, kKeyShiftRegister)) {
            return NoKeyShiftRegister;
        }
        if (!readRaw(strHWCFileName, kZukWin, kHardwareLibrary)) {
            return NoHardwareLibrary;
        }
        // Get_Bitmap is also empty when the key has a value that is not accepted as a plain file
        // name, so NoBitmap covers that case too.
        if (Get_Bitmap(strHWCFileName).isEmpty()) {
            return NoBitmap;
        }
        if (!readRaw(strHWCFileName, kPanel, kBmpSize)) {
            return NoBitmapSize;
        }
        if (!readRaw(strHWCFileName, kPanel, kResolution)) {
            return NoResolution;
        }
        // The whole value counts here, not its NKEYREGISTER item.
        const auto capacity = registerCapacity(strHWCFileName, kKeyShiftRegister);
        // The key is known to exist at this point, so nullopt means that its value is not a number
        // or that 8 times the number doesn't fit.
        if (!capacity) {
            return ReadFailure;
        }
        std::int32_t keys = 0;
        // Looks for KEY001, KEY002 and so on, padded with zeros to three digits, and stops at the
        // first gap. Keys behind a gap are not counted.
        while (readRaw(strHWCFileName, kPanelKeys,
                       QLatin1String(kKeyKey) +
                           QStringLiteral("%1").arg(keys + 1, 3, 10, QLatin1Char('0')))) {
            ++keys;
        }
        // With 3 registers the capacity is 24: 24 consecutive keys pass, a 25th gives TooManyKeys.
        if (keys > *capacity) {
            return TooManyKeys;
        }
        // An extension unit must have EXTENSIONUNIT as its single keyword; a second item in the
        // list is enough to reject the file.
        if (Get_Hardwarelibrary_IsSupported(strHWCFileName, QStringLiteral("EXTENSIONUNIT")) &&
            argumentCount(readRaw(strHWCFileName, kZukWin, kHardwareLibrary)) > 1) {
            return ExtensionUnitWithSeveralKeywords;
        }
        if (Get_Hardwarelibrary_IsSupported(strHWCFileName, QStringLiteral("TOLEX"))) {
            // Compared with case: the file must be named exactly as the target system names it.
            const QString name =
                fromLocalPath(std::string(paths::lastComponent(toLocalPath(strHWCFileName))));
            const clsTargetSystem targetSystem;
            const QString tolex = QLatin1String(TolexTargetSystem);
            const std::int32_t devices = targetSystem.CountDevices(tolex);
            bool builtIn = false;
            // Devices are numbered from 1. The search ends at the first device whose fixed panel
            // file has this name.
            for (std::int32_t i = 1; i <= devices && !builtIn; ++i) {
                builtIn = targetSystem.DeviceFixedPanelHWCFile(
                              tolex, targetSystem.DeviceID(tolex, i)) == name;
            }
            if (!builtIn) {
                return NotABuiltInDisplay;
            }
        }
        return ValidFile;
    } catch (...) {
        return ReadFailure;
    }
}

bool clsHWCFileParser::Get_Hardwarelibrary_IsSupported(const QString& strHWCFileName,
                                                       const QString& strKeyWord) const {
    const auto raw = readRaw(strHWCFileName, kZukWin, kHardwareLibrary);
    if (!raw) {
        return false;
    }
    // Keywords are compared as whole items, without regard to case or surrounding blanks, so a
    // keyword that merely contains the wanted one does not count.
    const QString wanted = strKeyWord.trimmed().toUpper();
    for (int k = 1; k <= kMaxItems; ++k) {
        const QString keyword = item(*raw, k);
        if (keyword.isEmpty()) {
            break;
        }
        if (keyword.trimmed().toUpper() == wanted) {
            return true;
        }
    }
    return false;
}

bool clsHWCFileParser::Get_MainPanel_IsSupported(const QString& strHWCFileName,
                                                 const QString& strMainPanelHWCFileName) const {
    const detail::ReadScope scope;
    // Order number and patterns are both brought to upper case because MatchesPattern itself
    // compares with case.
    const QString orderNumber = Get_Ordernumber(strMainPanelHWCFileName).trimmed().toUpper();
    const auto raw = readRaw(strHWCFileName, kZukWin, kSupportedDevices);
    if (!raw) {
        return false;
    }
    for (int k = 1; k <= kMaxItems; ++k) {
        const QString pattern = item(*raw, k);
        if (pattern.isEmpty()) {
            break;
        }
        // One matching pattern is enough, and later ones are then not looked at. A malformed
        // pattern met before that throws InvalidPatternError out of this method.
        if (MatchesPattern(orderNumber, pattern.trimmed().toUpper())) {
            return true;
        }
    }
    return false;
}

QString clsHWCFileParser::Get_LEDShiftRegister(const QString& strHWCFileName) const {
    return namedItemOrValue(readRaw(strHWCFileName, kZukWin, kLedShiftRegister), "NLEDREGISTER", 1);
}

std::int32_t clsHWCFileParser::IsSectionAvailable(const QString& strHWCFileName,
                                                  const QString& strSection) const {
    return detail::IsSectionAvailable(strHWCFileName, strSection);
}

std::int32_t clsHWCFileParser::AddHeaderInformation(const QString& strHWCFileName,
                                                    const QString& strLine1,
                                                    const QString& strLine2,
                                                    const QString& strLine3,
                                                    const QString& strLine4) const {
    clsIniReader reader;
    // Must match the separator that readRaw uses, as in the setters below.
    reader.setSeparator(QLatin1String(kSeparator));
    return reader.AddCommentHeader(strHWCFileName, strLine1, strLine2, strLine3, strLine4);
}

std::int32_t clsHWCFileParser::Get_BitmapWidth(const QString& strHWCFileName) const {
    const auto raw = readRaw(strHWCFileName, kPanel, kBmpSize);
    // Width is item 1 and height item 2 of the same value; 0 stands for a missing value as well as
    // for one that is not a number.
    return raw ? ParseDataNumber(item(*raw, 1)).value_or(0) : 0;
}

std::int32_t clsHWCFileParser::Get_BitmapHeight(const QString& strHWCFileName) const {
    const auto raw = readRaw(strHWCFileName, kPanel, kBmpSize);
    return raw ? ParseDataNumber(item(*raw, 2)).value_or(0) : 0;
}

std::int32_t clsHWCFileParser::Get_ExtOptOffset(const QString& strHWCFileName,
                                                std::int32_t lngExtOptNumber, std::int32_t& X,
                                                std::int32_t& Y) const {
    // Codes: 3 for a connector number outside 1 to 4, 1 for a missing key, 2 when the first two
    // items are not both numbers, 0 for success. X and Y are written only with 0.
    if (lngExtOptNumber < 1 || lngExtOptNumber > 4) {
        return 3;
    }
    const auto raw = readRaw(strHWCFileName, kExtOptions, connectorKey(lngExtOptNumber));
    if (!raw) {
        return 1;
    }
    const auto offset = numberPair(*raw);
    if (!offset) {
        return 2;
    }
    X = offset->first;
    Y = offset->second;
    return 0;
}

std::int32_t clsHWCFileParser::Get_Resolution(const QString& strHWCFileName, std::int32_t& X,
                                              std::int32_t& Y) const {
    // Uses the codes 0, 1 and 2 in the same sense as Get_ExtOptOffset and likewise leaves X and Y
    // unchanged on failure.
    const auto raw = readRaw(strHWCFileName, kPanel, kResolution);
    if (!raw) {
        return 1;
    }
    const auto resolution = numberPair(*raw);
    if (!resolution) {
        return 2;
    }
    X = resolution->first;
    Y = resolution->second;
    return 0;
}

QString clsHWCFileParser::Get_Bitmap(const QString& strHWCFileName) const {
    const auto raw = readRaw(strHWCFileName, kPanel, kBitmap);
    return raw ? plainFileName(item(*raw, 1)) : QString();
}

QString clsHWCFileParser::Get_ClassID(const QString& strHWCFileName) const {
    return namedItemOrValue(readRaw(strHWCFileName, kDescription, kBitmap), "NAME", 1);
}

QString clsHWCFileParser::Get_049Remark(const QString& strHWCFileName) const {
    return remark(strHWCFileName, kRemarkGerman);
}

QString clsHWCFileParser::Get_001Remark(const QString& strHWCFileName) const {
    return remark(strHWCFileName, kRemarkEnglish);
}

QString clsHWCFileParser::Get_PreviewPicture(const QString& strHWCFileName) const {
    return plainFileName(
        namedItemOrValue(readRaw(strHWCFileName, kDescription, kPicture), "FILE", 1));
}

QString clsHWCFileParser::Get_LegendStrips(const QString& strHWCFileName) const {
    const auto raw = readRaw(strHWCFileName, kDescription, kLegendStrips);
    // Here the whole value is the file name, so a comma in it does not cut it short, unlike in
    // Get_Bitmap.
    return raw ? plainFileName(*raw) : QString();
}

QString clsHWCFileParser::Get_KeyShiftRegister(const QString& strHWCFileName) const {
    return namedItemOrValue(readRaw(strHWCFileName, kZukWin, kKeyShiftRegister), "NKEYREGISTER", 1);
}

std::int32_t clsHWCFileParser::Set_LongNameAndOrdernumber(const QString& strHWCFileName,
                                                          const QString& strLongName,
                                                          const QString& strOrdernumber) const {
    // The quotes let the order number hold commas; the reader drops them again.
    QString value = strLongName;
    // For "Panel A" and "X,7" the value is Panel A,ORDERNUMBER="X,7", which Get_Longname reads by
    // position and Get_Ordernumber by name. Without an order number the value is the long name
    // alone.
    if (!strOrdernumber.isEmpty()) {
        value += QStringLiteral(",ORDERNUMBER=\"") + strOrdernumber + QLatin1Char('"');
    }
    clsIniReader reader;
    reader.setSeparator(QLatin1String(kSeparator));
    return reader.WriteKey(strHWCFileName, QLatin1String(kDescription), QLatin1String(kLongName),
                           value);
}

std::int32_t clsHWCFileParser::Set_DateTime(const QString& strHWCFileName,
                                            const QString& strDateTime) const {
    clsIniReader reader;
    reader.setSeparator(QLatin1String(kSeparator));
    return reader.WriteKey(strHWCFileName, QLatin1String(kDescription), QLatin1String(kDateTime),
                           strDateTime);
}

std::int32_t clsHWCFileParser::Set_Revision(const QString& strHWCFileName,
                                            std::int32_t lngMajorVersion,
                                            std::int32_t lngMinorVersion) const {
    clsIniReader reader;
    reader.setSeparator(QLatin1String(kSeparator));
    // Writes for example "2.5" without a VERSION item; Get_Revision then finds it as the first
    // item.
    return reader.WriteKey(strHWCFileName, QLatin1String(kDescription), QLatin1String(kRevision),
                           QString::number(lngMajorVersion) + QLatin1Char('.') +
                               QString::number(lngMinorVersion));
}

QString clsHWCFileParser::Get_Revision(const QString& strHWCFileName) const {
    return namedItemOrValue(readRaw(strHWCFileName, kDescription, kRevision), "VERSION", 1);
}

std::int32_t
clsHWCFileParser::Get_ExtensionConnectorOffset(const QString& strHWCFileName,
                                               std::int32_t lngExtensionConnectorNumber) const {
    if (lngExtensionConnectorNumber < 1 || lngExtensionConnectorNumber > 4) {
        return -1;
    }
    const auto raw = readRaw(strHWCFileName, kExtUnits, connectorKey(lngExtensionConnectorNumber));
    // The offset is the second item; the first one holds the side that Get_ExtensionConnectorType
    // reads. All failures, including a connector number outside 1 to 4, give -1.
    return raw ? ParseDataNumber(item(*raw, 2)).value_or(-1) : -1;
}

std::int32_t
clsHWCFileParser::Get_ExtensionConnectorType(const QString& strHWCFileName,
                                             std::int32_t lngExtensionConnectorNumber) const {
    if (lngExtensionConnectorNumber < 1 || lngExtensionConnectorNumber > 4) {
        return 5;
    }
    const auto raw = readRaw(strHWCFileName, kExtUnits, connectorKey(lngExtensionConnectorNumber));
    if (!raw) {
        return 6;
    }
    // Sides are numbered clockwise from the top, 1 to 4. The text "0" has the code 7 of its own,
    // any other text gives 0, and 5 and 6 report a bad connector number and a missing key.
    const QString side = item(*raw, 1).trimmed().toUpper();
    if (side == QLatin1String("TOP")) {
        return 1;
    }
    if (side == QLatin1String("RIGHT")) {
        return 2;
    }
    if (side == QLatin1String("BOTTOM")) {
        return 3;
    }
    if (side == QLatin1String("LEFT")) {
        return 4;
    }
    if (side == QLatin1String("0")) {
        return 7;
    }
    return 0;
}

QString clsHWCFileParser::Get_Longname(const QString& strHWCFileName) const {
    const auto raw = readRaw(strHWCFileName, kDescription, kLongName);
    return raw ? item(*raw, 1) : QString();
}

QString clsHWCFileParser::Get_Ordernumber(const QString& strHWCFileName) const {
    return namedItemOrValue(readRaw(strHWCFileName, kDescription, kLongName), "ORDERNUMBER", 2);
}

std::int32_t clsHWCFileParser::CountLEDsInHWCFile(const QString& strPath2HWCFile) const {
    // A register count of 2 gives 16 LEDs. This is the capacity the registers provide, not a count
    // of entries in the file; -1 means that it can't be determined.
    return registerCapacity(strPath2HWCFile, kLedShiftRegister).value_or(-1);
}

std::int32_t clsHWCFileParser::CountButtonsInHWCFile(const QString& strPath2HWCFile) const {
    return registerCapacity(strPath2HWCFile, kKeyShiftRegister).value_or(-1);
}

std::int32_t
clsHWCFileParser::CountExtensionConnectorsInHWCFile(const QString& strPath2HWCFile) const {
    return countConnectors(strPath2HWCFile, kExtUnits);
}

std::int32_t
clsHWCFileParser::CountExtensionOptionsInHWCFile(const QString& strPath2HWCFile) const {
    return countConnectors(strPath2HWCFile, kExtOptions);
}

} // namespace tav::model
