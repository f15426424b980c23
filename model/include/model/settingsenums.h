// The four enumerations that index the suite's settings. Their numbers cross interfaces (callers
// pass them as numbers and numbers out of range have defined results), so they are plain enums
// with a fixed 32-bit underlying type. Member names are kept exactly as the suite has always
// spelled them (enumFoucsColor, enumTreatExtUnitsAsStandAloneDevice, ...).
#pragma once

#include <cstdint>

namespace tav::model {

// Values of the machine key SOFTWARE\ORVEL\TAVORA\GENERAL.
enum enumGeneralSettings : std::int32_t {
    enumLanguage = 0,   // "Language": upper-case language word, "GERMAN" for German
    enumSetupPath = 1,  // "SetupPath": installation folder
    enumAppVersion = 2, // "AppVersion": installed version
};

// User options under SOFTWARE\ORVEL\TAVORA\OPTIONS; each value is "1" (on) or "0" (off).
enum enumZukOption : std::int32_t {
    enumAutoComplete = 0,
    enumSyntaxCheck = 1,
    enumButtonWizard = 2,
    enumShowX = 3,
    enumShowXPermanent = 4,
    enumShowDefined = 5,
    enumUseProjectWizard = 6,
    enumWinEditShowSplashScreen = 7,
    enumConv2HwcShowSplashScreen = 8,
    enumDisableLowLevelKeys = 9,
    enumAutoConfigureTargetSystem = 10,
    enumOnLineModeQuestion = 11,
    enumBackup = 12,
    enumCheckResolution = 13,
    enumTreatExtUnitsAsStandAloneDevice = 14,
    enumWindowsCESupport = 15,
    enumImportDefaultKeyConfiguration = 16,
    enumShowPanelsWithNoKeys = 17,
    enumFixProjectFolder = 18,
    enumAdminCheck = 19,
    enumShowCV5ifCV4Exists = 20,
    enumManualDeviceAddressConfig = 21,
};

// User parameters under SOFTWARE\ORVEL\TAVORA\PARAMETERS; free text, mostly decimal numbers or
// paths.
enum enumZukParameters : std::int32_t {
    enumXElementSize = 0,
    enumFocusWidth = 1,
    enumFoucsColor = 2,
    enumDirectInputFocusColor = 3,
    enumWorkSpaceColor = 4,
    enumKeyDefinedColor = 5,
    enumZoomFactor = 6,
    enumConv2HwcSetFilePath = 7,
    enumZukWinEditProjectFolder = 8,
    enumPath2Vizmo = 9,
    enumPath2VZHTMLHelpGerman = 10,
    enumPath2VZHTMLHelpEnglish = 11,
    enumUserSettingsVersion = 12,
    enumTolerance = 13,
};

// Position and grid column widths of the key configuration dialog, under PARAMETERS.
enum enumZukPosition : std::int32_t {
    ConfigDialogTop = 0,
    ConfigDialogLeft = 1,
    ConfigDialogMsFlexGridRow0Width = 2,
    ConfigDialogMsFlexGridRow1Width = 3,
    ConfigDialogMsFlexGridRow2Width = 4,
};

} // namespace tav::model
