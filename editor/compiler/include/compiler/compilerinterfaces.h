// What the compiler needs of the editor around it, as small interfaces so that it runs headless:
// the project's link channels (the members of the channels' system views it calls), the output
// window's listing box, the main window, and the build's progress and ready dialogs. The editor's
// windows implement them; tests give fakes.
#pragma once

#include "element/zukbaseelementtypes.h"
#include "systemview/panelinfo.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace tav::compiler {

// One link channel: the system view control of a channel window, or whatever holds the units of
// the fourth channel. Members as the system view names them.
class CompilerChannel {
public:
    virtual ~CompilerChannel() = default;
    // Number of units on the channel; they carry the device addresses 1 to Panels.
    virtual std::int32_t Panels() = 0;
    // The channel's link connector keyword (any case).
    virtual QString LinkConnector() = 0;
    // The device address check: 0 correct, 1 to 4 the failure found.
    virtual std::int32_t VextraPortsOk() = 0;
    // The unit's record; the empty record when no unit has that address.
    virtual systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) = 0;
    // The key's record (logical element number 1 to the unit's lngButtons); the empty record
    // after a failure.
    virtual element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) = 0;
};

// The open project's channels.
class CompilerProject {
public:
    virtual ~CompilerProject() = default;
    // Channel n (1 to 4); nullptr when nothing holds that channel. Owned by the project.
    virtual CompilerChannel* Channel(int n) = 0;
    // The caption of channel window 1 (the project's name).
    virtual QString ChannelWindow1Caption() = 0;
};

// The output window's listing box.
class CompilerListing {
public:
    virtual ~CompilerListing() = default;
    // Brings the listing's tab to the front.
    virtual void SelectListingTab() = 0;
    // Replaces the box's text and scrolls it to its end.
    virtual void SetListingText(const QString& text) = 0;
};

// The editor's main window, as far as a build touches it.
class CompilerMainWindow {
public:
    virtual ~CompilerMainWindow() = default;
    // The owner of the build's message boxes; may be null.
    virtual QWidget* Window() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The hourglass pointer on (true) or the default pointer (false).
    virtual void SetHourglass(bool on) = 0;
    // Saves the project (asking for a path when it has none): 0 saved, 1 not saved.
    virtual std::int32_t SaveProject() = 0;
};

// The build's progress dialog and its ready dialog.
class CompilerDialogs {
public:
    virtual ~CompilerDialogs() = default;
    // Shows the progress dialog, modeless, over the main window.
    virtual void ShowBuild() = 0;
    virtual void SetBuildProgressMaximum(int maximum) = 0;
    virtual void SetBuildProgressValue(int value) = 0;
    virtual void UnloadBuild() = 0;
    // Shows the ready dialog modeless with the build's warning count; it enables the main window
    // when it closes.
    virtual void ShowBuildReady(std::int32_t warnings) = 0;
};

} // namespace tav::compiler
