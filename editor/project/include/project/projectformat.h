// The project file's description, Description.txt: an INI-style file (Windows-1252, CR LF,
// separator "=") with the sections INFO, PROJECTSETTINGS, one LAYOUT section per link channel and
// LEGENDSTRIPS. Reading goes through the suite's INI reader, so its matching rules hold; writing
// builds the bytes the INI writer gives when the keys are written one after another into a fresh
// file, and replaces the file atomically.
//
// Names read from a description (hardware description files, legend strips, the target system)
// are outside input: they come back as bare file names or not at all.
#pragma once

#include <editorstate/projectstate.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tav::project {

inline constexpr const char* kDescriptionFile = "Description.txt";
inline constexpr const char* kFileVersion = "18";
inline constexpr int kCurrentFileVersion = 18;
inline constexpr int kMaxChannels = 4;
inline constexpr int kMaxPanelKeys = 1000; // keys read per LAYOUT section at most
inline constexpr int kMaxStripKeys = 999;  // STRIP001 ... STRIP999
inline constexpr std::int32_t kDefaultLockGroup = 65535;
inline constexpr std::int32_t kMaxPanelLockTime = 65535;

// Section of channel 1 to 4: LAYOUT, LAYOUT1, LAYOUT2, LAYOUT3; "" for any other channel.
QString LayoutSection(int channel);

// The three digits of a unit's key file and LAYOUT key: (channel - 1) x 100 + device address,
// e.g. "001", "103", "399". "" for a channel outside 1-4 or an address outside 1-99.
QString PanelNumber(int channel, int deviceAddress);
// "Panel<nnn>.bin" as the writer names it; "" like PanelNumber.
QString KeyFileName(int channel, int deviceAddress);
// "PANEL<nnn>"; "" like PanelNumber.
QString PanelKey(int channel, int deviceAddress);
// "STRIP" and n as three digits (1-999); "" otherwise.
QString StripKey(int n);

// Line breaks of the notes and the user text. Encoding first makes every lone CR or LF a CR LF,
// then stores each CR as LF (so a CR LF becomes two LFs inside one line). Decoding turns LF LF,
// and any lone LF, into CR LF; the character after a lone LF is kept.
QString EncodeLineBreaks(const QString& text);
QString DecodeLineBreaks(const QString& stored);

// Rounding to the nearest whole number with halves to even; values outside the 32-bit range
// give 0.
std::int32_t RoundHalfEven(double value);
// A unit's position as the file stores it: round(position / scaleFactor) (scale factor = dots
// per inch / 96; a factor that is not positive counts as 1).
std::int32_t StoredPosition(std::int32_t position, double scaleFactor);
// A stored position at a zoom (percent) and scale factor: round(round(stored x zoom / 100) x
// scaleFactor).
std::int32_t OpenedPosition(std::int32_t stored, std::int32_t zoomPercent, double scaleFactor);

// One PANEL entry of a LAYOUT section (11 fields).
struct udtProjectPanelEntry {
    QString strHwcFileName;   // bare name
    std::int32_t lngPosX = 0; // pixels at 100 % and 96 dpi
    std::int32_t lngPosY = 0;
    bool bFixed = false;         // "1": a built-in unit that cannot be deleted
    std::int32_t DeviceType = 1; // 1, 2 or 3
    std::int32_t PanelLockGroup = kDefaultLockGroup;
    std::array<std::int32_t, 4> ConnectedPanel{}; // device addresses at connectors 1-4, 0 none
    QString strExtOptHwcFileName;                 // bare name; "" for none

    bool operator==(const udtProjectPanelEntry&) const = default;
};

// The value of a PANEL key: the 11 fields joined by commas; a name holding "," or ";" is
// quoted so that the comma-list reader keeps it whole.
QString FormatPanelEntry(const udtProjectPanelEntry& entry);

// Result of reading one PANEL key.
struct PanelEntryRead {
    enum class Status { Ok, Missing, Malformed };
    Status status = Status::Missing;
    udtProjectPanelEntry entry;
    QString value;  // the key's value as stored (for messages)
    QString reason; // Malformed: what is wrong
};
PanelEntryRead ParsePanelEntry(const QString& value);

// Builds Description.txt the way the INI writer grows a fresh file: sections in the order of
// their first key, each new section after one empty line, a key written again replaces its line.
// Values must not hold CR (the encoded texts hold LF only).
class DescriptionWriter {
public:
    void WriteKey(const QString& section, const QString& key, const QString& value);
    // Windows-1252 bytes, every line ended by CR LF.
    QByteArray Bytes() const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> keys;
    };
    std::vector<Section> m_sections;
};

// Writes INFO (PROJECTNAME, FILEVERSION) and PROJECTSETTINGS (in the file's order, the notes and
// user text line-break encoded) into the writer.
void WriteProjectHeader(DescriptionWriter& writer, const QString& projectName,
                        const editor::udtProjectSettings& settings, std::int32_t linkConnectors);

// Reading one description file through the INI reader.
class DescriptionReader {
public:
    explicit DescriptionReader(QString path);

    const QString& path() const { return m_path; }

    // FILEVERSION: nullopt when missing or empty; else its text.
    std::optional<QString> FileVersion() const;
    QString ProjectName() const;

    // The settings read on their own: every field first takes its default (layer mode 0, lock
    // time 0, device interface mode 1, output version "01"/"00", empty texts, one channel),
    // then each key is read; an empty, non-numeric or out-of-range number keeps its default and
    // adds a line to `warnings`. A target system that is not a bare name reads as empty (with a
    // warning).
    void ReadSettings(editor::udtProjectSettings& settings, std::int32_t& linkConnectors,
                      QStringList& warnings) const;

    // PANEL key j (1-1000) of the channel's section.
    PanelEntryRead PanelEntry(int channel, int j) const;
    // Keys 1, 2, ... up to the first missing one, at most 1000.
    int CountPanelEntries(int channel) const;

    // The bare names of STRIP001 ... STRIP999 in key order, gaps and empty values skipped;
    // names that are not bare names are dropped.
    QStringList LegendStrips() const;

private:
    QString readValue(const QString& section, const QString& key, bool cutComment) const;
    QString m_path;
};

} // namespace tav::project
