/*
 * Answers questions about target systems, each described by an INI-style .tsy file in a folder
 * under the common application data. A request passes from the system's name to a path in
 * TargetSystemFile, then to the raw text of one key, and readValue cuts a single item out of that
 * comma list. A missing file, section, key or item gives the same empty string, and the counting
 * and list loops rely on this to know where to stop. Lists handed back to callers are filled from
 * index 1, with element 0 as padding, and the returned count says how far they are valid. Methods
 * that read repeatedly open a detail::ReadScope before their first read.
 */
#include "model/clstargetsystem.h"

#include "common/inireader.h"
#include "inifilecache.h"
#include "platform/folders.h"
#include "platform/paths.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace tav::model {
namespace {

using common::clsIniReader;

// Layout of the target system files.
constexpr char kFolder[] = "Tavora/Targetsystems/";
// Appended when a path is built and matched without regard to case when the folder is listed.
constexpr char kExtension[] = ".tsy";
// Only the first character is used, as the mark between key and value.
constexpr char kSeparator[] = "=";

// These sections have fixed names. Sections for a single device or CPU board are named by its ID
// instead, so an ID serves directly as the section argument.
constexpr char kHeader[] = "HEADER";
constexpr char kConfig[] = "CONFIG";
constexpr char kDevices[] = "DEVICES";
constexpr char kCpuBoards[] = "CPUBOARDS";
constexpr char kLinkConnectors[] = "LINKCONNECTORS";
// Holds the numbered rules: item 1 of a rule is a connector type, item 2 the maximum for it.
constexpr char kMaxDevices[] = "LINKCONNECTORSMAXDEVICES";
constexpr char kHardwareLibrary[] = "HARDWARELIBRARY";
constexpr char kSpecialFunctions[] = "SPECIALFUNCTIONKEYS";
constexpr char kSpecialLeds[] = "SPECIALLEDS";

constexpr char kLinkConnectorKey[] = "LINKCONNECTOR"; // + one digit 1-4
constexpr char kDeviceIdKey[] = "DEVICEID";           // + three digits
constexpr char kCpuBoardIdKey[] = "CPUBOARDID";       // + three digits
constexpr char kRuleKey[] = "RULE";                   // + three digits

// A comma list has at most this many addressable items.
constexpr int kMaxItems = 255;

// Together with toLocalPath this is the border to the platform functions, which take paths as byte
// strings in the encoding Qt uses for file names. A path has to cross it in both directions, or
// names with non-ASCII letters would change.
QString fromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toLocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Numbered key: the stem and the number with at least three digits.
QString numberedKey(const char* stem, std::int32_t number) {
    // Zero-padded to three places but not cut: "RULE" gives "RULE007" for 7 and "RULE1234" for
    // 1234.
    return QLatin1String(stem) + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Connector keys carry the bare number, "LINKCONNECTOR1", so numberedKey, which would give
// "LINKCONNECTOR001", cannot be used for them.
QString connectorKey(std::int32_t number) {
    return QLatin1String(kLinkConnectorKey) + QString::number(number);
}

// Element `index` of a caller's list, growing the list as needed.
void setElement(QStringList& list, int index, const QString& text) {
    // An empty list asked for index 1 grows to two elements, the first one blank. The list is
    // never shortened, so entries from an earlier call can remain behind the new ones; callers
    // must go by the count and not by the list's size.
    while (list.size() <= index) {
        list.append(QString());
    }
    list[index] = text;
}

// Removes the whole run of quotes at either end, not just one matching pair, and leaves quotes
// inside the text alone. A text made only of quotes is emptied by the first loop.
QString stripOuterQuotes(QString text) {
    while (text.startsWith(QLatin1Char('"'))) {
        text.remove(0, 1);
    }
    while (text.endsWith(QLatin1Char('"'))) {
        text.chop(1);
    }
    return text;
}

// Narrower than QChar::isSpace: a no-break space or a line end is not skipped and makes a number
// invalid.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

// Reads an optional sign, digits and an optional fraction with a point, whatever the locale, and
// rounds to a 32-bit integer. Exponents, hexadecimal and a decimal comma give nullopt, as does an
// empty text, so callers can use value_or for missing and malformed values alike.
std::optional<std::int32_t> ParseDataNumber(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    // Takes one sign at most; in "+-5" the second sign is no digit and the text is refused below.
    if (begin < end && (text[begin] == QLatin1Char('+') || text[begin] == QLatin1Char('-'))) {
        negative = text[begin] == QLatin1Char('-');
        ++begin;
    }
    // Whole part and fraction as decimal digits; at least one digit somewhere.
    double whole = 0;
    // Counts the digits of both parts together, so ".5" and "7." are accepted while "." and "-"
    // are not.
    qsizetype digits = 0;
    qsizetype i = begin;
    // isDigit is also true for digits of other scripts; the limit of 128 keeps to ASCII, where
    // subtracting '0' gives the digit's value.
    for (; i < end && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Stops a very long row of digits early. The limit is far beyond 32 bits, so nothing that
        // could pass the final range check is lost, and below it a double still holds whole
        // numbers exactly.
        if (whole > 1e12) {
            return std::nullopt;
        }
    }
    double fraction = 0;
    if (i < end && text[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < end && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
            // For "3.25" this adds 2 tenths and then 5 hundredths.
            fraction += scale * (text[i].unicode() - '0');
            scale /= 10;
        }
    }
    // i stops at the first character that does not fit, so anything left over, as in "12abc" or
    // "1.2.3", is refused.
    if (digits == 0 || i != end) {
        return std::nullopt;
    }
    // Halves go to the even neighbour, so that stored values round as they always have.
    double value = whole;
    // 2.5 stays 2 because 2 is even, 3.5 becomes 4, and 2.51 becomes 3.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        value += 1;
    }
    // The sign is applied after rounding, so negative numbers mirror positive ones: -2.5 gives -2
    // and -3.5 gives -4.
    if (negative) {
        value = -value;
    }
    // Must come before the cast, which is undefined for a double outside the target type.
    // -2147483648 passes, 2147483648 does not.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Empty when the common application data folder is unknown. No separator is put between the two
// parts, so the join relies on the root ending in one. The result ends in a slash, and file names
// can be appended directly.
QString clsTargetSystem::TargetSystemsFolder() {
    const std::string root = folders::specialFolder(folders::CSIDL_COMMON_APPDATA);
    if (root.empty()) {
        return {};
    }
    return fromLocalPath(root) + QLatin1String(kFolder);
}

// Returns an empty path when isBareName refuses the system's name or when there is no folder;
// readers take that as "nothing stored".
QString clsTargetSystem::TargetSystemFile(const QString& strTargetSystem) {
    const QString fileName = strTargetSystem + QLatin1String(kExtension);
    if (!paths::isBareName(toLocalPath(strTargetSystem))) {
        return {};
    }
    const QString folder = TargetSystemsFolder();
    if (folder.isEmpty()) {
        return {};
    }
    // An entry found in the folder supplies its own path. Otherwise the plain joined path is
    // returned, so a non-empty result does not prove that the file exists; the read that follows
    // finds that out.
    if (const auto found = paths::findInFolder(toLocalPath(folder), toLocalPath(fileName),
                                               paths::EntryKind::Files)) {
        return fromLocalPath(found->string());
    }
    return folder + fileName;
}

// The common way to a value: item n of the key's comma list, counted from 1. Callers cannot learn
// why a result is empty, and those that need a default or an error decide on it themselves.
QString clsTargetSystem::readValue(const QString& strTargetSystem, const QString& strSection,
                                   const QString& strKey, int n) const {
    const QString path = TargetSystemFile(strTargetSystem);
    if (path.isEmpty()) {
        return {};
    }
    QString raw;
    // raw is used only when the key was found; any other outcome of ReadKey counts as an empty
    // value.
    if (detail::ReadKey(path, strSection, strKey, kSeparator[0], raw) !=
        clsIniReader::ReadKeyFound) {
        return {};
    }
    // The narrowing is harmless for the callers here, which ask for items 1 to 255.
    return clsIniReader().ParseCommaSeparatedValues(static_cast<std::int16_t>(n), raw);
}

// --- Link connectors ------------------------------------------------------------------------

std::int32_t clsTargetSystem::linkConnectorInfo(const QString& strTargetSystem,
                                                const QString& strSection, std::int32_t lngNumber,
                                                QString& strConnectorType,
                                                std::int32_t& lngnInterfaces,
                                                QStringList& strList) const {
    // Shared by the three public lookups, which differ only in the section. Returns 0 when the
    // connector is defined, 1 when it has no type and 3 when the number is not 1 to 4. With 3 the
    // outputs are untouched; with 1 the type has been emptied but count and list keep their old
    // contents.
    const detail::ReadScope scope;
    if (lngNumber < 1 || lngNumber > 4) {
        return 3;
    }
    const QString key = connectorKey(lngNumber);
    strConnectorType = readValue(strTargetSystem, strSection, key, 1);
    if (strConnectorType.isEmpty()) {
        return 1;
    }
    std::int32_t count = 0;
    // Item 1 is the type, so interfaces start at item 2 and land at index 1. "T,A,B" gives the
    // type T, A at 1, B at 2, a blank at 3 and a count of 2.
    for (int k = 2; k <= kMaxItems; ++k) {
        const QString item = readValue(strTargetSystem, strSection, key, k);
        setElement(strList, k - 1, item);
        // The blank is stored before the loop ends, so it marks the end in the caller's list. An
        // empty item in the middle stops the loop too: from "T,A,,B" only A is counted.
        if (item.isEmpty()) {
            break;
        }
        ++count;
    }
    lngnInterfaces = count;
    return 0;
}

// Looks in the section common to the whole target system, the last resort of
// LinkConnectorInfo_Generic.
std::int32_t clsTargetSystem::LinkConnectorInfo_TargetSystem(const QString& strTargetSystem,
                                                             std::int32_t lngNumber,
                                                             QString& strConnectorType,
                                                             std::int32_t& lngnInterfaces,
                                                             QStringList& strLinkInterfaces) const {
    return linkConnectorInfo(strTargetSystem, QLatin1String(kLinkConnectors), lngNumber,
                             strConnectorType, lngnInterfaces, strLinkInterfaces);
}

// The device's ID is the section name, so only connectors defined for that device are seen.
std::int32_t clsTargetSystem::LinkConnectorInfo_Device(
    const QString& strTargetSystem, const QString& strDevice, std::int32_t lngNumber,
    QString& strConnectorType, std::int32_t& lngnInterfaces, QStringList& strLinkInterfaces) const {
    return linkConnectorInfo(strTargetSystem, strDevice, lngNumber, strConnectorType,
                             lngnInterfaces, strLinkInterfaces);
}

std::int32_t clsTargetSystem::LinkConnectorInfo_CPUBoard(
    const QString& strTargetSystem, const QString& strCPUBoard, std::int32_t lngNumber,
    QString& strConnectorType, std::int32_t& lngnInterfaces, QStringList& strLinkInterfaces) const {
    return linkConnectorInfo(strTargetSystem, strCPUBoard, lngNumber, strConnectorType,
                             lngnInterfaces, strLinkInterfaces);
}

// Tries the board, then the device, then the common section, and takes type and interfaces
// together from the first that defines the connector. keyAndGraphicChannel uses the same order but
// may mix sections.
std::int32_t
clsTargetSystem::LinkConnectorInfo_Generic(const QString& strTargetSystem, const QString& strDevice,
                                           const QString& strCPUBoard, std::int32_t lngNumber,
                                           QString& strConnectorType, std::int32_t& lngnInterfaces,
                                           QStringList& strLinkInterfaces) const {
    // Opened here so that it spans the reads of up to three lookups; the scopes inside those calls
    // nest within it.
    const detail::ReadScope scope;
    if (lngNumber < 1 || lngNumber > 4) {
        return 3;
    }
    // The board's definition is taken unchanged, even when the device defines the connector too.
    if (LinkConnectorInfo_CPUBoard(strTargetSystem, strCPUBoard, lngNumber, strConnectorType,
                                   lngnInterfaces, strLinkInterfaces) == 0) {
        return 0;
    }
    if (LinkConnectorInfo_Device(strTargetSystem, strDevice, lngNumber, strConnectorType,
                                 lngnInterfaces, strLinkInterfaces) == 0) {
        return 0;
    }
    // Being last, its code is the result: 1 here means that none of the three sections has the
    // connector.
    return LinkConnectorInfo_TargetSystem(strTargetSystem, lngNumber, strConnectorType,
                                          lngnInterfaces, strLinkInterfaces);
}

// Gives the highest connector number in use, not the number of definitions. If only LINKCONNECTOR3
// exists, the result is 3, so a caller looping from 1 can still meet undefined connectors.
std::int32_t clsTargetSystem::CountLinkConnectors(const QString& strTargetSystem,
                                                  const QString& strDeviceID,
                                                  const QString& strCPUBoardID) const {
    const detail::ReadScope scope;
    // Going down from 4 lets the first hit be the answer. A definition in any one of the three
    // sections is enough.
    for (std::int32_t n = 4; n >= 1; --n) {
        const QString key = connectorKey(n);
        if (!readValue(strTargetSystem, strCPUBoardID, key, 1).isEmpty() ||
            !readValue(strTargetSystem, strDeviceID, key, 1).isEmpty() ||
            !readValue(strTargetSystem, QLatin1String(kLinkConnectors), key, 1).isEmpty()) {
            return n;
        }
    }
    return 0;
}

// Returns 0 when the channel has a description and 1 when it has none. The channel is not
// range-checked, because the four public wrappers pass fixed numbers from 1 to 4.
std::int32_t clsTargetSystem::keyAndGraphicChannel(const QString& strTargetSystem, int channel,
                                                   const QString& strOrdernumber,
                                                   const QString& strCPUBoard, QString& Description,
                                                   std::int32_t& nProtocolls,
                                                   QStringList& Protocolls) const {
    const detail::ReadScope scope;
    const QString key = connectorKey(channel);
    // Each value on its own: a channel may take its type from one section and some of its
    // protocols from another.
    const auto lookUp = [&](int n) {
        // With "A,B" for the board and "X,Y,Z" for the device, item 1 is A, item 2 is B and item 3
        // is Z, because the board's list has run out. If no section has a fourth item, the caller
        // gets A with the protocols B and Z.
        QString value = readValue(strTargetSystem, strCPUBoard, key, n);
        if (value.isEmpty()) {
            value = readValue(strTargetSystem, strOrdernumber, key, n);
        }
        if (value.isEmpty()) {
            value = readValue(strTargetSystem, QLatin1String(kLinkConnectors), key, n);
        }
        return value;
    };
    Description = lookUp(1);
    // Description has been emptied by now, while the protocol count and list are still the
    // caller's.
    if (Description.isEmpty()) {
        return 1;
    }
    std::int32_t count = 0;
    // Ends at the first item that is empty in all three sections. Protocols sit from index 1,
    // followed by a blank unless the limit of 255 items is reached.
    for (int k = 2; k <= kMaxItems; ++k) {
        const QString item = lookUp(k);
        setElement(Protocolls, k - 1, item);
        if (item.isEmpty()) {
            break;
        }
        ++count;
    }
    nProtocolls = count;
    return 0;
}

// This and the next three methods differ only in the channel number, which picks the key
// LINKCONNECTOR1 to LINKCONNECTOR4.
std::int32_t clsTargetSystem::KeyAndGraphicChannel1(const QString& strTargetSystem,
                                                    const QString& strOrdernumber,
                                                    const QString& strCPUBoard,
                                                    QString& Description, std::int32_t& nProtocolls,
                                                    QStringList& Protocolls) const {
    return keyAndGraphicChannel(strTargetSystem, 1, strOrdernumber, strCPUBoard, Description,
                                nProtocolls, Protocolls);
}

std::int32_t clsTargetSystem::KeyAndGraphicChannel2(const QString& strTargetSystem,
                                                    const QString& strOrdernumber,
                                                    const QString& strCPUBoard,
                                                    QString& Description, std::int32_t& nProtocolls,
                                                    QStringList& Protocolls) const {
    return keyAndGraphicChannel(strTargetSystem, 2, strOrdernumber, strCPUBoard, Description,
                                nProtocolls, Protocolls);
}

std::int32_t clsTargetSystem::KeyAndGraphicChannel3(const QString& strTargetSystem,
                                                    const QString& strOrdernumber,
                                                    const QString& strCPUBoard,
                                                    QString& Description, std::int32_t& nProtocolls,
                                                    QStringList& Protocolls) const {
    return keyAndGraphicChannel(strTargetSystem, 3, strOrdernumber, strCPUBoard, Description,
                                nProtocolls, Protocolls);
}

std::int32_t clsTargetSystem::KeyAndGraphicChannel4(const QString& strTargetSystem,
                                                    const QString& strOrdernumber,
                                                    const QString& strCPUBoard,
                                                    QString& Description, std::int32_t& nProtocolls,
                                                    QStringList& Protocolls) const {
    return keyAndGraphicChannel(strTargetSystem, 4, strOrdernumber, strCPUBoard, Description,
                                nProtocolls, Protocolls);
}

// The first rule that names the type and has a usable maximum decides. 0 is returned when there is
// none, which looks the same as a stored maximum of 0.
std::int32_t
clsTargetSystem::GetMaxDevicesForLinkConnector(const QString& strTargetSystem,
                                               const QString& strLinkConnectorType) const {
    const detail::ReadScope scope;
    // Rules behind a gap in the numbering are not counted and therefore not consulted.
    const std::int32_t rules = CountLinkConnectorsMaxDevices(strTargetSystem);
    const QString wanted = strLinkConnectorType.toUpper();
    for (std::int32_t i = 1; i <= rules; ++i) {
        const QString key = numberedKey(kRuleKey, i);
        // Both sides are in upper case, so the type matches in any spelling. An empty type matches
        // nothing, because a rule is counted only if its first item has text.
        if (readValue(strTargetSystem, QLatin1String(kMaxDevices), key, 1).toUpper() != wanted) {
            continue;
        }
        // A rule whose maximum is not a number is passed over.
        if (const auto maximum =
                ParseDataNumber(readValue(strTargetSystem, QLatin1String(kMaxDevices), key, 2))) {
            return *maximum;
        }
    }
    return 0;
}

// Probes stem001, stem002 and so on until a first item is empty. The numbering must be without
// gaps: with 001, 002 and 004 present the result is 2.
std::int32_t clsTargetSystem::countNumbered(const QString& strTargetSystem,
                                            const QString& strSection,
                                            const QString& strKeyStem) const {
    const detail::ReadScope scope;
    // Held in a local because numberedKey takes a plain character pointer, which has to stay valid
    // for the whole loop.
    const QByteArray stem = strKeyStem.toLatin1();
    for (std::int32_t i = 1;; ++i) {
        if (readValue(strTargetSystem, strSection, numberedKey(stem.constData(), i), 1).isEmpty()) {
            return i - 1;
        }
    }
}

std::int32_t clsTargetSystem::CountLinkConnectorsMaxDevices(const QString& strTargetSystem) const {
    return countNumbered(strTargetSystem, QLatin1String(kMaxDevices), QLatin1String(kRuleKey));
}

// --- CPU boards and devices -----------------------------------------------------------------

QString clsTargetSystem::CPUBoardDescriptionUk(const QString& strTargetSystem,
                                               const QString& CPUBoardID) const {
    // The board ID is the section. The text passes through the comma splitting and only its first
    // item is returned, unlike device descriptions, which are taken whole.
    return readValue(strTargetSystem, CPUBoardID, QStringLiteral("CPUBOARDDESCRIPTIONUK"), 1);
}

QString clsTargetSystem::CPUBoardDescriptionGr(const QString& strTargetSystem,
                                               const QString& CPUBoardID) const {
    return readValue(strTargetSystem, CPUBoardID, QStringLiteral("CPUBOARDDESCRIPTIONGR"), 1);
}

QString clsTargetSystem::CPUBoardOrdernumber(const QString& strTargetSystem,
                                             const QString& CPUBoardID) const {
    return readValue(strTargetSystem, CPUBoardID, QStringLiteral("CPUBOARDORDERNUMBER"), 1);
}

// Reads a plain list, in which item 1 is already an entry, so item k lands at index k; connector
// lists are shifted by one because their first item is the type. The result is always 0: a missing
// key shows only as a count of 0, with a blank at index 1.
std::int32_t clsTargetSystem::readList(const QString& strTargetSystem, const QString& strSection,
                                       const QString& strKey, std::int32_t& count,
                                       QStringList& list) const {
    const detail::ReadScope scope;
    std::int32_t n = 0;
    for (int k = 1; k <= kMaxItems; ++k) {
        const QString item = readValue(strTargetSystem, strSection, strKey, k);
        setElement(list, k, item);
        if (item.isEmpty()) {
            break;
        }
        ++n;
    }
    // Set only after the loop; until then the caller's count keeps its old value.
    count = n;
    return 0;
}

std::int32_t
clsTargetSystem::TargetSystemSupportedCPUBoards(const QString& strTargetSystem,
                                                std::int32_t& lngnCPUBoards,
                                                QStringList& strSupportedCPUBoards) const {
    // The key is spelled so in every installed file.
    return readList(strTargetSystem, QLatin1String(kConfig),
                    QStringLiteral("TARGTESYSTEMCPUBOARDS"), lngnCPUBoards, strSupportedCPUBoards);
}

// Reads the list from the device's own section, whereas TargetSystemSupportedCPUBoards reads the
// one for the whole target system.
std::int32_t clsTargetSystem::DeviceSupportedCPUBoards(const QString& strTargetSystem,
                                                       const QString& strDeviceID,
                                                       std::int32_t& lngnCPUBoards,
                                                       QStringList& strSupportedCPUBoards) const {
    return readList(strTargetSystem, strDeviceID, QStringLiteral("DEVICECPUBOARDS"), lngnCPUBoards,
                    strSupportedCPUBoards);
}

// Number runs from 1 to CountCPUBoards. It is not checked; a number without a key gives an empty
// string. The ID returned is what the other board methods expect as their section.
QString clsTargetSystem::CPUBoardID(const QString& strTargetSystem, std::int32_t Number) const {
    return readValue(strTargetSystem, QLatin1String(kCpuBoards),
                     numberedKey(kCpuBoardIdKey, Number), 1);
}

// Works like CPUBoardID, with CountDevices as the upper end of a gapless numbering.
QString clsTargetSystem::DeviceID(const QString& strTargetSystem, std::int32_t Number) const {
    return readValue(strTargetSystem, QLatin1String(kDevices), numberedKey(kDeviceIdKey, Number),
                     1);
}

std::int32_t clsTargetSystem::CountCPUBoards(const QString& strTargetSystem) const {
    return countNumbered(strTargetSystem, QLatin1String(kCpuBoards), QLatin1String(kCpuBoardIdKey));
}

std::int32_t clsTargetSystem::CountDevices(const QString& strTargetSystem) const {
    return countNumbered(strTargetSystem, QLatin1String(kDevices), QLatin1String(kDeviceIdKey));
}

// Inside this method the parameter DeviceID hides the member function of the same name.
QString clsTargetSystem::DeviceOrderNumber(const QString& strTargetSystem,
                                           const QString& DeviceID) const {
    return readValue(strTargetSystem, DeviceID, QStringLiteral("DEVICEORDERNUMBER"), 1);
}

// The return value is always 0, so callers must look at the string. It is empty when the entry is
// missing or when safeName gives no usable name.
std::int32_t clsTargetSystem::DevicePreviewPicture(const QString& strTargetSystem,
                                                   const QString& strDeviceID,
                                                   QString& strPreviewPicture) const {
    const QString name =
        readValue(strTargetSystem, strDeviceID, QStringLiteral("DEVICEPREVIEWPIC"), 1);
    // The stored text is handed out only after passing safeName, because callers receive it as the
    // name of a file.
    const auto safe = paths::safeName(toLocalPath(name));
    strPreviewPicture = safe ? fromLocalPath(*safe) : QString();
    return 0;
}

QString clsTargetSystem::DeviceFixedPanelLinkConnecto(const QString& strTargetSystem,
                                                      const QString& DeviceID) const {
    // The FIXEDPANEL key holds two items: the first is returned here, the second by
    // DeviceFixedPanelHWCFile.
    return readValue(strTargetSystem, DeviceID, QStringLiteral("FIXEDPANEL"), 1);
}

// Takes the second item of FIXEDPANEL and filters it through safeName like the preview picture, so
// a refused name gives an empty string.
QString clsTargetSystem::DeviceFixedPanelHWCFile(const QString& strTargetSystem,
                                                 const QString& DeviceID) const {
    const QString name = readValue(strTargetSystem, DeviceID, QStringLiteral("FIXEDPANEL"), 2);
    const auto safe = paths::safeName(toLocalPath(name));
    return safe ? fromLocalPath(*safe) : QString();
}

// Goes to the raw key text instead of through readValue, so that commas inside a description
// survive. A stored "Panel 10, grey" in quotes comes back whole and without them; the comma
// splitting would treat it as two items.
QString clsTargetSystem::deviceDescription(const QString& strTargetSystem,
                                           const QString& strDeviceID,
                                           const QString& strKey) const {
    const QString path = TargetSystemFile(strTargetSystem);
    if (path.isEmpty()) {
        return {};
    }
    QString raw;
    if (detail::ReadKey(path, strDeviceID, strKey, kSeparator[0], raw) !=
        clsIniReader::ReadKeyFound) {
        return {};
    }
    return stripOuterQuotes(raw);
}

QString clsTargetSystem::DeviceDescriptionGr(const QString& strTargetSystem,
                                             const QString& strDeviceID) const {
    return deviceDescription(strTargetSystem, strDeviceID, QStringLiteral("DEVICEDESCRIPTIONGR"));
}

QString clsTargetSystem::DeviceDescriptionUk(const QString& strTargetSystem,
                                             const QString& strDeviceID) const {
    return deviceDescription(strTargetSystem, strDeviceID, QStringLiteral("DEVICEDESCRIPTIONUK"));
}

// --- The target system as a whole -----------------------------------------------------------

std::int32_t clsTargetSystem::EnumTargetSystems(QStringList& TargetSystems) const {
    // Without a folder the result is 0 and the caller's list stays as it was. Otherwise names are
    // stored from index 1 in the order listFolder delivers them, and the count returned is also
    // the index of the last one.
    const QString folder = TargetSystemsFolder();
    if (folder.isEmpty()) {
        return 0;
    }
    std::int32_t count = 0;
    for (const std::string& name :
         paths::listFolder(toLocalPath(folder), paths::EntryKind::Files)) {
        const QString fileName = fromLocalPath(name);
        // Passing this test guarantees a dot for the cut below. "A.b.TSY" is accepted and yields
        // the name "A.b".
        if (!fileName.endsWith(QLatin1String(kExtension), Qt::CaseInsensitive)) {
            continue;
        }
        // The name is the text before the last ".".
        setElement(TargetSystems, ++count, fileName.left(fileName.lastIndexOf(QLatin1Char('.'))));
    }
    return count;
}

QString clsTargetSystem::DescriptionGr(const QString& strTargetSystem) const {
    return readValue(strTargetSystem, QLatin1String(kHeader), QStringLiteral("DESCRIPTIONGR"), 1);
}

QString clsTargetSystem::DescriptionUk(const QString& strTargetSystem) const {
    return readValue(strTargetSystem, QLatin1String(kHeader), QStringLiteral("DESCRIPTIONUK"), 1);
}

// Returns 1 and leaves both outputs alone when no version is stored. The parts are returned as
// text and are not checked to be numbers.
std::int32_t clsTargetSystem::Version(const QString& strTargetSystem, QString& strMajorVersion,
                                      QString& strMinorVersion) const {
    const QString version =
        readValue(strTargetSystem, QLatin1String(kHeader), QStringLiteral("VERSION"), 1);
    if (version.isEmpty()) {
        return 1;
    }
    // Splits at the first point only: "7.0.1" gives "7" and "0.1". Without a point, "7" becomes
    // both the major and the minor version.
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        strMajorVersion = version;
        strMinorVersion = version;
    } else {
        strMajorVersion = version.left(dot);
        strMinorVersion = version.mid(dot + 1);
    }
    return 0;
}

// A missing entry gives 1 and one that is not a number gives 2. Stored numbers are passed on
// unchanged, so a stored 1 or 2 cannot be told from these cases.
std::int32_t clsTargetSystem::RebootAfterDownload(const QString& strTargetSystem) const {
    const QString value = readValue(strTargetSystem, QLatin1String(kConfig),
                                    QStringLiteral("REBOOTAFTERDOWNLOAD"), 1);
    if (value.isEmpty()) {
        return 1;
    }
    return ParseDataNumber(value).value_or(2);
}

std::int32_t clsTargetSystem::QNTDeviceID(const QString& strTargetSystem) const {
    const QString value =
        readValue(strTargetSystem, QLatin1String(kConfig), QStringLiteral("QNTDEVICEID"), 1);
    // An empty text is no number either, so -1 stands for both a missing and a malformed entry.
    return ParseDataNumber(value).value_or(-1);
}

// Treats a missing entry as 0 but a present entry that is not a number as an error, and throws
// TypeMismatchError naming key, section, system and text. Callers of the queries built on it must
// be ready for that exception.
std::int32_t clsTargetSystem::numberOrFail(const QString& strTargetSystem,
                                           const QString& strSection, const QString& strKey) const {
    const QString value = readValue(strTargetSystem, strSection, strKey, 1);
    if (value.isEmpty()) {
        return 0;
    }
    if (const auto number = ParseDataNumber(value)) {
        return *number;
    }
    // The four texts go into one arg call, so a "%1" inside a stored value is not mistaken for a
    // placeholder.
    throw TypeMismatchError(QStringLiteral("Type mismatch: %1 of [%2] in target system \"%3\" is "
                                           "not a number: \"%4\"")
                                .arg(strKey, strSection, strTargetSystem, value)
                                .toStdString());
}

// The lenient counterpart of numberOrFail: malformed text counts as 0, just like a missing entry,
// and does not throw.
std::int32_t clsTargetSystem::numberOrZero(const QString& strTargetSystem,
                                           const QString& strSection, const QString& strKey) const {
    return ParseDataNumber(readValue(strTargetSystem, strSection, strKey, 1)).value_or(0);
}

// Like the other queries that end in numberOrFail, this returns the stored number itself and not
// just 0 or 1, rounded if it has a fraction.
std::int32_t clsTargetSystem::DeviceFamilySupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kConfig), QStringLiteral("DEVICEFAMILY"));
}

