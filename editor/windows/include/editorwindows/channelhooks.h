// The main window's members that the channel windows route their events to and that other parts
// of the editor provide (the internal clipboard, the display unit commands, the symbol library
// and the hardware tree). Whoever builds the main window sets the ones it has; an event whose
// member is not set does nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tav::editor {

struct ChannelWindowHooks {
    // The internal clipboard: copy (0 when something was copied), paste, and cut.
    std::function<std::int32_t()> ClipboardCopy;
    std::function<void()> ClipboardPaste;
    std::function<void()> CutPanelKey;
    // The display unit commands, with their message type.
    std::function<void(std::int32_t messageType)> DeleteKey;
    std::function<void(std::int32_t messageType)> DeletePanel;
    std::function<void(std::int32_t deviceAddress)> DefineLockedPanels;
    // The legend strips of a unit (address -1: the selected one) of channel 1 to 3.
    std::function<void(std::int32_t channel, std::int32_t deviceAddress)> ExportLegendStrips;
    // The symbol library: whether it is shown, and showing it modal over `owner` for the
    // extension connector (-1: a new unit of its own).
    std::function<bool()> SymbolLibraryShown;
    std::function<void(QWidget* owner, std::int32_t extensionConnector)> ShowSymbolLibrary;
    // The hardware tree.
    std::function<void()> TreeView_Refresh;
    std::function<void(const QString& key)> SelectedNode;
    std::function<void(int channel)> TreeView_SelectLinkConnectorNode;
    std::function<void()> TreeView_SelectRootNode;
};

} // namespace tav::editor
