// Test support for opening and saving: channels and a main window that record what the flows do
// to them, an installation of our own (a copy of the repository's data/) with a private temp
// folder, and the golden two-channel project as an archive written entry by entry.
#pragma once

#include "project/projectchannel.h"
#include "project/projectfiles.h"

#include "archivetestsupport.h"

#include <platform/dialogs.h>

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <scopedenv.h>
#include <vector>

namespace tav::project::test {

using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

struct FakeUnit {
    udtTAVPanelViewer_PanelInfo info;
    std::vector<udtZukBaseElement_ScanCodeInfo> keys;
};

// The key a unit loads with: its notes name the element.
udtZukBaseElement_ScanCodeInfo LoadedKey(int k);

class FakeChannel : public ProjectChannel {
public:
    std::int32_t Panels() override { return static_cast<std::int32_t>(units.size()); }
    std::int32_t VextraPortsOk() override { return portsResult; }
    void setTargetSystem(const QString& t) override { targetSystem = t; }
    void setHPXEnabled(bool e) override { hpxEnabled = e; }
    std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                          std::int32_t lngPosX, std::int32_t lngPosY, std::int32_t& VextraPortNr,
                          bool Deleteable, std::int32_t DeviceType, std::int32_t PanelLockGroup,
                          std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                          std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                          std::int32_t HOffset, std::int32_t VOffset,
                          std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
                          const QString& strExtOptionHWCFilePath) override;
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) override;
    std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t a,
                                         const udtTAVPanelViewer_PanelInfo& i) override;
    udtZukBaseElement_ScanCodeInfo GetZukBaseElementInfo(std::int32_t a, std::int32_t k) override;
    std::int32_t SetZukBaseElementInfo(std::int32_t a, std::int32_t k,
                                       const udtZukBaseElement_ScanCodeInfo& r) override;
    void Clear() override { units.clear(); }

    std::vector<FakeUnit> units;
    std::int32_t portsResult = 0;
    QString targetSystem;
    bool hpxEnabled = false;
    // Keys per hardware description file (bare name); 3 when not listed.
    QMap<QString, int> keyCounts;
    std::vector<QString> addedFiles; // every AddPanel path, also the refused ones
};

class FakeHost : public ProjectHost {
public:
    QWidget* Window() override { return nullptr; }
    ProjectChannel* Channel(int n) override {
        return n >= 1 && n <= 4 ? &channels[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    void SetGUIState(std::int32_t b, std::int32_t, std::int32_t) override {
        guiStates.push_back(b);
    }
    void SetEnabled(bool e) override { enabled = e; }
    void SetHourglass(bool on) override { hourglass = on; }
    void ProcessEvents() override {}
    void Focus() override {}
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
    void AddRecentFile(const QString& c, const QString& path) override {
        recent.push_back({c, path});
    }
    QString ProgramVersion() override { return QStringLiteral("4.2"); }

    std::array<FakeChannel, 4> channels;
    std::vector<std::int32_t> guiStates;
    bool enabled = true;
    bool hourglass = false;
    QStringList output;
    QString caption;
    int hidden = 0;
    int treeRefreshed = 0;
    int fileCommands = 0;
    std::vector<std::pair<QString, QString>> recent;
};

// An installation (copy of data/) with its own user settings and private temp folder.
class ProjectTest : public ::testing::Test {
protected:
    ProjectTest();
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return m_dir.path(); }
    QString Install() const { return m_dir.path() + "/install"; }
    QString Temp() const;
    QString Library(const QString& relative) const { return Install() + "/Tavora/" + relative; }
    QString Projects() const { return m_dir.path() + "/projects"; }
    // The golden project's entries: Description.txt, key files, hardware files, target system.
    std::vector<RawEntry> GoldenEntries(const QByteArray& description) const;
    QString WriteProject(const QString& name, const std::vector<RawEntry>& entries) const;
    // Opens the golden project (written as `name`); true when it opened.
    bool OpenGolden(const QString& name = "Golden.tvp");
    // The messages asked so far, in order.
    QStringList Messages() const;
    void SetUserOption(const char* name, const char* value);

    QTemporaryDir m_dir;
    std::optional<tav::testing::ScopedEnv> m_root, m_runtime, m_config;
    FakeHost host;
    std::unique_ptr<ProjectFiles> files;
    std::unique_ptr<dialogs::ScriptedDialogs> script;
};

extern const QByteArray GoldenDescription;
// The key file bytes of the golden project's units (three keys each).
QByteArray GoldenKeyFile(int channel, int address, int keys = 3);

} // namespace tav::project::test