std::int32_t clsTargetSystem::MultiPanelSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kConfig), QStringLiteral("MULTIPANEL"));
}

std::int32_t clsTargetSystem::HPXDeviceID(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kConfig), QStringLiteral("HPXDEVICEID"));
}

std::int32_t clsTargetSystem::HLXIF(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kConfig), QStringLiteral("HLXIF"));
}

std::int32_t clsTargetSystem::HPXSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kConfig), QStringLiteral("HPXSUPPORT"));
}

// This and the next two library queries throw on malformed text, while those from HardwareLib_TX12
// on give 0, although they read the same section. Moving a query from one helper to the other
// changes what callers have to handle.
std::int32_t clsTargetSystem::HardwareLib_CV5x1(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("CV5x1"));
}

std::int32_t clsTargetSystem::HardwareLib_CV5xK(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("CV5xK"));
}

std::int32_t clsTargetSystem::HardwareLib_Corvexs(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kHardwareLibrary),
                        QStringLiteral("CORVEXS"));
}

// From here to HardwareLib_LM45 a malformed entry reads as 0.
std::int32_t clsTargetSystem::HardwareLib_TX12(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("TX12"));
}

std::int32_t clsTargetSystem::HardwareLib_BS1214(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("BS1214"));
}

std::int32_t clsTargetSystem::HardwareLib_BS16(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("BS16"));
}

