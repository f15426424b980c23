// A channel document for the main window's tests: the values SetGUIState reads, set by the test,
// and one unit record by address.
#pragma once

#include <editorshell/channelview.h>

#include <QWidget>

#include <map>

namespace tav::editor::testing {

class FakeChannel : public ChannelView {
public:
    FakeChannel() : m_form(new QWidget) {}
    QWidget* form() override { return m_form; }
    std::int32_t Panels() const override { return panels; }
    QString LinkConnector() const override { return linkConnector; }
    QString TargetSystem() const override { return targetSystem; }
    bool PositionLocked() const override { return positionLocked; }
    std::int32_t ActualSelectedDeviceAddress() const override { return selected; }
    tav::systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t address) const override {
        // An address that was not added gives a value-initialised record, so a test can ask for an
        // unknown unit and see how the caller treats it.
        const auto it = units.find(address);
        return it == units.end() ? tav::systemview::udtTAVPanelViewer_PanelInfo{} : it->second;
    }
    std::int32_t SetNoDeviceSelected() override {
        ++deselects;
        // -1 stands for no selected unit. The call is counted even if nothing was selected.
        selected = -1;
        return 0;
    }

    // Adds a unit with that address.
    tav::systemview::udtTAVPanelViewer_PanelInfo& addUnit(std::int32_t address) {
        // The first use of an address creates its record. Map entries keep their place, so the
        // returned reference stays valid while more units are added. Add each address once:
        // `panels` counts calls, not distinct addresses.
        auto& unit = units[address];
        unit.lngVextraPortNumber = address;
        unit.DeviceType = 1;
        ++panels;
        return unit;
    }

    std::int32_t panels = 0;
    QString linkConnector;
    QString targetSystem;
    bool positionLocked = false;
    std::int32_t selected = -1;
    int deselects = 0;
    std::map<std::int32_t, tav::systemview::udtTAVPanelViewer_PanelInfo> units;

private:
    QWidget* m_form;
};

} // namespace tav::editor::testing
