// The suite's settings: installation data in the machine hive, the user's options, parameters and
// window positions in the user hive. The class keeps no state; every call opens the hive anew, so
// a value written by one object is seen by the next at once. Defaults reach the user only through
// CopyRegTree (the editor's start-up copy): a missing user value never falls back to the machine
// hive. Texts are Windows-1252 in the hives and QString here.
#pragma once

#include "model/settingsenums.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tav::model {

// The two roots callers name, with the numbers Windows gives them (they are passed as 32-bit
// values). Any other number names no hive: its keys never open.
inline constexpr std::int32_t HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = static_cast<std::int32_t>(0x80000002u);

// Thrown by the three members that fail with an error (invalid procedure call) instead of
// returning a failure value: ZukWinPositions, TavoraSetupPath, DevoraPath.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsRegistry {
public:
    // Key paths of the suite, as every caller writes them.
    static constexpr const char* KeyOrvel = "SOFTWARE\\ORVEL";
    static constexpr const char* KeyGeneral = "SOFTWARE\\ORVEL\\TAVORA\\GENERAL";
    static constexpr const char* KeyOptions = "SOFTWARE\\ORVEL\\TAVORA\\OPTIONS";
    static constexpr const char* KeyParameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";
    static constexpr const char* KeyWindowPositions = "SOFTWARE\\ORVEL\\TAVORA\\WINDOWPOSITIONS";

    // Copies every value of one key (no subkeys) into another, creating the target key when
    // missing and overwriting values of the same name; names are trimmed, texts copied whole.
    // 0 when done; 1 when the source key cannot be read or the target cannot be written (then
    // the target is left as it was).
    std::int32_t CopyRegTree(std::int32_t lngSourceKey, const QString& strSourceSubKey,
                             std::int32_t lngTargetKey, const QString& strTargetSubKey) const;

    // True when both keys open and every value name of the source (trimmed) also exists in the
    // target; the data is not compared. False otherwise and on any failure.
    bool RegistryKeysAvailable(std::int32_t lngSourceKey, const QString& strSourceSubKey,
                               std::int32_t lngTargetKey, const QString& strTargetSubKey) const;

    // Reads W+"Left", "Top", "Height", "Width", "State", "Position" (in this order) from the
    // user's WINDOWPOSITIONS. A missing or blank value gives 0 (State 2); a text that is not a
    // number stops the reading and the arguments not yet read keep what the caller put in them.
    void ReadWindowPosition(const QString& WindowName, std::int32_t& Left, std::int32_t& Top,
                            std::int32_t& Width, std::int32_t& Height, std::int32_t& State,
                            std::int32_t& Position) const;

    // Writes the six values as decimal text, in the order Left, Top, Width, Height, State,
    // Position. The key is not created: without it nothing is written. False when a write
    // failed or the key is missing.
    bool SaveWindowPosition(const QString& WindowName, std::int32_t Left, std::int32_t Top,
                            std::int32_t Width, std::int32_t Height, std::int32_t State,
                            std::int32_t Position) const;

    // `Language` of the machine key GENERAL; "" when missing.
    QString GetTavoraLanguage() const;

    // The chosen value of GENERAL; "" when missing or for a number outside the enumeration.
    QString LoadTavoraGeneralSettings(enumGeneralSettings Setting) const;

    // The user parameter's text (up to its first zero character); "" when missing or on a
    // failure; "0" for a number outside 0 to 13.
    QString LoadTavoraUserSpecificParameters(enumZukParameters ZukWinParameter) const;

    // True exactly when the user option's text is the number 1; false for any other text, a
    // missing value or key, and a number outside 0 to 21.
    bool LoadTavoraUserSpecificOption(enumZukOption option) const;

    // The stored text of the key configuration dialog's position or column width. Throws
    // RegistryError when the value is missing or the number is outside 0 to 4.
    QString ZukWinPositions(enumZukPosition enumWhichPosition) const;

    // `SetupPath` of GENERAL with one trailing separator removed. Throws RegistryError when the
    // value is missing.
    QString TavoraSetupPath() const;

    // `OrvDevoraPath` of the machine key SOFTWARE\ORVEL, one trailing separator removed. Throws
    // RegistryError when the value is missing.
    QString DevoraPath() const;

    // Writes a user parameter; only DefaultProjectPath (8) and UserSettingsVersion (12) are
    // written, other numbers write nothing. 1 when the user key PARAMETERS is missing or the
    // write fails, else 0. The key is not created.
    std::int32_t SaveTavoraUserSpecificParameters(enumZukParameters ZukWinParameter,
                                                  const QString& strValue) const;

    // Writes only the option ShowXLabelPermanent (4): "1" for any non-zero value, "0" for 0;
    // other options write nothing. The key is not created. False when the write was refused.
    bool SaveZukWinOption(enumZukOption ZukWinOption, std::int16_t intValue) const;

    // By-name access for the values outside the enumerations (docking and toolbar styles, theme
    // colours, the ConfigDialog* values written by the key configuration dialog and the wizard).
    // KeyExists: the key opens for reading. ReadValue: nullopt when the key or value is missing,
    // else the whole text (an empty value is ""). WriteValue: writes into an existing key only
    // (keys are never created here) and never into the machine hive; false when refused.
    bool KeyExists(std::int32_t lngRootKey, const QString& strSubKey) const;
    std::optional<QString> ReadValue(std::int32_t lngRootKey, const QString& strSubKey,
                                     const QString& strValueName) const;
    bool WriteValue(std::int32_t lngRootKey, const QString& strSubKey, const QString& strValueName,
                    const QString& strValue) const;

    // The registry value names, for callers that read or write them by name.
    // "" for a number outside the enumeration.
    static QString OptionValueName(enumZukOption option);
    static QString ParameterValueName(enumZukParameters parameter);
    static QString PositionValueName(enumZukPosition position);
    static QString GeneralValueName(enumGeneralSettings setting);
};

} // namespace tav::model