std::int32_t clsTargetSystem::HardwareLib_TX18(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("TX18"));
}

std::int32_t clsTargetSystem::HardwareLib_TX22(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("TX22"));
}

std::int32_t clsTargetSystem::HardwareLib_TX32(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("TX32"));
}

std::int32_t clsTargetSystem::HardwareLib_TX24(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("TX24"));
}

// The stored key is LUMO45, which cannot be derived from the method's name.
std::int32_t clsTargetSystem::HardwareLib_LM45(const QString& strTargetSystem) const {
    return numberOrZero(strTargetSystem, QLatin1String(kHardwareLibrary), QStringLiteral("LUMO45"));
}

// The special key functions share the section SPECIALFUNCTIONKEYS. A function with no entry in the
// file reads as 0, and malformed text throws.
std::int32_t clsTargetSystem::BrightnessMinusFuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("BRIGHTNESSMINUS"));
}

std::int32_t clsTargetSystem::BrightnessPlusFuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("BRIGHTNESSPLUS"));
}

std::int32_t clsTargetSystem::ContrastMinusFuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("CONTRASTMINUS"));
}

std::int32_t clsTargetSystem::ContrastPlusFuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("CONTRASTPLUS"));
}

std::int32_t clsTargetSystem::SwitchToLayer4FuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("SWITCHTOLAYER4"));
}

