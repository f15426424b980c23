// The installation's project templates are ordinary projects saved by the editor's own project
// writer: this test builds one over a real system view (a TX14 unit with its default keys on a
// Tolex 14), saves it, opens it again and compares. With TAV_TEMPLATE_OUT set it also leaves the
// saved file there, which is how data/Tavora/Templates/ gets its template. The shipped templates
// must open the same way.
#include "editordialogs/frmtemplates.h"

#include "creationtestsupport.h"

#include <common/file.h>
#include <project/projectfiles.h>
#include <systemview/ctltavsystemcreator.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

// One channel of the project over a real system view.
class SystemViewProjectChannel : public project::ProjectChannel {
public:
    systemview::ctlTAVSystemCreator view;

    std::int32_t Panels() override { return view.Panels(); }
    std::int32_t VextraPortsOk() override { return view.VextraPortsOk(); }
    void setTargetSystem(const QString& t) override { view.setTargetSystem(t); }
    void setHPXEnabled(bool e) override { view.setHPXEnabled(e); }
    std::int32_t AddPanel(const QString& file, std::int16_t zoom, std::int32_t x, std::int32_t y,
                          std::int32_t& address, bool deletable, std::int32_t type,
                          std::int32_t lock, std::int32_t c1, std::int32_t c2, std::int32_t c3,
                          std::int32_t c4, std::int32_t h, std::int32_t v, std::int32_t import,
                          bool noResolutionCheck, const QString& option) override {
        return view.AddPanel(file, zoom, x, y, address, deletable, type, lock, c1, c2, c3, c4, h, v,
                             import, noResolutionCheck, option);
    }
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
        return view.SetZukBaseElementInfo(a, k, r);
    }
    void Clear() override { view.Clear(); }
};

// The main window as far as saving and opening touch it: nothing to show.
class QuietHost : public project::ProjectHost {
public:
    SystemViewProjectChannel channel1;
    QWidget* Window() override { return nullptr; }
    project::ProjectChannel* Channel(int n) override { return n == 1 ? &channel1 : nullptr; }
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
    void RefreshAllSystemCreators() override {}
    void ShowFirstLinkConnector() override {}
    void UpdateStatusBar() override {}
    void UpdateProjectNameInCaption() override {}
    void TreeViewRefresh() override {}
    void EnableFileCommands() override {}
    void AddRecentFile(const QString&, const QString&) override {}
    QString ProgramVersion() override { return QStringLiteral("4.20"); }
};

void OpenProjectState(const QString& target) {
    editorState().reset();
    editorState().gintZoomFactor = 100;
    auto& project = editorState().gudtProject;
    project.Data.blnProjectOpen = kTrue;
    project.Data.lngLinkConnectors = 2;
    project.Data.strLinkConnector[1] = QStringLiteral("INTERN");
    project.Data.strLinkConnector[2] = QStringLiteral("PANELMONITOR");
    project.Settings.strTargetSystem = target;
    project.Settings.lngHPXEnabled = 1;
    project.Settings.strOutputFileMajorVersion = QStringLiteral("01");
    project.Settings.strOutputFileMinorVersion = QStringLiteral("00");
}

class TemplateWriterTest : public ::testing::Test {
protected:
    PrivateUserHive hive;
    QTemporaryDir runtime;
    tav::testing::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
    QTemporaryDir work;
    dialogs::ScriptedDialogs script;
};

TEST_F(TemplateWriterTest, ATemplateSavedByTheProjectWriterOpensWithItsUnitAndKeys) {
    OpenProjectState(QStringLiteral("Tolex 14"));
    const QString path = work.path() + QStringLiteral("/Tolex 14 operator desk.tvp");
    auto& data = editorState().gudtProject.Data;
    data.strProjectName = QFileInfo(path).fileName();
    data.strProjectPath = path;
    data.strOutputFilePath = path.chopped(3) + QStringLiteral("lyt");
    data.blnModified = kTrue;
    editorState().gudtProject.Settings.strProjectNotes =
        QStringLiteral("Template: a Tolex 14 with its 12.1 inch operator panel.");
    QuietHost host;
    host.channel1.view.setTargetSystem(QStringLiteral("Tolex 14"));
    host.channel1.view.setLinkConnector(QStringLiteral("INTERN"));
    std::int32_t address = 0;
    ASSERT_EQ(host.channel1.view.AddPanel(
                  editordialogs::HardwareTvdFolder() + QStringLiteral("TX14-121-INT.tvd"), 100, -1,
                  -1, address, true, 1, -1, 0, 0, 0, 0, 0, 0, 1, false),
              0);
    const auto unit = host.channel1.view.GetZukPanelViewerInfoByDeviceAddress(address);
    ASSERT_GT(unit.lngButtons, 0);
    std::vector<udtZukBaseElement_ScanCodeInfo> keys;
    for (int k = 1; k <= unit.lngButtons; ++k) {
        keys.push_back(host.channel1.view.GetZukBaseElementInfo(address, k));
    }
    project::ProjectFiles files(host);
    ASSERT_EQ(files.SaveProject(), 0) << script.asked().size();
    ASSERT_TRUE(QFileInfo::exists(path));

    OpenProjectState(QString());
    QuietHost again;
    project::ProjectFiles reopen(again);
    reopen.OpenProject(path);
    EXPECT_EQ(editorState().gudtProject.Settings.strTargetSystem, QStringLiteral("Tolex 14"));
    ASSERT_EQ(again.channel1.view.Panels(), 1);
    const auto reopened = again.channel1.view.GetZukPanelViewerInfoByDeviceAddress(1);
    EXPECT_EQ(reopened.PanelType, unit.PanelType);
    ASSERT_EQ(reopened.lngButtons, unit.lngButtons);
    for (int k = 1; k <= unit.lngButtons; ++k) {
        EXPECT_EQ(again.channel1.view.GetZukBaseElementInfo(1, k),
                  keys[static_cast<std::size_t>(k - 1)])
            << "key " << k;
    }
    const QByteArray out = qgetenv("TAV_TEMPLATE_OUT");
    if (!out.isEmpty()) {
        const QString target =
            QFile::decodeName(out) + QLatin1Char('/') + QFileInfo(path).fileName();
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(path, target));
    }
}

TEST_F(TemplateWriterTest, TheShippedTemplatesOpen) {
    QListWidget list;
    ASSERT_GE(editordialogs::FillTemplateList(list), 1);
    for (int i = 0; i < list.count(); ++i) {
        list.setCurrentRow(i);
        const QString path = editordialogs::SelectedTemplatePath(list);
        SCOPED_TRACE(path.toStdString());
        OpenProjectState(QString());
        QuietHost host;
        project::ProjectFiles files(host);
        files.OpenProject(path);
        EXPECT_EQ(editorState().gudtProject.Data.blnProjectOpen, kTrue);
        EXPECT_FALSE(editorState().gudtProject.Settings.strTargetSystem.isEmpty());
        EXPECT_GE(host.channel1.view.Panels(), 1);
    }
}

} // namespace
} // namespace tav::editor::test
