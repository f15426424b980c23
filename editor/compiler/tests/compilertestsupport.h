// Test support: a project of fake channels with units and keys, a listing box, a main window and
// progress dialogs that record what the build did to them, and key records built from code bytes.
#pragma once

#include "compiler/compiler.h"
#include "platform/dialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tav::compiler::test {

using element::udtZukBaseElement_ScanCodeInfo;
using element::udtZukBaseElement_ZUK_SCANCODE;
using systemview::udtTAVPanelViewer_PanelInfo;

// A code record holding the bytes as one group (0xFF before and after them), as the key element
// stores them.
udtZukBaseElement_ZUK_SCANCODE Codes(std::initializer_list<std::uint8_t> bytes);
// A record of n code bytes 0x1C.
udtZukBaseElement_ZUK_SCANCODE ManyCodes(int n);

// A key of that type: no LED function in any layer, every hardware number -1, no codes.
udtZukBaseElement_ScanCodeInfo NewKey(element::enumZukBaseElementType type);

struct FakeUnit {
    udtTAVPanelViewer_PanelInfo info;
    std::vector<udtZukBaseElement_ScanCodeInfo> keys;
};

class FakeChannel : public CompilerChannel {
public:
    explicit FakeChannel(QString keyword) : keyword(std::move(keyword)) {}

    // A unit with that hardware file and lock mask; its address is its place on the channel.
    FakeUnit& AddUnit(const QString& hwcFile, std::int32_t panelLockGroup);

    std::int32_t Panels() override { return static_cast<std::int32_t>(units.size()); }
    QString LinkConnector() override { return keyword; }
    std::int32_t VextraPortsOk() override { return portsResult; }
    udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) override;
    udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) override;

    QString keyword;
    std::vector<FakeUnit> units;
    std::int32_t portsResult = 0;
    // Called on every unit record read, with the address.
    std::function<void(std::int32_t)> onUnitRead;
};

class FakeProject : public CompilerProject {
public:
    FakeChannel& AddChannel(const QString& keyword);
    CompilerChannel* Channel(int n) override;
    QString ChannelWindow1Caption() override { return caption; }

    QString caption = QStringLiteral("Project");
    std::vector<std::unique_ptr<FakeChannel>> channels;
};

class FakeListing : public CompilerListing {
public:
    void SelectListingTab() override { ++tabSelected; }
    void SetListingText(const QString& t) override {
        text = t;
        ++writes;
    }
    QString text;
    int writes = 0;
    int tabSelected = 0;
};

class FakeMainWindow : public CompilerMainWindow {
public:
    QWidget* Window() override { return nullptr; }
    void SetEnabled(bool on) override { enabled = on; }
    void SetHourglass(bool on) override { hourglass = on; }
    std::int32_t SaveProject() override {
        ++saves;
        return save ? save() : 1;
    }
    bool enabled = true;
    bool hourglass = false;
    int saves = 0;
    std::function<std::int32_t()> save;
};

class FakeDialogs : public CompilerDialogs {
public:
    void ShowBuild() override { ++shown; }
    void SetBuildProgressMaximum(int m) override { maximum = m; }
    void SetBuildProgressValue(int v) override {
        value = v;
        if (onProgress) {
            onProgress(v);
        }
    }
    void UnloadBuild() override { ++unloaded; }
    void ShowBuildReady(std::int32_t w) override { readyWarnings = w; }
    int shown = 0;
    int unloaded = 0;
    int maximum = -1;
    int value = -1;
    std::int32_t readyWarnings = -1; // -1: the ready dialog was not shown
    std::function<void(int)> onProgress;
};

// Text n reads "<n>".
QString NumberText(std::int32_t id);

// A project with its state and fakes, a scratch folder for the output file, and the build.
class CompilerRun {
public:
    CompilerRun();

    // The target system "BS1214 Operator Panel" takes one unit, "VD30 Box PC" sixteen.
    void SetProject(const QString& name, const QString& targetSystem, int linkConnectors);
    std::int32_t Build(editor::Flag waitForUser = editor::kTrue);
    std::int32_t Build(OrvLytRoutines& lyt, editor::Flag waitForUser = editor::kTrue);

    QString OutputPath() const { return m_dir.path() + QStringLiteral("/") + m_name + ".lyt"; }
    QByteArray OutputBytes() const;
    // The names in the scratch folder.
    QStringList FolderEntries() const;
    // The warning lines of the last build's listing (lines of the block after "<10764>").
    QStringList WarningLines() const;

    // Answers a message nobody expected (with its escape button), so that no test ever waits in
    // a message box; a test's own script, made later, answers first.
    dialogs::ScriptedDialogs unexpectedMessages;
    QTemporaryDir m_dir;
    QString m_name;
    editor::EditorState state;
    FakeProject project;
    FakeListing listing;
    FakeMainWindow mainWindow;
    FakeDialogs dialogs;
    int warningCount = 0;
};

class CompilerTest : public ::testing::Test, public CompilerRun {};

} // namespace tav::compiler::test
