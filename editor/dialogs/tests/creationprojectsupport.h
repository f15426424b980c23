// Test support for the tests that save and open projects over real system views: a project
// channel over a system view control and a main window that shows nothing.
#pragma once

#include <project/projectchannel.h>
#include <systemview/ctltavsystemcreator.h>

#include <vector>

namespace tav::editor::test {

using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

// One channel of the project over a real system view.
class SystemViewProjectChannel : public project::ProjectChannel {
public:
    // Held by value, so it lives exactly as long as the channel. Being a base class member, it is
    // constructed before the members of a derived class, which can therefore bind adapters to it.
    // It is public so that tests can also work on it directly.
    systemview::ctlTAVSystemCreator view;

    std::int32_t Panels() override { return view.Panels(); }
    std::int32_t VextraPortsOk() override { return view.VextraPortsOk(); }
    void setTargetSystem(const QString& t) override { view.setTargetSystem(t); }
    void setHPXEnabled(bool e) override { view.setHPXEnabled(e); }
    // The long run of std::int32_t arguments must keep its order, since two swapped ones would
    // still compile. The address is a reference, so a value the view writes there reaches the
    // caller.
    std::int32_t AddPanel(const QString& file, std::int16_t zoom, std::int32_t x, std::int32_t y,
                          std::int32_t& address, bool deletable, std::int32_t type,
                          std::int32_t lock, std::int32_t c1, std::int32_t c2, std::int32_t c3,
                          std::int32_t c4, std::int32_t h, std::int32_t v, std::int32_t import,
                          bool noResolutionCheck, const QString& option) override {
        return view.AddPanel(file, zoom, x, y, address, deletable, type, lock, c1, c2, c3, c4, h, v,
                             import, noResolutionCheck, option);
    }
    // The record is returned by value. Changing the result does not change the view; it has to go
    // back through the matching Set method.
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) override {
        return view.GetZukPanelViewerInfoByDeviceAddress(a);
    }
    std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t a,
                                         const udtTAVPanelViewer_PanelInfo& i) override {
        return view.SetZukPanelViewerInfoByDeviceAddress(a, i);
    }
    udtZukBaseElement_ScanCodeInfo GetZukBaseElementInfo(std::int32_t a, std::int32_t k) override {
        return view.GetZukBaseElementInfo(a, k);
    }
    std::int32_t SetZukBaseElementInfo(std::int32_t a, std::int32_t k,
                                       const udtZukBaseElement_ScanCodeInfo& r) override {
        // The view's return number is passed on untouched, so callers see its own result code.
        return view.SetZukBaseElementInfo(a, k, r);
    }
    void Clear() override { view.Clear(); }
};

// The main window as far as saving and opening touch it: nothing to show.
class QuietHost : public project::ProjectHost {
public:
    // Channel n at index n - 1; not owned.
    std::vector<SystemViewProjectChannel*> channels;
    // There is no window, so code that uses this host must cope with a null parent.
    QWidget* Window() override { return nullptr; }
    // Channel numbers start at 1. With two channels, 1 and 2 give entries 0 and 1, while 0 and 3
    // give null. The range is tested before the cast, because 0 minus 1 would become a huge index.
    project::ProjectChannel* Channel(int n) override {
        return n >= 1 && n <= static_cast<int>(channels.size())
                   ? channels[static_cast<std::size_t>(n - 1)]
                   : nullptr;
    }
    void SetGUIState(std::int32_t, std::int32_t, std::int32_t) override {}
    void SetEnabled(bool) override {}
    void SetHourglass(bool) override {}
    void ProcessEvents() override {}
    void Focus() override {}
    void ClearOutput() override {}
    void DebugOutput(const QString&) override {}
    void SetChannelWindow1Caption(const QString&) override {}
    void ActivateChannelWindow1() override {}
    void HideChannelWindows() override {}
    // Does nothing, so a changed target system does not reach the views through this call. A test
    // that needs it there has to set it on each channel.
    void RefreshAllSystemCreators() override {}
    void ShowFirstLinkConnector() override {}
    void UpdateStatusBar() override {}
    void UpdateProjectNameInCaption() override {}
    void TreeViewRefresh() override {}
    void EnableFileCommands() override {}
    void AddRecentFile(const QString&, const QString&) override {}
    // A fixed text keeps results that include the version the same from run to run.
    QString ProgramVersion() override { return QStringLiteral("4.20"); }
};

} // namespace tav::editor::test
