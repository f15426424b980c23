// Fake channels and main window for opening and saving: they keep units and keys as the system
// view would and record what the flows do to them. No test framework, so that the benchmark
// uses them too.
#pragma once

#include "project/projectchannel.h"

#include <QMap>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tav::project::test {

using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

// Key k is stored at keys[k - 1].
struct FakeUnit {
    udtTAVPanelViewer_PanelInfo info;
    std::vector<udtZukBaseElement_ScanCodeInfo> keys;
};

// The key a unit loads with: its notes name the element.
udtZukBaseElement_ScanCodeInfo LoadedKey(int k);

// Tests set the public fields to steer the answers and read them to see what a flow did.
class FakeChannel : public ProjectChannel {
public:
    // The count is also the highest valid address, as addresses run from 1 without gaps.
    std::int32_t Panels() override { return static_cast<std::int32_t>(units.size()); }
    std::int32_t VextraPortsOk() override { return portsResult; }
    void setTargetSystem(const QString& t) override { targetSystem = t; }
    void setHPXEnabled(bool e) override { hpxEnabled = e; }
    // VextraPortNr is an output: it receives the new unit's address and stays as it was when the
    // unit is refused.
    std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                          std::int32_t lngPosX, std::int32_t lngPosY, std::int32_t& VextraPortNr,
                          bool Deleteable, std::int32_t DeviceType, std::int32_t PanelLockGroup,
                          std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                          std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                          std::int32_t HOffset, std::int32_t VOffset,
                          std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
                          const QString& strExtOptionHWCFilePath) override;
    // Returns a copy, so a change reaches the unit only through the setter or through units
    // directly.
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) override;
    std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t a,
                                         const udtTAVPanelViewer_PanelInfo& i) override;
    udtZukBaseElement_ScanCodeInfo GetZukBaseElementInfo(std::int32_t a, std::int32_t k) override;
    std::int32_t SetZukBaseElementInfo(std::int32_t a, std::int32_t k,
                                       const udtZukBaseElement_ScanCodeInfo& r) override;
    // Drops the units only. The key counts, the recorded paths, the target system and failWith
    // survive, so a forced failure also applies to the next project.
    void Clear() override { units.clear(); }

    // The unit with address a is units[a - 1].
    std::vector<FakeUnit> units;
    std::int32_t portsResult = 0;
    QString targetSystem;
    bool hpxEnabled = false;
    // Keys per hardware description file (bare name); 3 when not listed.
    QMap<QString, int> keyCounts;
    std::vector<QString> addedFiles; // every AddPanel path, also the refused ones
    // When set, AddPanel answers this instead of adding.
    std::optional<std::int32_t> failWith;
};

class FakeHost : public ProjectHost {
public:
    QWidget* Window() override { return nullptr; }
    // Channels count from 1: n = 4 gives channels[3], while 0 and 5 give null. The pointers point
    // into the host's own array and stay valid as long as the host does.
    ProjectChannel* Channel(int n) override {
        return n >= 1 && n <= 4 ? &channels[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    // Keeps the first argument of each call in order, so the last entry is the state a flow left
    // behind.
    void SetGUIState(std::int32_t b, std::int32_t, std::int32_t) override {
        guiStates.push_back(b);
    }
    void SetEnabled(bool e) override { enabled = e; }
    void SetHourglass(bool on) override { hourglass = on; }
    void ProcessEvents() override {}
    void Focus() override {}
    // After this call the list holds only the lines written since, which is how a test sees the
    // output of the latest flow that clears it.
    void ClearOutput() override { output.clear(); }
    void DebugOutput(const QString& line) override { output << line; }
    void SetChannelWindow1Caption(const QString& c) override { caption = c; }
    void ActivateChannelWindow1() override {}
    void HideChannelWindows() override { ++hidden; }
    void RefreshAllSystemCreators() override {}
    void ShowFirstLinkConnector() override {}
    void UpdateStatusBar() override {}
    void UpdateProjectNameInCaption() override {}
    void TreeViewRefresh() override { ++treeRefreshed; }
    void EnableFileCommands() override { ++fileCommands; }
    // Appends in call order and keeps duplicates; the first string is the caption, the second the
    // path.
    void AddRecentFile(const QString& c, const QString& path) override {
        recent.push_back({c, path});
    }
    QString ProgramVersion() override { return QStringLiteral("4.2"); }

    std::array<FakeChannel, 4> channels;
    std::vector<std::int32_t> guiStates;
    // Starts as true, so a test that finds it true after a flow knows that the window was not left
    // disabled.
    bool enabled = true;
    bool hourglass = false;
    QStringList output;
    QString caption;
    int hidden = 0;
    int treeRefreshed = 0;
    int fileCommands = 0;
    std::vector<std::pair<QString, QString>> recent;
};

} // namespace tav::project::test
