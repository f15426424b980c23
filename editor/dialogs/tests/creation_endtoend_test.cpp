// A project from start to output file over real system views: New with the wizard for a
// multi-panel target, two units added through the symbol library, saved, the settings changed,
// one unit unticked in the lock panels dialog, compiled; the output file's header and lock masks
// are compared with the bytes the file format gives for these values.
#include "editordialogs/frmlockpanels.h"
#include "editordialogs/frmnewprojectwizard.h"
#include "editordialogs/frmnewprojectwizardcommand.h"
#include "editordialogs/frmprojectsettings.h"
#include "editordialogs/frmsymbollibrary.h"
#include "editordialogs/frmtemplates.h"

#include "creationprojectsupport.h"
#include "creationtestsupport.h"

#include <compiler/compiler.h>
#include <compiler/orvlytbinding.h>
#include <compiler/systemviewchannel.h>
#include <model/clshardwarelib.h>
#include <project/projectfiles.h>
#include <systemview/ctltavsystemcreator.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include "compilertestsupport.h"

namespace tav::editor::test {
namespace {

using namespace tav::editordialogs;
using systemview::ctlTAVSystemCreator;

// The two channels of the project, each as the three interfaces the parts use.
struct UnitChannel : SystemViewProjectChannel {
    SystemCreatorAccess access{view};
    compiler::SystemViewChannel<ctlTAVSystemCreator> compiled{view};
};

struct Host : QuietHost {
    Host() { QuietHost::channels = {&channels[0], &channels[1]}; }
    std::array<UnitChannel, 2> channels;
};

struct CompiledProject : compiler::CompilerProject {
    explicit CompiledProject(Host& host) : main(host) {}
    Host& main;
    compiler::CompilerChannel* Channel(int n) override {
        return n == 1 || n == 2 ? &main.channels[static_cast<std::size_t>(n - 1)].compiled
                                : nullptr;
    }
    QString ChannelWindow1Caption() override { return QStringLiteral("Plant.tvp"); }
};

class EndToEndTest : public ::testing::Test {
protected:
    PrivateUserHive hive;
    QTemporaryDir runtime;
    tav::testing::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
    QTemporaryDir work;
    dialogs::ScriptedDialogs script;
};

TEST_F(EndToEndTest, WizardSymbolLibrarySettingsLocksAndTheOutputFile) {
    editorState().reset();
    editorState().gintZoomFactor = 100;
    frmSymbolLibrary::FillDelay() = 0;
    SetOption(model::enumUseProjectWizard, true);
    SetOption(model::enumFixProjectFolder, true);
    SetOption(model::enumImportDefaultKeyConfiguration, true);
    SetOption(model::enumShowPanelsWithNoKeys, true);
    SetOption(model::enumTreatExtUnitsAsStandAloneDevice, false);
    Host main;
    const QString keywords[] = {QStringLiteral("PANELMONITOR"), QStringLiteral("CVLINK")};
    for (int n = 0; n < 2; ++n) {
        main.channels[static_cast<std::size_t>(n)].view.setLinkConnector(keywords[n]);
    }
    ProjectCreationHost host;
    host.Channel = [&](int n) -> SystemViewAccess* {
        return n == 1 || n == 2 ? &main.channels[static_cast<std::size_t>(n - 1)].access : nullptr;
    };
    host.GrabActiveLinkConnector = [&](SystemViewAccess*& v) {
        v = &main.channels[0].access;
        return 1;
    };
    host.RefreshAllSystemCreators = [&] {
        for (auto& c : main.channels) {
            c.view.setTargetSystem(editorState().gudtProject.Settings.strTargetSystem);
            c.view.setHPXEnabled(editorState().gudtProject.Settings.lngHPXEnabled == 1);
        }
    };
    // The main window's standard add, as far as this project needs it.
    host.AddStandardPanel = [&](const QString& file, std::int32_t import, std::int32_t& address) {
        return main.channels[0].view.AddPanel(file, editorState().gintZoomFactor, -1, -1, address,
                                              true, 1, -1, 0, 0, 0, 0, 0, 0, import, false);
    };

    // 1. New with the wizard.
    script.answerDialog(
        [](QDialog& d) { static_cast<frmNewProjectWizard&>(d).cmdForward->click(); });
    script.answerDialog([this](QDialog& d) {
        auto& page = static_cast<frmNewProject&>(d);
        page.txtProjectName->setText(QStringLiteral("Plant"));
        page.txtPath2Project->setText(work.path());
        page.cmdForward->click();
    });
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectTargetSystem&>(d);
        page.cmbTargetSystems->setCurrentIndex(
            page.cmbTargetSystems->findText(QStringLiteral("VD30 Box PC")));
        emit page.cmbTargetSystems->activated(page.cmbTargetSystems->currentIndex());
        page.cmdForward->click();
    });
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdForward->click(); });
    NewProjectCommand(host);
    auto& project = editorState().gudtProject;
    ASSERT_EQ(project.Data.blnProjectOpen, kTrue);
    ASSERT_EQ(project.Data.lngLinkConnectors, 2);
    // The channel keywords are the main window's to set when it shows the channels.
    project.Data.strLinkConnector[1] = keywords[0];
    project.Data.strLinkConnector[2] = keywords[1];

    // 2. Two units through the symbol library; a multi-panel target keeps it open.
    {
        frmSymbolLibrary library(host);
        library.Load();
        QApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* node = nullptr;
            for (QTreeWidgetItemIterator it(library.trvTreeView); *it; ++it) {
                if (model::clsHardwareLib::NodeTag(*it) == QStringLiteral("CV5-150-20K.tvd")) {
                    node = *it;
                }
            }
            ASSERT_NE(node, nullptr);
            library.trvTreeView->setCurrentItem(node);
            library.Tree_Click();
            library.ApplySelection();
            ASSERT_EQ(library.result(), QDialog::Rejected) << "stays open";
        }
        library.reject();
    }
    ASSERT_EQ(main.channels[0].view.Panels(), 2);

    // 3. Saved.
    project::ProjectFiles files(main);
    ASSERT_EQ(files.SaveProject(), 0);
    ASSERT_TRUE(QFileInfo::exists(work.path() + QStringLiteral("/Plant.tvp")));

    // 4. Settings.
    {
        frmProjectSettings settings(host);
        settings.Load();
        ASSERT_TRUE(settings.LockTimeTabShown());
        settings.txtMajorVersion->setText(QStringLiteral("02"));
        settings.txtMinorVersion->setText(QStringLiteral("01"));
        settings.txtUserInfo->setPlainText(QStringLiteral("Plant A"));
        settings.optLayerMode[1]->setChecked(true);
        if (!settings.chkPanelLock->isChecked()) {
            settings.chkPanelLock->click();
        }
        settings.txtLockTime->setText(QStringLiteral("250"));
        settings.OK_Click();
        ASSERT_EQ(settings.result(), QDialog::Accepted);
    }

    // 5. Unit 2 no longer locks unit 1.
    {
        frmLockPanels locks(host);
        locks.m_DeviceAddress = 1;
        locks.m_LinkConnectorNumber = 1;
        ASSERT_TRUE(locks.Load());
        ASSERT_EQ(locks.lstLockPanels->topLevelItemCount(), 1);
        EXPECT_EQ(locks.lstLockPanels->topLevelItem(0)->checkState(0), Qt::Checked);
        locks.lstLockPanels->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        locks.OK_Click();
    }

    // 6. Compiled.
    compiler::test::FakeListing listing;
    compiler::test::FakeMainWindow window;
    compiler::test::FakeDialogs progress;
    CompiledProject compiled(main);
    compiler::clsCompiler build({compiled,
                                 listing,
                                 window,
                                 progress,
                                 compiler::OrvLytBinding::Shared(),
                                 editorState(),
                                 {}});
    Flag wait = kFalse;
    ASSERT_EQ(build.CompileOutputFile(wait), 0);
    QFile output(project.Data.strOutputFilePath);
    ASSERT_EQ(project.Data.strOutputFilePath, work.path() + QStringLiteral("/Plant.lyt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QByteArray b = output.readAll();
    ASSERT_GE(b.size(), 256);
    // Header: "Version:" "02.01", "UserInfo:" "Plant A", format 1, revision 3, the target's
    // sixteen panels, key layer mode 1, lock time 250 little-endian.
    EXPECT_EQ(b.mid(0, 8), QByteArray("Version:"));
    EXPECT_EQ(b.mid(8, 6), QByteArray("02.01\0", 6));
    EXPECT_EQ(b.mid(30, 9), QByteArray("UserInfo:"));
    EXPECT_EQ(b.mid(39, 8), QByteArray("Plant A\0", 8));
    EXPECT_EQ(static_cast<std::uint8_t>(b[128]), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(b[129]), 3);
    EXPECT_EQ(static_cast<std::uint8_t>(b[130]), 16);
    EXPECT_EQ(static_cast<std::uint8_t>(b[134]), 1);
    EXPECT_EQ(b.mid(136, 2), QByteArray("\xFA\x00", 2));
    // Lock masks, big-endian, the complement of bits 0-15: unit 1 (panel 0) kept the default
    // without its own bit and without unit 2's (bits 0 and 1 clear: 0x0003); unit 2 (panel 1)
    // has the default without its own bit (0x0002).
    EXPECT_EQ(b.mid(144, 2), QByteArray("\x00\x03", 2));
    EXPECT_EQ(b.mid(146, 2), QByteArray("\x00\x02", 2));
    EXPECT_EQ(project.Data.blnCompiled, kTrue);
}

} // namespace
} // namespace tav::editor::test
