// The main window's members that project creation (the New command, the wizard, the symbol
// library, the settings and lock dialogs) and the internal clipboard call. Whoever builds the main
// window sets the ones it has; a member left empty is treated as described beside it, so that
// these parts run headless in tests with only the members a case needs.
#pragma once

#include "clipboard/systemviewaccess.h"

#include <QString>

#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QWidget;

namespace tav::editor {

struct ProjectCreationHost {
    // Owner of the dialogs and message boxes; may be null.
    std::function<QWidget*()> Window;

    // --- Channels (frmMain.GrabActiveLinkConnector and the channel windows) ---
    // The active channel's number 1 to 3 with its system view in `view`; 0 none active; -1
    // after a failure. Empty: no channel is active.
    std::function<std::int32_t(SystemViewAccess*& view)> GrabActiveLinkConnector;
    // The system view of channel window n (1 to 3); nullptr when there is none.
    std::function<SystemViewAccess*(int channel)> Channel;
    std::function<void(SystemViewAccess& view)> RefreshSystemCreator;
    std::function<void()> RefreshAllSystemCreators;
    std::function<void(const QString& caption)> SetChannelWindow1Caption;
    // The hardware tree dock's state value (0 or 2); with 2 also channel window 1 shown,
    // activated and captioned with `caption`.
    std::function<void(std::int32_t state, const QString& caption)> SetHardwareTreeDockState;
    // Whether the LED functions of the record are free on that unit of `view` (KeyLedsAreFree).
    // Empty: free.
    std::function<bool(SystemViewAccess& view,
                       const element::udtZukBaseElement_ScanCodeInfo& record,
                       std::int32_t deviceAddress)>
        KeyLedsAreFree;

    // --- Main window state ---
    std::function<void(std::int32_t bEnable, std::int32_t channel, std::int32_t address)>
        SetGUIState;
    std::function<void()> UpdateProjectNameInCaption;
    std::function<void()> UpdateStatusBar;
    std::function<void(bool on)> SetHourglass;
    std::function<void()> ProcessEvents;
    // Enables the commands New, Open, Help and Recent files (and the window itself).
    std::function<void()> EnableFileCommands;
    // The Paste command's enabled state.
    std::function<void(bool enabled)> EnablePasteCommand;
    // The hardware tree: whether its View command is checked, and rebuilding it.
    std::function<bool()> HardwareTreeShown;
    std::function<void()> TreeViewRefresh;
    // The output window's listing box; nullptr when none.
    std::function<QPlainTextEdit*()> DebugTextBox;
    std::function<void(const QString& l1p, const QString& l1r, const QString& l2p,
                       const QString& l2r, const QString& l3p, const QString& l3r,
                       const QString& l4p, const QString& l4r, std::int32_t led1, std::int32_t led2,
                       std::int32_t led3, std::int32_t led4)>
        UpdateActualKeyConfigurationInDebugWindow;
    // Help topic of the program's help file; a web page for an order number.
    std::function<void(std::int32_t topic)> OpenOnlineHelp;
    std::function<void(const QString& orderNumber)> OpenORVWebPage;

    // --- Display unit commands ---
    // frmMain.CV4InTheProject. Empty: false.
    std::function<bool()> CV4InTheProject;
    // frmMain.OneMorePanelAllowed: 0 allowed, else the refusal code. Empty: 0.
    std::function<std::int32_t(const QString& file, std::int32_t& limit, std::int32_t deviceType)>
        OneMorePanelAllowed;
    // The adding routines: 0 added (the new address in `address`), else the failure code.
    // Empty: 4 (a failure).
    std::function<std::int32_t(const QString& file, std::int32_t import, std::int32_t& address)>
        AddStandardPanel;
    std::function<std::int32_t(const QString& mainFile, const QString& optionFile,
                               std::int32_t import, std::int32_t& address)>
        AddPanelWithExtensionOption;
    std::function<std::int32_t(std::int32_t mainAddress, const QString& file,
                               std::int32_t connector, std::int32_t import, std::int32_t& address)>
        AddExtensionUnit;
    // frmMain.DeleteKey / DeletePanel with their message type.
    std::function<void(std::int32_t messageType)> DeleteKey;
    std::function<void(std::int32_t messageType)> DeletePanel;

    // --- Project files ---
    // CloseProject: 0 closed, 1 none open, 2 online, 3 keypad-port view, 4 cancelled, 5 save
    // failed. Empty: 1.
    std::function<std::int32_t(bool saveIfModified)> CloseProject;
    std::function<void(const QString& path)> OpenProject;
    // Empties the project temp folder (with its messages).
    std::function<void()> EmptyTempFolder;
};

} // namespace tav::editor
