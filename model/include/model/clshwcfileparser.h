// Reading, validating and stamping hardware description files (.tvd): the INI-style description
// (separator ":") of one display unit, keypad, extension unit or extension option. The class
// keeps no state; every member takes the file's full path, opens the file afresh and returns one
// answer. The writers replace the file atomically: on a failure the file stays as it was.
//
// File names that the files name (bitmap, preview, legend strips) are returned cut to their last
// component; a name that is not a plain file name then reads as empty.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace tav::model {

// Thrown by Get_MainPanel_IsSupported (and MatchesPattern) for a SUPPORTEDDEVICES pattern that is
// not well formed (an unclosed "[" or a descending range).
class InvalidPatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsHWCFileParser {
public:
    // Results of IsValidHWCFile: 0 valid, else the first failed test (3 and 5 do not occur).
    static constexpr std::int32_t ValidFile = 0;
    static constexpr std::int32_t NoOrdernumber = 1;
    static constexpr std::int32_t NoRemark = 2;
    static constexpr std::int32_t NoRevision = 4;
    static constexpr std::int32_t NoLEDShiftRegister = 6;
    static constexpr std::int32_t NoKeyShiftRegister = 7;
    static constexpr std::int32_t NoHardwareLibrary = 8;
    static constexpr std::int32_t NoBitmap = 9;
    static constexpr std::int32_t NoBitmapSize = 10;
    static constexpr std::int32_t TooManyKeys = 11;
    static constexpr std::int32_t NoResolution = 12;
    static constexpr std::int32_t ExtensionUnitWithSeveralKeywords = 13;
    static constexpr std::int32_t NotABuiltInDisplay = 14;
    static constexpr std::int32_t ReadFailure = -1;

    // The target system whose built-in displays are the only valid TOLEX files.
    static constexpr const char* TolexTargetSystem = "Tolex 14";

    // The hardware library folder (<common application data>Tavora/Hardware/Tvd/) and its picture
    // folders, each with a trailing '/'; "" when the installation root is unknown.
    static QString HardwareLibraryFolder();
    static QString BitmapFolder();
    static QString PreviewFolder();
    static QString LegendStripsFolder();

