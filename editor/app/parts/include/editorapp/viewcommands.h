// The View and Help commands of the main window: the zoom levels, zoom in and out, the zoom box,
// the fit commands, the tool bar, hardware tree and output window toggles, the device overviews,
// the help file and the maker's web pages, and the Options command. User-interface thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace tav::editor {

struct ChannelWindowHooks;
struct MainWindowParts;
class frmMain;

// Adds the handlers of these commands to `parts`, and the connection of the zoom box, tool bar
// and dock window events when the docking control is built. `hooks` are the channel windows'
// hooks, whose hardware tree members the tree toggle uses (nullptr: no tree to rebuild).
void AddViewCommands(MainWindowParts& parts, std::shared_ptr<ChannelWindowHooks> hooks);

// Opens the help file of the installation's language at the topic with that context number (0:
// its first page). A missing help file or a failing viewer is not reported.
void OpenOnlineHelp(std::int32_t helpContext);

// Opens the maker's page for the order number ("" the home page) in the browser: the home page
// address of the installation, then "de" or "en" by the language setting, "product" and the
// order number, each percent-encoded as one path segment. 0, or 1 when the address is missing
// or refused.
std::int32_t OpenORVWebPage(const QString& orderNumber);

// The zoom commands: gintZoomFactor set, raised or lowered within 10 to 200, then SetZoomLevel.
void ViewZoom(frmMain& main, int percent);
void ViewZoomPlus(frmMain& main);
void ViewZoomMinus(frmMain& main);

// The fit commands (mode 0 page, 1 width, 2 height) on the active channel only; text 10667
// without one. The commands, the pointer and the window's drawing come back on every path.
void ViewFit(frmMain& main, std::int32_t mode);

// The device overviews: channels 1 to lngLinkConnectors shown and arranged as tabs (0), one
// above the other (5) or side by side (4).
void ViewDeviceOverview(frmMain& main, int arrangement);

} // namespace tav::editor
