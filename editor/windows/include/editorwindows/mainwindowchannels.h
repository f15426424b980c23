// The main window's members around its channel and output windows: finding the active channel,
// pushing the project settings into the system views, the LED check of a pasted key, showing the
// first channel of an opened project, the zoom of all channels, and writing into the output
// window. Each takes the main window they belong to. User-interface thread only.
#pragma once

#include <element/zukbaseelementtypes.h>

#include <QString>

#include <cstdint>

namespace tav::systemview {
class ctlTAVSystemCreator;
}

namespace tav::editor {

class frmMain;
class frmOutputWindow;
class frmSystemCreatorChannel;

// The channel window of channel n (1 to 3); nullptr when that document hosts none.
frmSystemCreatorChannel* ChannelWindow(const frmMain& main, int channel);
// The output window in the dock "DEBUGWINDOW"; nullptr when none is hosted.
frmOutputWindow* OutputWindow(const frmMain& main);

// The active document's channel: 0 (control unchanged) when no document is active; otherwise
// the control of that channel's window and the channel number 1 to 3. -1 after a failure.
std::int32_t GrabActiveLinkConnector(frmMain& main, tav::systemview::ctlTAVSystemCreator*& control);

// Pushes TargetSystem, HPXEnabled, MultiPanel and PanelLockTime of the project into the control
// and refreshes it. 0, or 1 after a failure.
std::int32_t RefreshSystemCreator(tav::systemview::ctlTAVSystemCreator& control);
// The same for channels 1, 2 and 3 in turn. 0, or 1 after a failure (the later channels stay as
// they were).
std::int32_t RefreshAllSystemCreators(const frmMain& main);

// Whether the LED functions of the key record are still free for a key pasted onto the unit
// with that address: in device interface mode all four layers against that unit of `control`,
// otherwise layer 1 across the project. False after a failure.
bool KeyLedsAreFree(const frmMain& main, tav::systemview::ctlTAVSystemCreator& control,
                    const tav::element::udtZukBaseElement_ScanCodeInfo& record,
                    std::int32_t deviceAddress);

// After a project was opened: rebuilds the hardware tree and shows the channel to work in. 0,
// or 1 after a failure.
std::int32_t ShowFirstLinkConnector(const frmMain& main);

// Applies gintZoomFactor to the zoom commands, the zoom box and the three system views.
void SetZoomLevel(frmMain& main);

// Appends a line to the output text (nothing without an output window).
void DebugOutput(const frmMain& main, const QString& line);
// While the View command of the output window is checked, shows the key's definition in its
// grid. 0, or 1 after a failure.
std::int32_t UpdateActualKeyConfigurationInDebugWindow(
    const frmMain& main, const QString& layer1Press, const QString& layer1Release,
    const QString& layer2Press, const QString& layer2Release, const QString& layer3Press,
    const QString& layer3Release, const QString& layer4Press, const QString& layer4Release,
    std::int32_t ledType1, std::int32_t ledType2, std::int32_t ledType3, std::int32_t ledType4);

} // namespace tav::editor