std::int32_t clsTargetSystem::SwitchToLayer3FuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("SWITCHTOLAYER3"));
}

std::int32_t clsTargetSystem::SwitchToLayer2FuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("SWITCHTOLAYER2"));
}

std::int32_t clsTargetSystem::SwitchToLayer1FuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("SWITCHTOLAYER1"));
}

std::int32_t clsTargetSystem::SystemResetFuncSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialFunctions),
                        QStringLiteral("SYSTEMRESET"));
}

// The LED queries from here on read SPECIALLEDS, under the same rule of 0 for a missing entry and
// an exception for malformed text.
std::int32_t clsTargetSystem::AlarmLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("ALARMLED"));
}

std::int32_t clsTargetSystem::ScrollLockLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds),
                        QStringLiteral("SCROLLLOCKLED"));
}

std::int32_t clsTargetSystem::PanelLockLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds),
                        QStringLiteral("PANELLOCKLED"));
}

std::int32_t clsTargetSystem::Layer4LEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("LAYER4LED"));
}

std::int32_t clsTargetSystem::Layer3LEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("LAYER3LED"));
}

std::int32_t clsTargetSystem::Layer2LEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("LAYER2LED"));
}

std::int32_t clsTargetSystem::Layer1LEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("LAYER1LED"));
}

std::int32_t clsTargetSystem::RunLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("RUNLED"));
}

std::int32_t clsTargetSystem::NumLockLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("NUMLOCKLED"));
}

std::int32_t clsTargetSystem::CapsLockLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds),
                        QStringLiteral("CAPSLOCKLED"));
}

std::int32_t clsTargetSystem::PowerLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("POWERLED"));
}

// The stored key spells the word out as TEMPERATURELED, unlike the method's name.
std::int32_t clsTargetSystem::TEMPLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds),
                        QStringLiteral("TEMPERATURELED"));
}

std::int32_t clsTargetSystem::HDDLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("HDDLED"));
}

// A result of 0 does not show whether the key is missing or holds 0; a caller who needs to know
// has to read the entry's text.
std::int32_t clsTargetSystem::UserLEDSupport(const QString& strTargetSystem) const {
    return numberOrFail(strTargetSystem, QLatin1String(kSpecialLeds), QStringLiteral("USERLED"));
}

} // namespace tav::model
