/*
 * Connects the channel and output windows to the main window by filling two factories in
 * MainWindowParts. A channel window is wrapped in a view that passes the main window's questions
 * on to the window's system view control. The hook set is created here once, shared by the channel
 * windows and returned to the caller, so a hook filled in later also reaches windows that already
 * exist.
 */
#include "editorwindows/editorwindows.h"

#include "editorwindows/frmoutputwindow.h"
#include "editorwindows/frmsystemcreatorchannel.h"

#include <editorshell/channelview.h>
#include <editorshell/frmmain.h>
#include <systemview/ctltavsystemcreator.h>

#include <QPointer>

namespace tav::editor {

namespace {

// What the main window reads of a channel window; the document owns the window itself.
class ChannelWindowView : public ChannelView {
public:
    ChannelWindowView(int channel, std::shared_ptr<const ChannelWindowHooks> hooks)
        : m_window(new frmSystemCreatorChannel(channel, std::move(hooks))) {}

    QWidget* form() override { return m_window; }
    std::int32_t Panels() const override { return view() ? view()->Panels() : 0; }
    QString LinkConnector() const override { return view() ? view()->LinkConnector() : QString(); }
    QString TargetSystem() const override { return view() ? view()->TargetSystem() : QString(); }
    bool PositionLocked() const override { return view() && view()->PositionLocked(); }
    std::int32_t ActualSelectedDeviceAddress() const override {
        return view() ? view()->ActualSelectedDeviceAddress() : -1;
    }
    tav::systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t address) const override {
        return view() ? view()->GetZukPanelViewerInfoByDeviceAddress(address)
                      : tav::systemview::udtTAVPanelViewer_PanelInfo{};
    }
    std::int32_t SetNoDeviceSelected() override {
        return view() ? view()->SetNoDeviceSelected() : 0;
    }

private:
    // The document can delete the window before this view goes. The guarded pointer then turns
    // null, and the queries above answer with neutral values such as 0 panels or device address
    // -1.
    tav::systemview::ctlTAVSystemCreator* view() const {
        return m_window ? m_window->ctlZukWinSystemCreator1() : nullptr;
    }
    QPointer<frmSystemCreatorChannel> m_window;
};

} // namespace

std::shared_ptr<ChannelWindowHooks> AddEditorWindows(MainWindowParts& parts) {
    auto hooks = std::make_shared<ChannelWindowHooks>();
    parts.createChannel = [hooks](int channel) -> std::unique_ptr<ChannelView> {
        return std::make_unique<ChannelWindowView>(channel, hooks);
    };
    // Ownership of the new window passes to whoever calls the factory.
    parts.createOutputWindow = [] { return new frmOutputWindow; };
    return hooks;
}

} // namespace tav::editor
