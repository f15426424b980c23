// The editor's project state: the open project's data and settings, the transfer targets found at
// start-up, the new-project wizard's answers, the zoom of the channel views and the flags through
// which a progress dialog and a long operation talk. The editor has no project object; every part
// of it reads and writes this one record, on the user-interface thread only.
//
// Flags are 16-bit integers holding true as -1 and false as 0 (`kTrue`, `kFalse`), because the
// project file, the dialogs and the compiler test them for exactly these values.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace tav::model {
class clsTargetSystem;
}

namespace tav::editor {

using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

// -1 for true, 0 for false.
constexpr Flag toFlag(bool value) {
    return value ? kTrue : kFalse;
}

// The open project. Empty, zero and false when none is open.
struct udtProjectData {
    QString strProjectName;    // PROJECTNAME; shown in the caption; "" without a project
    QString strProjectPath;    // full path of the project file; "" until it is first saved
    QString strOutputFilePath; // the project path with the extension "lyt"
    Flag blnModified = kFalse; // changed since last saved (the caption's "*")
    Flag blnCompiled = kFalse; // the key configuration file matches the project
    Flag blnProjectOpen = kFalse;
    Flag blnOnLineMode = kFalse;        // closing project and main window refused while on
    Flag blnVextraPortView = kFalse;    // keypad-port view of the active channel is on
    std::int32_t lngLinkConnectors = 0; // link channels of the target system (1 to 4)
    // Link connector keyword of channel n at index n (1 to 4), upper case; index 0 stays empty.
    std::array<QString, 5> strLinkConnector{};
    std::array<std::int32_t, 5> lngMaxDevicesAtLinkConnector{};
    Flag blnFixedPanel = kFalse; // the device has a display unit built in
    QString strFixedPanelLinkConnector;
    QString strFixedPanelHWCFile;
};

// The PROJECTSETTINGS of the project file.
struct udtProjectSettings {
    std::int32_t lngPanelLockTime = 0; // milliseconds; 0 = no lock time
    std::int32_t lngHPXEnabled = 0;    // 1 = device interface mode; every test compares with 1
    std::int32_t lngLayerMode = 0;     // key layer mode 0, 1 or 2
    QString strTargetSystem;           // target system file name without extension
    QString strDeviceID;
    QString strProjectNotes;
    // Link interface keyword of channel n at index n (1 to 4); "" until chosen.
    std::array<QString, 5> strLinkInterface{};
    QString strCPUBoardID;
    QString strOutputFileMajorVersion; // two characters; "01" when none is given
    QString strOutputFileMinorVersion; // two characters; "00" when none is given
    QString strOutputFileUserInfo;
};

// The transfer targets found at start-up; never stored in a project, kept for the whole run.
struct udtConnectionInfo {
    Flag blnLocalSystem = kFalse;   // the user chose the local system
    Flag blnCEConnection = kFalse;  // a CE panel over the desktop link is the transfer target
    Flag blnHPXConnection = kFalse; // the local device interface answers
    QString strCESystem;            // target system of the CE panel's platform; "" when none
    QString strLocalSystem;         // nothing assigns it; readers fall back to other sources
    QString strHPXSystem;           // target system of the local device interface's device type
};

struct udtProject {
    udtProjectData Data;
    udtProjectSettings Settings;
    udtConnectionInfo Connection;
};

// The new-project wizard's answers.
struct udtNewProject {
    QString strProjectName; // the typed name; the template's path when blnFromTemplate
    QString strMainDisplayName;
    QString strProjectFolder;
    QString strMainDisplayHWCFile; // relative to the hardware library's description folder
    Flag blnFinished = kFalse;     // ended with Finish (or OK in the template dialog)
    Flag blnFromTemplate = kFalse;
    QString strTargetSystem;
    Flag blnHPXEnabled = kFalse;        // applied as lngHPXEnabled 1 (true) or 0
    Flag blnInsertMainDisplay = kFalse; // the target system has no multi-panel support
    std::int32_t lngImportStandardKeyConfiguration = 0; // 1 = import the unit's default keys
};

// The whole editor state. One object lives for the program's run (`editorState()`); tests reset
// it between cases.
struct EditorState {
    udtProject gudtProject;
    udtNewProject gudtNewProject;
    std::int16_t gintZoomFactor = 0;     // zoom of all channel views in percent, 10 to 200
    Flag gblnCancelBuild = kFalse;       // set by the build progress dialog's Cancel
    Flag gblnCancelTransfer = kFalse;    // set by the transfer progress dialog's Cancel
    Flag gblnContinueTransfer = kFalse;  // answer of the different-system warning: go on
    std::int32_t glngTransferResult = 0; // last transfer: 1 success, 2 failure, 0 none yet
    Flag gblnWizardBack = kFalse;        // a wizard page's Back was pressed

    // Everything back to zero, false and empty, as at program start.
    void reset() { *this = EditorState{}; }
};

// The editor's one state object.
EditorState& editorState();

// Shorthands for the members every caller uses.
inline udtProject& gudtProject() {
    return editorState().gudtProject;
}
inline udtNewProject& gudtNewProject() {
    return editorState().gudtNewProject;
}

// Sets blnFixedPanel, strFixedPanelHWCFile and strFixedPanelLinkConnector from the fixed panel of
// the project's target system and device: true with both texts when the target system names a
// built-in unit's hardware description file, else false with both texts emptied. Returns 0, or 1
// after an unexpected failure (the fields are then left as they were).
std::int32_t UpdateFixedPanel(EditorState& state, const tav::model::clsTargetSystem& targetSystems);

} // namespace tav::editor