    // True when the file has a section EXTUNITS and its HARDWARELIBRARY lists CORVEX.
    bool IsTVDCV4(const QString& strTVDFileName) const;
    // False only when PANEL FurtherPanelAllowed exists and its whole value is "0".
    bool IsFurtherPanelAllowed(const QString& strTVDFileName) const;
    // 0 valid, else the code of the first failed test (constants above); -1 when the key shift
    // register count is not a number.
    std::int32_t IsValidHWCFile(const QString& strHWCFileName) const;
    // True when an item of ZUKWIN HARDWARELIBRARY equals the keyword (trimmed, any case).
    bool Get_Hardwarelibrary_IsSupported(const QString& strHWCFileName,
                                         const QString& strKeyWord) const;
    // True when the main panel file's order number matches a SUPPORTEDDEVICES pattern of this
    // file. Throws InvalidPatternError for a malformed pattern met before a match.
    bool Get_MainPanel_IsSupported(const QString& strHWCFileName,
                                   const QString& strMainPanelHWCFileName) const;
    // Item NLEDREGISTER, else value 1 of ZUKWIN LEDSHIFTREGISTER; "" when absent.
    QString Get_LEDShiftRegister(const QString& strHWCFileName) const;
    // 0 section present, 1 absent, 2 file unreadable.
    std::int32_t IsSectionAvailable(const QString& strHWCFileName, const QString& strSection) const;
    // Puts the non-empty lines as "; " comment lines and one empty line in front of the file.
    // 0 done, 1 failed (file unchanged).
    std::int32_t AddHeaderInformation(const QString& strHWCFileName, const QString& strLine1,
                                      const QString& strLine2, const QString& strLine3,
                                      const QString& strLine4) const;
    // Value 1 / 2 of PANEL BMPSIZE as a number; 0 when absent or not a number.
    std::int32_t Get_BitmapWidth(const QString& strHWCFileName) const;
    std::int32_t Get_BitmapHeight(const QString& strHWCFileName) const;
    // 0 with values 1 and 2 of EXTOPTIONS EXTCONNECTOR<n> in X and Y; 1 key absent; 2 a value
    // is not a number; 3 n outside 1-4. X and Y are written only with 0.
    std::int32_t Get_ExtOptOffset(const QString& strHWCFileName, std::int32_t lngExtOptNumber,
                                  std::int32_t& X, std::int32_t& Y) const;
    // 0 with PANEL RESOLUTION in X and Y; 1 absent; 2 not a number. X and Y are written only
    // with 0.
    std::int32_t Get_Resolution(const QString& strHWCFileName, std::int32_t& X,
                                std::int32_t& Y) const;
    // Value 1 of PANEL BITMAP, a plain file name of the Bitmap folder; "" when absent.
    QString Get_Bitmap(const QString& strHWCFileName) const;
    // Item NAME, else value 1 of DESCRIPTION BITMAP; "" when absent.
    QString Get_ClassID(const QString& strHWCFileName) const;
    // German / English remark: item TEXT, else the whole value, outer quotes removed.
    QString Get_049Remark(const QString& strHWCFileName) const;
    QString Get_001Remark(const QString& strHWCFileName) const;
    // Item FILE, else value 1 of DESCRIPTION PICTURE, a plain file name of the Preview folder.
    QString Get_PreviewPicture(const QString& strHWCFileName) const;
    // The whole value of DESCRIPTION LEGENDSTRIPS, a plain file name of the LegendStrips folder.
    QString Get_LegendStrips(const QString& strHWCFileName) const;
    // Item NKEYREGISTER, else value 1 of ZUKWIN KEYSHIFTREGISTER; "" when absent.
    QString Get_KeyShiftRegister(const QString& strHWCFileName) const;
    // Writers of DESCRIPTION LONGNAME (long name, then `,ORDERNUMBER="<n>"` unless the order
    // number is empty), DATETIME (text unchanged) and REVISION ("major.minor"). Each returns the
    // INI writer's result: 0 done, else a Windows error number (file unchanged).
    std::int32_t Set_LongNameAndOrdernumber(const QString& strHWCFileName,
                                            const QString& strLongName,
                                            const QString& strOrdernumber) const;
    std::int32_t Set_DateTime(const QString& strHWCFileName, const QString& strDateTime) const;
    std::int32_t Set_Revision(const QString& strHWCFileName, std::int32_t lngMajorVersion,
                              std::int32_t lngMinorVersion) const;
    // Item VERSION, else value 1 of DESCRIPTION REVISION; "" when absent.
    QString Get_Revision(const QString& strHWCFileName) const;
    // Value 2 of EXTUNITS EXTCONNECTOR<n> when it is a number; -1 for n outside 1-4, an absent
    // key or a value that is not a number.
    std::int32_t Get_ExtensionConnectorOffset(const QString& strHWCFileName,
                                              std::int32_t lngExtensionConnectorNumber) const;
    // The side of EXTUNITS EXTCONNECTOR<n>: TOP 1, RIGHT 2, BOTTOM 3, LEFT 4, "0" 7, other text 0;
    // 5 for n outside 1-4; 6 for an absent key.
    std::int32_t Get_ExtensionConnectorType(const QString& strHWCFileName,
                                            std::int32_t lngExtensionConnectorNumber) const;
    // Value 1 of DESCRIPTION LONGNAME; "" when absent.
    QString Get_Longname(const QString& strHWCFileName) const;
    // Item ORDERNUMBER, else value 2 of DESCRIPTION LONGNAME; "" when absent.
    QString Get_Ordernumber(const QString& strHWCFileName) const;
    // 8 x the whole value of ZUKWIN LEDSHIFTREGISTER / KEYSHIFTREGISTER; -1 when it is absent or
    // not a number.
    std::int32_t CountLEDsInHWCFile(const QString& strPath2HWCFile) const;
    std::int32_t CountButtonsInHWCFile(const QString& strPath2HWCFile) const;
    // The number of keys EXTCONNECTOR1, EXTCONNECTOR2, ... of EXTUNITS / EXTOPTIONS up to the
    // first missing one.
    std::int32_t CountExtensionConnectorsInHWCFile(const QString& strPath2HWCFile) const;
    std::int32_t CountExtensionOptionsInHWCFile(const QString& strPath2HWCFile) const;

    // The pattern test of SUPPORTEDDEVICES: "*" any text, "?" one character, "#" one digit,
    // "[...]" one character of the list (ranges with "-", "[!...]" one not in the list), any
    // other character itself. Case counts. Throws InvalidPatternError for a malformed pattern.
    static bool MatchesPattern(const QString& strText, const QString& strPattern);
};

} // namespace tav::model
