/*
 * Supplies the main window with its optional building blocks. With TAV_HAVE_SYSTEMVIEW defined,
 * the result carries a factory that wraps a new system view control in a ChannelView for each call
 * and ignores the channel number. Without it the factory stays empty, and
 * frmMain::InitDockingWindows falls back to an empty channel form.
 */
#include "editorshell/editorparts.h"

#ifdef TAV_HAVE_SYSTEMVIEW
#include <systemview/ctltavsystemcreator.h>

#include <QPointer>
#endif

namespace tav::editor {

#ifdef TAV_HAVE_SYSTEMVIEW
namespace {

// A channel document over the channel's system view control; the document owns the control.
class SystemViewChannel : public ChannelView {
public:
    SystemViewChannel() : m_view(new tav::systemview::ctlTAVSystemCreator) {}
    QWidget* form() override { return m_view; }
    std::int32_t Panels() const override { return m_view ? m_view->Panels() : 0; }
    QString LinkConnector() const override { return m_view ? m_view->LinkConnector() : QString(); }
    QString TargetSystem() const override { return m_view ? m_view->TargetSystem() : QString(); }
    bool PositionLocked() const override { return m_view && m_view->PositionLocked(); }
    std::int32_t ActualSelectedDeviceAddress() const override {
        return m_view ? m_view->ActualSelectedDeviceAddress() : -1;
    }
    tav::systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t address) const override {
        return m_view ? m_view->GetZukPanelViewerInfoByDeviceAddress(address)
                      : tav::systemview::udtTAVPanelViewer_PanelInfo{};
    }
    std::int32_t SetNoDeviceSelected() override {
        return m_view ? m_view->SetNoDeviceSelected() : 0;
    }

private:
    // The control can be destroyed before this object, and QPointer then turns null. Each accessor
    // tests it and answers with a neutral value, such as -1 for no selected device.
    QPointer<tav::systemview::ctlTAVSystemCreator> m_view;
};

} // namespace
#endif

MainWindowParts EditorParts() {
    MainWindowParts parts;
#ifdef TAV_HAVE_SYSTEMVIEW
    parts.createChannel = [](int) -> std::unique_ptr<ChannelView> {
        return std::make_unique<SystemViewChannel>();
    };
#endif
    return parts;
}

} // namespace tav::editor
