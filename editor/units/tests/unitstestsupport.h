// Test support for the display unit members: a loaded main window with channel windows, the
// members bound to it, and a project of a target system with device interface mode on.
#pragma once

#include "windowstestsupport.h"

#include "units/displayunitcommands.h"

#include <editorstate/projectstate.h>

#include <fstream>
#include <sstream>

namespace tav::editor::testing {

class UnitsTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        makeMain();
        main->resize(1600, 1000);
        main->show();
        units.setMainWindow(main.get());
        udtProject& project = editorState().gudtProject;
        project.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        project.Settings.lngHPXEnabled = 1;
        project.Data.lngLinkConnectors = 2;
        editorState().gintZoomFactor = 100;
        setChannel(1, QStringLiteral("PANELMONITOR"), 4);
        setChannel(2, QStringLiteral("CVLINK"), 8);
        activate(1);
    }

    void setChannel(int n, const QString& keyword, std::int32_t max) {
        editorState().gudtProject.Data.strLinkConnector[static_cast<std::size_t>(n)] = keyword;
        control(n).setLinkConnector(keyword);
        control(n).setMaxDevicesAtLinkConnector(max);
        control(n).setHPXEnabled(true);
    }
    void activate(int n) { main->gobjDocWindowSystemCreatorChannel(n)->activate(); }

    // A unit placed at (x, y) pixels; its address.
    std::int32_t place(int channel, const QString& tvd, std::int32_t x, std::int32_t y,
                       std::int32_t deviceType = 1) {
        std::int32_t address = 0;
        EXPECT_EQ(control(channel).AddPanel(tvd, 100, x, y, address, true, deviceType, -1, 0, 0, 0,
                                            0, 240, 120, 0, true),
                  0)
            << tvd.toStdString();
        return address;
    }
    std::int32_t mask(int channel, std::int32_t address) {
        return control(channel).GetZukPanelViewerInfoByDeviceAddress(address).PanelLockGroup;
    }
    void setMask(int channel, std::int32_t address, std::int32_t value) {
        auto record = control(channel).GetZukPanelViewerInfoByDeviceAddress(address);
        record.PanelLockGroup = value;
        control(channel).SetZukPanelViewerInfoByDeviceAddress(address, record);
    }

    // A copy of an installation file with one text replaced, in the test's folder.
    QString variant(const char* name, const std::string& from, const std::string& to) {
        std::ifstream in(sampleTvd(name).toStdString(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string body = buffer.str();
        const auto at = body.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) {
            body.replace(at, from.size(), to);
        }
        const auto path = home() / name;
        std::ofstream(path, std::ios::binary) << body;
        return QString::fromStdString(path.string());
    }

    DisplayUnitCommands units;
};

} // namespace tav::editor::testing
