/*
 * Converts between a project description in INI text and the editor's settings and panel entries.
 * On the way out, WriteProjectHeader feeds keys to a DescriptionWriter, which holds its sections
 * in memory until Bytes encodes them in one go. On the way in, DescriptionReader looks up keys in
 * the file at its path, and readValue hands back plain text that is then range-checked or parsed.
 * FormatPanelEntry and ParsePanelEntry are two halves of one comma-separated layout and have to
 * change together. The small functions at the top build section names, key names and file names
 * from a channel and a device address.
 */
#include "project/projectformat.h"

#include "projecttext.h"

#include <common/inireader.h>
#include <model/clstargetsystem.h>

#include <cmath>
#include <limits>

namespace tav::project {

namespace {

// WriteProjectHeader and DescriptionReader share the first two names, so a change here also
// decides whether files already on disk can still be read.
constexpr const char* kInfo = "INFO";
constexpr const char* kSettings = "PROJECTSETTINGS";
constexpr const char* kLegendStrips = "LEGENDSTRIPS";

QString threeDigits(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A comma would split the name into two fields of a panel entry, and a semicolon can start a
// comment in an INI value, which PanelEntry reads with comment cutting on.
bool needsQuotes(const QString& name) {
    return name.contains(QLatin1Char(',')) || name.contains(QLatin1Char(';'));
}

QString quotedIfNeeded(const QString& name) {
    return needsQuotes(name) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

// Blank text counts as "no number" before the parser sees it, so callers can tell an absent field
// from a written 0.
std::optional<std::int32_t> number(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return model::ParseDataNumber(text);
}

} // namespace

// The first channel's section carries no number, so the suffix lags by one: channel 2 is LAYOUT1
// and channel 4 is LAYOUT3. Any other channel gives an empty string.
QString LayoutSection(int channel) {
    switch (channel) {
    case 1:
        return QStringLiteral("LAYOUT");
    case 2:
    case 3:
    case 4:
        return QStringLiteral("LAYOUT%1").arg(channel - 1);
    default:
        return {};
    }
}

// Each channel owns a block of one hundred numbers: channel 1 address 5 gives "005", channel 2
// address 5 gives "105". Address 100 is refused because it would land in the next channel's block.
// KeyFileName and PanelKey rely on the empty result to report a bad pair.
QString PanelNumber(int channel, int deviceAddress) {
    if (channel < 1 || channel > kMaxChannels || deviceAddress < 1 || deviceAddress > 99) {
        return {};
    }
    return threeDigits((channel - 1) * 100 + deviceAddress);
}

QString KeyFileName(int channel, int deviceAddress) {
    const QString nnn = PanelNumber(channel, deviceAddress);
    return nnn.isEmpty() ? QString() : QStringLiteral("Panel") + nnn + QStringLiteral(".bin");
}

QString PanelKey(int channel, int deviceAddress) {
    const QString nnn = PanelNumber(channel, deviceAddress);
    return nnn.isEmpty() ? QString() : QStringLiteral("PANEL") + nnn;
}

// Strip numbers start at 1 and are padded like panel numbers, so 7 becomes STRIP007.
QString StripKey(int n) {
    if (n < 1 || n > kMaxStripKeys) {
        return {};
    }
    return QStringLiteral("STRIP") + threeDigits(n);
}

// Stores each line break as two bare LFs, so "a\r\nb" becomes "a\n\nb". Bytes ends its own lines
// with CR LF, which keeps a break inside a value distinct from the end of the key's line.
QString EncodeLineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // A CR LF and a lone CR are both one line break.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                // Skips the LF of the pair; otherwise it would be encoded as a second break.
                ++i;
            }
            out += QStringLiteral("\n\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\n\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Undoes EncodeLineBreaks, with CR LF as the result whatever kind of break was encoded. A single
// LF also counts as one break, so three LFs in a row give two.
QString DecodeLineBreaks(const QString& stored) {
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c == QLatin1Char('\n')) {
            if (i + 1 < stored.size() && stored.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Examples: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
std::int32_t RoundHalfEven(double value) {
    // The default rounding mode rounds halves to even.
    const double r = std::nearbyint(value);
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, also
    // ends up at 0. The check has to come before the cast, since converting a double that does not
    // fit is undefined behaviour.
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    return static_cast<std::int32_t>(r);
}

// Takes the display scale out of a position: 150 at factor 1.5 is stored as 100. A zero, negative
// or NaN factor counts as 1, which also rules out a division by zero.
std::int32_t StoredPosition(std::int32_t position, double scaleFactor) {
    if (!(scaleFactor > 0)) {
        scaleFactor = 1.0;
    }
    return RoundHalfEven(static_cast<double>(position) / scaleFactor);
}

// Rounds twice, once after the zoom and once after the scale, and merging the steps could shift a
// position by a pixel. Stored 101 at 150 percent is 151.5, rounded to 152; factor 1.25 then makes
// it 190.
std::int32_t OpenedPosition(std::int32_t stored, std::int32_t zoomPercent, double scaleFactor) {
    if (!(scaleFactor > 0)) {
        scaleFactor = 1.0;
    }
    // stored x zoom is exact in a double, so the division rounds only once.
    const std::int32_t zoomed =
        RoundHalfEven(static_cast<double>(stored) * static_cast<double>(zoomPercent) / 100.0);
    return RoundHalfEven(static_cast<double>(zoomed) * scaleFactor);
}

// Field order: hardware file, x, y, fixed flag, device type, lock group, connected panels, option
// file. ParsePanelEntry addresses these by position, with the connected panels in fields 7 to 10
// and the option file in 11. An empty option file still leaves its trailing comma.
QString FormatPanelEntry(const udtProjectPanelEntry& e) {
    QStringList fields;
    fields << quotedIfNeeded(e.strHwcFileName) << QString::number(e.lngPosX)
           << QString::number(e.lngPosY) << (e.bFixed ? QStringLiteral("1") : QStringLiteral("0"))
           << QString::number(e.DeviceType) << QString::number(e.PanelLockGroup);
    for (std::int32_t c : e.ConnectedPanel) {
        fields << QString::number(c);
    }
    fields << quotedIfNeeded(e.strExtOptHwcFileName);
    return fields.join(QLatin1Char(','));
}

// Only an unusable file name or position makes the entry Malformed; the other numeric fields fall
// back to defaults. The raw text is kept in value in either case. Callers must check status before
// using entry, because a bad option file is found only after the other fields are filled.
PanelEntryRead ParsePanelEntry(const QString& value) {
    PanelEntryRead read;
    read.value = value;
    const common::clsIniReader ini;
    // Field numbers count from 1, matching the order FormatPanelEntry writes.
    auto field = [&](int i) {
        return ini.ParseCommaSeparatedValues(static_cast<std::int16_t>(i), value);
    };

    const auto hwc = BareName(field(1));
    if (!hwc) {
        read.status = PanelEntryRead::Status::Malformed;
        read.reason = QStringLiteral("no plain hardware description file name");
        return read;
    }
    const auto x = number(field(2));
    const auto y = number(field(3));
    if (!x || !y) {
        read.status = PanelEntryRead::Status::Malformed;
        read.reason = QStringLiteral("position is not a number");
        return read;
    }
    udtProjectPanelEntry& e = read.entry;
    e.strHwcFileName = *hwc;
    e.lngPosX = *x;
    e.lngPosY = *y;
    e.bFixed = field(4) == QStringLiteral("1");
    const auto type = number(field(5));
    // Types outside 1 to 3, like a missing field, become type 1, so a 7 is read as 1.
    e.DeviceType = (type && *type >= 1 && *type <= 3) ? *type : 1;
    e.PanelLockGroup = number(field(6)).value_or(kDefaultLockGroup);
    for (int c = 0; c < 4; ++c) {
        // Zero stands in for an absent, unreadable or negative connection.
        const auto connected = number(field(7 + c));
        e.ConnectedPanel[static_cast<std::size_t>(c)] =
            (connected && *connected >= 0) ? *connected : 0;
    }
    const QString option = field(11);
    // An absent option file is valid, so only a name that is present can make the entry Malformed.
    if (!option.isEmpty()) {
        const auto bare = BareName(option);
        if (!bare) {
            read.status = PanelEntryRead::Status::Malformed;
            read.reason = QStringLiteral("no plain extension option file name");
            return read;
        }
        e.strExtOptHwcFileName = *bare;
    }
    read.status = PanelEntryRead::Status::Ok;
    return read;
}

// Sections and keys are matched without regard to case. Writing an existing key replaces its value
// in place, keeping its position and original spelling, while new keys go to the end of their
// section. The order of calls is therefore the order in the output.
void DescriptionWriter::WriteKey(const QString& section, const QString& key, const QString& value) {
    Section* s = nullptr;
    for (Section& candidate : m_sections) {
        if (candidate.name.compare(section, Qt::CaseInsensitive) == 0) {
            s = &candidate;
            break;
        }
    }
    if (s == nullptr) {
        // The INI writer names an appended section in upper case.
        m_sections.push_back(Section{m_sections.empty() ? section : section.toUpper(), {}});
        // Fetched after the push, since growing the container may move its elements.
        s = &m_sections.back();
    }
    for (auto& [k, v] : s->keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    s->keys.emplace_back(key, value);
}

// Puts a blank line between sections but none before the first, and converts to ANSI once over the
// whole text.
QByteArray DescriptionWriter::Bytes() const {
    QString text;
    bool first = true;
    for (const Section& s : m_sections) {
        if (!first) {
            text += QStringLiteral("\r\n");
        }
        first = false;
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& [k, v] : s.keys) {
            text += k + QLatin1Char('=') + v + QStringLiteral("\r\n");
        }
    }
    return ToAnsi(text);
}

// The order of these calls fixes the order of keys in the file. Texts that may span lines go
// through EncodeLineBreaks, as a raw CR LF would end the value early.
void WriteProjectHeader(DescriptionWriter& w, const QString& projectName,
                        const editor::udtProjectSettings& s, std::int32_t linkConnectors) {
    const QString info = QString::fromLatin1(kInfo);
    const QString set = QString::fromLatin1(kSettings);
    w.WriteKey(info, QStringLiteral("PROJECTNAME"), projectName);
    w.WriteKey(info, QStringLiteral("FILEVERSION"), QString::fromLatin1(kFileVersion));
    w.WriteKey(set, QStringLiteral("LAYERMODE"), QString::number(s.lngLayerMode));
    w.WriteKey(set, QStringLiteral("PROJECTNOTES"), EncodeLineBreaks(s.strProjectNotes));
    w.WriteKey(set, QStringLiteral("TARGETSYSTEM"), s.strTargetSystem);
    w.WriteKey(set, QStringLiteral("PANELLOCKTIME"), QString::number(s.lngPanelLockTime));
    w.WriteKey(set, QStringLiteral("HPXENABLED"), QString::number(s.lngHPXEnabled));
    w.WriteKey(set, QStringLiteral("DEVICEID"), s.strDeviceID);
    // The key suffix is also the array index, so element 0 is not written.
    for (int i = 1; i <= 4; ++i) {
        w.WriteKey(set, QStringLiteral("LINKINTERFACE%1").arg(i),
                   s.strLinkInterface[static_cast<std::size_t>(i)]);
    }
    w.WriteKey(set, QStringLiteral("CPUBOARDID"), s.strCPUBoardID);
    w.WriteKey(set, QStringLiteral("OUTPUTFILEMAJORVERSION"), s.strOutputFileMajorVersion);
    w.WriteKey(set, QStringLiteral("OUTPUTFILEMINORVERSION"), s.strOutputFileMinorVersion);
    w.WriteKey(set, QStringLiteral("OUTPUTFILEUSERINFO"),
               EncodeLineBreaks(s.strOutputFileUserInfo));
    w.WriteKey(set, QStringLiteral("LINKCONNECTORS"), QString::number(linkConnectors));
}

DescriptionReader::DescriptionReader(QString path) : m_path(std::move(path)) {}

// A missing key and a key with an empty value both come back as an empty string, so callers cannot
// tell them apart. With cutComment off the unformatted read is used, which ReadSettings needs for
// the notes and the user info.
QString DescriptionReader::readValue(const QString& section, const QString& key,
                                     bool cutComment) const {
    common::clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    QString value;
    const std::int32_t rc = cutComment ? ini.ReadKey(m_path, section, key, value, 1)
                                       : ini.ReadKey_Unformated(m_path, section, key, value, 1);
    return rc == common::clsIniReader::ReadKeyFound ? value : QString();
}

std::optional<QString> DescriptionReader::FileVersion() const {
    const QString v = readValue(QString::fromLatin1(kInfo), QStringLiteral("FILEVERSION"), true);
    if (v.isEmpty()) {
        return std::nullopt;
    }
    return v;
}

QString DescriptionReader::ProjectName() const {
    return readValue(QString::fromLatin1(kInfo), QStringLiteral("PROJECTNAME"), true);
}

// Starts from defaults and overwrites them with what the file holds, so nothing the caller had in
// s or linkConnectors survives. Bad values do not stop the read: the default stays and, for
// numbers and the target system, a line is appended to warnings.
void DescriptionReader::ReadSettings(editor::udtProjectSettings& s, std::int32_t& linkConnectors,
                                     QStringList& warnings) const {
    const QString set = QString::fromLatin1(kSettings);
    s = editor::udtProjectSettings{};
    s.lngHPXEnabled = 1;
    s.strOutputFileMajorVersion = QStringLiteral("01");
    s.strOutputFileMinorVersion = QStringLiteral("00");
    linkConnectors = 1;

    // Leaves field untouched on failure, so its default has to be set before the call; the warning
    // quotes that value. A missing key also warns, because empty text is no number.
    auto readNumber = [&](const char* key, std::int32_t low, std::int32_t high,
                          std::int32_t& field) {
        const QString text = readValue(set, QString::fromLatin1(key), true);
        const auto n = number(text);
        if (n && *n >= low && *n <= high) {
            field = *n;
            return;
        }
        warnings << QStringLiteral("%1: \"%2\" is not a number from %3 to %4; %5 is used.")
                        .arg(QString::fromLatin1(key), text)
                        .arg(low)
                        .arg(high)
                        .arg(field);
    };
    readNumber("LAYERMODE", 0, 2, s.lngLayerMode);
    s.strProjectNotes = DecodeLineBreaks(readValue(set, QStringLiteral("PROJECTNOTES"), false));
    const QString target = readValue(set, QStringLiteral("TARGETSYSTEM"), true);
    if (!target.isEmpty()) {
        if (const auto bare = BareName(target)) {
            s.strTargetSystem = *bare;
        } else {
            warnings << QStringLiteral("TARGETSYSTEM: \"%1\" is no plain name; none is used.")
                            .arg(target);
        }
    }
    readNumber("PANELLOCKTIME", 0, kMaxPanelLockTime, s.lngPanelLockTime);
    // The full 32-bit range means only text that is no number is rejected here.
    readNumber("HPXENABLED", std::numeric_limits<std::int32_t>::min(),
               std::numeric_limits<std::int32_t>::max(), s.lngHPXEnabled);
    s.strDeviceID = readValue(set, QStringLiteral("DEVICEID"), true);
    for (int i = 1; i <= 4; ++i) {
        s.strLinkInterface[static_cast<std::size_t>(i)] =
            readValue(set, QStringLiteral("LINKINTERFACE%1").arg(i), true);
    }
    s.strCPUBoardID = readValue(set, QStringLiteral("CPUBOARDID"), true);
    const QString major = readValue(set, QStringLiteral("OUTPUTFILEMAJORVERSION"), true);
    const QString minor = readValue(set, QStringLiteral("OUTPUTFILEMINORVERSION"), true);
    // An empty version part keeps the "01" or "00" set above.
    if (!major.isEmpty()) {
        s.strOutputFileMajorVersion = major;
    }
    if (!minor.isEmpty()) {
        s.strOutputFileMinorVersion = minor;
    }
    s.strOutputFileUserInfo =
        DecodeLineBreaks(readValue(set, QStringLiteral("OUTPUTFILEUSERINFO"), false));
    readNumber("LINKCONNECTORS", 1, kMaxChannels, linkConnectors);
}

// An index out of range or an empty value returns a default PanelEntryRead; a value that is
// present returns whatever ParsePanelEntry makes of it, Malformed included.
PanelEntryRead DescriptionReader::PanelEntry(int channel, int j) const {
    if (j < 1 || j > kMaxPanelKeys) {
        return {};
    }
    // The key is "PANEL" and nnn of channel and j; j beyond 99 runs into the next hundred, as
    // the "000" pattern formats it.
    const QString key = QStringLiteral("PANEL") + threeDigits((channel - 1) * 100 + j);
    const QString value = readValue(LayoutSection(channel), key, true);
    if (value.isEmpty()) {
        return {};
    }
    return ParsePanelEntry(value);
}

// Counts from 1 up to the first Missing entry, so entries 1, 2 and 4 give 2. Malformed entries are
// counted, which means a caller walking the result still has to check each status.
int DescriptionReader::CountPanelEntries(int channel) const {
    int n = 0;
    while (n < kMaxPanelKeys &&
           PanelEntry(channel, n + 1).status != PanelEntryRead::Status::Missing) {
        ++n;
    }
    return n;
}

// Unlike the panel count, this does not stop at a gap: strip numbers are tried up to the limit.
// Names come back in key order, and a repeated name is kept only at its first place.
QStringList DescriptionReader::LegendStrips() const {
    QStringList strips;
    common::clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    // Checking the section first avoids trying each strip key in a file that has no strips.
    if (ini.IsSectionAvailable(m_path, QString::fromLatin1(kLegendStrips)) !=
        common::clsIniReader::SectionPresent) {
        return strips;
    }
    for (int n = 1; n <= kMaxStripKeys; ++n) {
        const QString value = readValue(QString::fromLatin1(kLegendStrips), StripKey(n), true);
        if (const auto bare = BareName(value); bare && !strips.contains(*bare)) {
            strips << *bare;
        }
    }
    return strips;
}

} // namespace tav::project
