// What opening, saving and closing a project need of the editor around them, as small
// interfaces so that they run headless: the link channels (the members of a channel's system
// view they call, by the names the system view gives them) and the main window. The channel
// windows and the main window implement them; tests give fakes.
#pragma once

#include <element/zukbaseelementtypes.h>
#include <systemview/panelinfo.h>

#include <QString>

#include <cstdint>

class QWidget;

namespace tav::project {

// One link channel: the system view of a channel window, or whatever holds the units of the
// fourth channel. Its units carry the device addresses 1 to Panels() without gaps.
class ProjectChannel {
public:
    virtual ~ProjectChannel() = default;

    virtual std::int32_t Panels() = 0;
    // The device address check: 0 correct, 1 to 4 the failure found.
    virtual std::int32_t VextraPortsOk() = 0;
    virtual void setTargetSystem(const QString& targetSystem) = 0;
    virtual void setHPXEnabled(bool enabled) = 0;
    // Loads and places a new unit (arguments and results as the system view's AddPanel: 0 added,
    // else the failure code); VextraPortNr receives the new unit's address.
    virtual std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                                  std::int32_t lngPosX, std::int32_t lngPosY,
                                  std::int32_t& VextraPortNr, bool Deleteable,
                                  std::int32_t DeviceType, std::int32_t PanelLockGroup,
                                  std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                                  std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                                  std::int32_t HOffset, std::int32_t VOffset,
                                  std::int32_t lngImportStandardKeyConfiguration,
                                  bool DoNotCheckRes, const QString& strExtOptionHWCFilePath) = 0;
    // The unit's record; the empty record when no unit has that address.
    virtual systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) = 0;
    // Writes the record's address, lock mask and connectors back. 0; 1 when no unit has it.
    virtual std::int32_t SetZukPanelViewerInfoByDeviceAddress(
        std::int32_t lngVextraPortNumber,
        const systemview::udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo) = 0;
    // Key `lngLogicalBaseElementNumber` (1 to the unit's lngButtons) of the unit: a copy of its
    // record; the empty record after a failure.
    virtual element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) = 0;
    // Copies the record into that key. 0; 1 when no unit has the address.
    virtual std::int32_t
    SetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber,
                          const element::udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo) = 0;
    // Removes every unit.
    virtual void Clear() = 0;
};

// The main window as far as opening, saving and closing touch it.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // The owner of the progress windows and message boxes; may be null.
    virtual QWidget* Window() = 0;
    // Channel n (1 to 4); nullptr when nothing holds that channel. Owned by the host.
    virtual ProjectChannel* Channel(int n) = 0;

    // As frmMain.SetGUIState: bEnable -1 with a project, 0 without; -1 for channel and address.
    virtual void SetGUIState(std::int32_t bEnable, std::int32_t lngLinkConnector,
                             std::int32_t lngDeviceAddress) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The hourglass pointer on (true) or the normal pointer (false).
    virtual void SetHourglass(bool on) = 0;
    // Lets pending window messages run.
    virtual void ProcessEvents() = 0;
    virtual void Focus() = 0;

    // The output window: empties its text; appends one line.
    virtual void ClearOutput() = 0;
    virtual void DebugOutput(const QString& line) = 0;

    virtual void SetChannelWindow1Caption(const QString& caption) = 0;
    virtual void ActivateChannelWindow1() = 0;
    // Hides every visible channel window.
    virtual void HideChannelWindows() = 0;
    virtual void RefreshAllSystemCreators() = 0;
    virtual void ShowFirstLinkConnector() = 0;
    virtual void UpdateStatusBar() = 0;
    virtual void UpdateProjectNameInCaption() = 0;
    // Rebuilds the hardware tree.
    virtual void TreeViewRefresh() = 0;
    // Enables the commands New, Open, Help and Recent files.
    virtual void EnableFileCommands() = 0;
    // Puts an entry at the top of the recent-files list: its caption and the path it opens.
    virtual void AddRecentFile(const QString& caption, const QString& path) = 0;

    // "major.minor" of the editor.
    virtual QString ProgramVersion() = 0;
};

} // namespace tav::project
