// The installation's project templates are ordinary projects saved by the editor's own project
// writer: this test builds one over a real system view (a TX14 unit with its default keys on a
// Tolex 14), saves it, opens it again and compares. With TAV_TEMPLATE_OUT set it also leaves the
// saved file there, which is how data/Tavora/Templates/ gets its template. The shipped templates
// must open the same way.
#include "editordialogs/frmtemplates.h"

#include "creationprojectsupport.h"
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

// Puts the global editor state into that of an open project with two link connectors; the
// connector arrays are filled from index 1. The reset comes first, so nothing of an earlier
// project survives. Passing an empty target system makes sure that a name found after opening came
// from the file.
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

// The order of the members matters: env takes the path of runtime in its initializer, so the
// directory has to be declared before it. Both directories are removed with the fixture.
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
    // Dropping the last three characters keeps the dot, so "desk.tvp" becomes "desk.lyt".
    data.strOutputFilePath = path.chopped(3) + QStringLiteral("lyt");
    data.blnModified = kTrue;
    editorState().gudtProject.Settings.strProjectNotes =
        QStringLiteral("Template: a Tolex 14 with its 12.1 inch operator panel.");
    QuietHost host;
    SystemViewProjectChannel channel1;
    // The writer reaches the panels through the host's channels, so the view has to be attached
    // before the save.
    host.channels = {&channel1};
    channel1.view.setTargetSystem(QStringLiteral("Tolex 14"));
    channel1.view.setLinkConnector(QStringLiteral("INTERN"));
    std::int32_t address = 0;
    // AddPanel reports success with 0 and returns the new unit's address through the reference;
    // the lookups below need that address.
    ASSERT_EQ(channel1.view.AddPanel(editordialogs::HardwareTvdFolder() +
                                         QStringLiteral("TX14-121-INT.tvd"),
                                     100, -1, -1, address, true, 1, -1, 0, 0, 0, 0, 0, 0, 1, false),
              0);
    const auto unit = channel1.view.GetZukPanelViewerInfoByDeviceAddress(address);
    // Without this the key comparison would loop over nothing and pass.
    ASSERT_GT(unit.lngButtons, 0);
    std::vector<udtZukBaseElement_ScanCodeInfo> keys;
    // Keys are numbered from 1 while the vector starts at 0, hence the k - 1 in the comparison
    // after reopening: key 1 is compared with keys[0].
    for (int k = 1; k <= unit.lngButtons; ++k) {
        keys.push_back(channel1.view.GetZukBaseElementInfo(address, k));
    }
    project::ProjectFiles files(host);
    ASSERT_EQ(files.SaveProject(), 0) << script.asked().size();
    ASSERT_TRUE(QFileInfo::exists(path));

    // The state is cleared and a fresh host and view are used, so whatever is compared from here
    // on can only come from the saved file.
    OpenProjectState(QString());
    QuietHost again;
    SystemViewProjectChannel reopened1;
    again.channels = {&reopened1};
    project::ProjectFiles reopen(again);
    reopen.OpenProject(path);
    EXPECT_EQ(editorState().gudtProject.Settings.strTargetSystem, QStringLiteral("Tolex 14"));
    ASSERT_EQ(reopened1.view.Panels(), 1);
    const auto reopened = reopened1.view.GetZukPanelViewerInfoByDeviceAddress(1);
    EXPECT_EQ(reopened.PanelType, unit.PanelType);
    // Asserted before the loop because the loop reads as many keys as the first unit had.
    ASSERT_EQ(reopened.lngButtons, unit.lngButtons);
    for (int k = 1; k <= unit.lngButtons; ++k) {
        EXPECT_EQ(reopened1.view.GetZukBaseElementInfo(1, k), keys[static_cast<std::size_t>(k - 1)])
            << "key " << k;
    }
    // An unset variable and an empty one are treated alike: nothing is exported.
    const QByteArray out = qgetenv("TAV_TEMPLATE_OUT");
    if (!out.isEmpty()) {
        const QString target =
            QFile::decodeName(out) + QLatin1Char('/') + QFileInfo(path).fileName();
        // QFile::copy does not overwrite an existing file, so the result of an earlier run has to
        // be removed first. The return value is ignored because there may be none.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(path, target));
    }
}

TEST_F(TemplateWriterTest, TheShippedTemplatesOpen) {
    QListWidget list;
    // At least one template is demanded; with an empty list the loop would check nothing.
    ASSERT_GE(editordialogs::FillTemplateList(list), 1);
    for (int i = 0; i < list.count(); ++i) {
        list.setCurrentRow(i);
        const QString path = editordialogs::SelectedTemplatePath(list);
        SCOPED_TRACE(path.toStdString());
        // Each template starts from a reset state and a new view, so it cannot pass on what the
        // one before it left behind.
        OpenProjectState(QString());
        QuietHost host;
        SystemViewProjectChannel channel1;
        host.channels = {&channel1};
        project::ProjectFiles files(host);
        files.OpenProject(path);
        // OpenProjectState has already set this flag, so the check only fails if opening leaves it
        // cleared. The target system, emptied beforehand, shows that the file was read.
        EXPECT_EQ(editorState().gudtProject.Data.blnProjectOpen, kTrue);
        EXPECT_FALSE(editorState().gudtProject.Settings.strTargetSystem.isEmpty());
        EXPECT_GE(channel1.view.Panels(), 1);
    }
}

} // namespace
} // namespace tav::editor::test
