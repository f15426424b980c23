// The main window's display unit members: whether one more unit may be added and the three ways
// to add one (a standard unit, a unit with an extension option, an extension unit plugged onto a
// unit's connector), the unit and key commands of the active channel (delete, align, position
// lock, magnifier, marks of all keys, locked devices, legend strips) and the keypad-port view in
// which the user renumbers a channel's units. One object per main window; it holds the numbering
// backup of the keypad-port view. User-interface thread only.
#pragma once

#include <systemview/ctltavsystemcreator.h>

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace tav::editor {

class frmMain;

// What the commands need of parts that are not theirs; a member left empty is skipped (the
// lock panels dialog then counts as a failure, the fourth channel as empty).
struct DisplayUnitHooks {
    // The lock panels dialog for that unit of that channel, modal over `owner`: 0 shown, 1 a
    // failure.
    std::function<std::int32_t(QWidget* owner, std::int32_t address, std::int32_t channel)>
        ShowLockPanels;
    // The hardware tree: enabling it, rebuilding it.
    std::function<void(bool enabled)> EnableHardwareTree;
    std::function<void()> TreeView_Refresh;
    // The symbol library: whether it is shown, and showing it modal over `owner`.
    std::function<bool()> SymbolLibraryShown;
    std::function<void(QWidget* owner, std::int32_t extensionConnector)> ShowSymbolLibrary;
    // The number of units on the fourth channel, which has no window.
    std::function<std::int32_t()> FourthChannelPanels;
};

// Results of OneMorePanelAllowed.
enum OneMorePanelResult : std::int32_t {
    PanelAllowed = 0,
    PanelNoMultiPanel = 1,
    PanelProjectLimit = 2,
    PanelInternOrBsLinkLimit = 3,
    PanelPanelMonitorLimit = 4,
    PanelNoDeviceInterface = 5,
    PanelCvOrHlxLinkLimit = 6,
    PanelFailure = 9,
    PanelSecondCV4 = 10,
};

class DisplayUnitCommands {
public:
    explicit DisplayUnitCommands(DisplayUnitHooks hooks = {});

    // The main window the members work on; nullptr until set (every member then does nothing
    // and returns its failure value).
    void setMainWindow(frmMain* main) { m_main = main; }
    frmMain* mainWindow() const { return m_main; }
    const DisplayUnitHooks& hooks() const { return m_hooks; }
    // The count of the fourth channel's units, which the project files hold.
    void setFourthChannelPanels(std::function<std::int32_t()> panels) {
        m_hooks.FourthChannelPanels = std::move(panels);
    }

    // --- Limits and adding ----------------------------------------------------------------------

    // Whether a unit of that hardware description file and device type (1 or 3 a display unit,
    // 2 an extension unit) may be added to the active channel; OneMorePanelResult. `lngLimit`
    // receives the limit that was hit (codes 1 to 4 and 6).
    std::int32_t OneMorePanelAllowed(const QString& strFilePath, std::int32_t& lngLimit,
                                     std::int32_t DeviceType);
    // True when the active channel holds a unit that ends a chain of units (a main unit with
    // extension connectors, or one allowing no further unit); false without a channel.
    bool CV4InTheProject();
    // AddPanel of the active channel at a place the system view chooses. 0 added; the system
    // view's code; 1 a failure (no active channel included).
    std::int32_t AddStandardPanel(const QString& strHWCFilePath,
                                  std::int32_t lngImportStandardKeyConfiguration,
                                  std::int32_t& DeviceAddress);
    std::int32_t AddPanelWithExtensionOption(const QString& strHWCFilePath,
                                             const QString& strExtOptionHWCFilePath,
                                             std::int32_t lngImportStandardKeyConfiguration,
                                             std::int32_t& DeviceAddress);
    // Plugs an extension unit onto connector 1-4 of the unit with that address ("-1": the
    // selected unit), linking both ways, updating lock masks and renumbering. 0 added; 5 the
    // user declined to move the units out of the way; 9 the place overlaps another unit; the
    // system view's AddPanel code; 1 a failure.
    std::int32_t AddExtensionUnit(const QString& CV4DeviceAddress, const QString& strTVDFilePath,
                                  std::int32_t lngCV4ExtConNumber,
                                  std::int32_t& lngImportStandardKeyConfiguration,
                                  std::int32_t& NewDeviceAddress);

    // --- Commands -------------------------------------------------------------------------------

    void InsertNewDisplayUnit();
    void EditDelete();
    // 0 top, 1 bottom, 2 fit together.
    void EditAlign(int how);
    void EditLockPosition();
    void ViewMagnifier();
    void ViewShowAllKeys();
    void DeviceDefineLockedDevices();
    void DeviceExportLegendStrips();
    void ViewVextra();

    // --- Procedures -----------------------------------------------------------------------------

    // Deletes the selected units of the active channel (1 delete, 2 cut) and rewrites every lock
    // mask of the project through where the controller panel numbers went.
    void DeletePanel(std::int32_t MessageType);
    // Clears the selected key's definition after a question (1 delete, 2 cut).
    void DeleteKey(std::int32_t MessageType);
    // The lock panels dialog for that unit of the active channel. 0, 1 after a failure.
    std::int32_t DefineLockedPanels(std::int32_t DeviceAddress);
    // Legend strips of a unit (-1 the selected one) of channel 1-3. 1 for channel 0, else 0.
    std::int32_t ExportLegendStrips(std::int32_t& LinkConnectorNumber, std::int32_t& DeviceAddress);
    void EnterVextraPortView();
    void LeaveVextraPortView();
    // Every unit of channels 1 to 3 locks every other panel number 0-15 except its own and,
    // unless extension units are stand-alone devices, those of its group. True when a mask
    // changed.
    bool ResetAllLockGroups();

    // The first unit of the control with a selected key: 0 with its address and key; 1 none;
    // 2 a failure.
    static std::int32_t FindSelectedKey(const tav::systemview::ctlTAVSystemCreator& control,
                                        std::int32_t& address, std::int32_t& key);

    // The editor's controller panel number (PANELMONITOR a - 1, CVLINK a + 7, INTERN 15, BSLINK
    // 0, HLXLINK a, any other keyword a itself); by the keyword of a channel 1-4 of the project.
    static std::int32_t ConvertDeviceAddress2QNTRPanelNumberEx(std::int32_t DeviceAddress,
                                                               const QString& LinkConnector);
    static std::int32_t ConvertDeviceAddress2QNTRPanelNumber(std::int32_t DeviceAddress,
                                                             std::int32_t LinkConnectorNumber);

    // The numbering backup of the keypad-port view: per address 0-30 the control index (-1
    // empty) and the connected addresses of connectors 1-4.
    using VextraBackup = std::array<std::array<std::int32_t, 5>, 31>;
    const VextraBackup& vextraBackup() const { return m_backup; }

private:
    // The active channel's control and number (0 none, -1 failure).
    std::int32_t activeChannel(tav::systemview::ctlTAVSystemCreator*& control) const;
    tav::systemview::ctlTAVSystemCreator* channelControl(int n) const;
    QWidget* owner() const;
    // The no-channel message; false when there is no active channel.
    bool requireChannel(tav::systemview::ctlTAVSystemCreator*& control, std::int32_t* n = nullptr);
    void markModified();
    void restoreNumbering(tav::systemview::ctlTAVSystemCreator& control);
    void leaveView(tav::systemview::ctlTAVSystemCreator& control);

    DisplayUnitHooks m_hooks;
    QPointer<frmMain> m_main;
    VextraBackup m_backup{};
    std::array<bool, 3> m_visibleBefore{};
};

} // namespace tav::editor
