// A channel over any object with the system view's members (the channel windows' system view
// controls, or the holder of the fourth channel's units): the compiler calls them by the names the
// system view gives them, so the editor hands a channel window's control over as it is.
#pragma once

#include "compiler/compilerinterfaces.h"

namespace tav::compiler {

template <class SystemView> class SystemViewChannel : public CompilerChannel {
public:
    // The view is borrowed and must outlive the channel.
    explicit SystemViewChannel(SystemView& view) : m_view(view) {}

    std::int32_t Panels() override { return m_view.Panels(); }
    QString LinkConnector() override { return m_view.LinkConnector(); }
    std::int32_t VextraPortsOk() override { return m_view.VextraPortsOk(); }
    systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) override {
        return m_view.GetZukPanelViewerInfoByDeviceAddress(lngDeviceAddress);
    }
    element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) override {
        return m_view.GetZukBaseElementInfo(lngVextraPortNumber, lngLogicalBaseElementNumber);
    }

private:
    SystemView& m_view;
};

} // namespace tav::compiler
