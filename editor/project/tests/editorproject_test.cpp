// The project files in the assembled editor: a project opened into the real main window and its
// channel windows, a key changed, saved, closed and opened again from the recent-files list; the
// main window's close; a fourth channel in its own view; and the main window with a project open
// as the user sees it.
#include "projecttestsupport.h"

#include <editorapp/editorparts.h>
#include <editorapp/editorproject.h>
#include <editordialogs/frmbuildready.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <project/keyfile.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <screenshots.h>

namespace tav::project::test {
namespace {

using editor::frmMain;
using systemview::ctlTAVSystemCreator;

// One unit of the fixture: its channel (1-4), hardware file and stored position; a legacy unit
// is listed under its old ".hwc" name and carries no file (the library's takes its place); an
// old one carries its hardware file at revision 1.0.
struct FixtureUnit {
    int channel;
    const char* tvd;
    int x, y;
    enum { Current, Legacy, Old } kind = Current;
};

// Three channels of a three-channel box PC, with three units on the second (the one with
// extension connectors last, as the device addresses must be for a build).
const std::vector<FixtureUnit> kThreeChannels = {{1, "CV4-121-32K.tvd", 24, 12},
                                                 {2, "CV5-150-20K.tvd", 0, 0},
                                                 {2, "TX14-121-INT.tvd", 0, 460},
                                                 {2, "CV4-121-32K.tvd", 700, 0},
                                                 {3, "CV5-150-20K.tvd", 10, 10}};

class EditorProjectTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        m_data.emplace("XDG_DATA_HOME", Root() + "/data");
        main = std::make_unique<frmMain>(editor::EditorParts());
        main->Load();
        main->resize(1280, 860);
    }
    void TearDown() override {
        // Closing without a question: whatever a case left is not saved.
        editor::editorState().gudtProject.Data.blnModified = editor::kFalse;
        main.reset();
        ProjectTest::TearDown();
    }

    ctlTAVSystemCreator& view(int channel) {
        return *editor::ChannelWindow(*main, channel)->ctlZukWinSystemCreator1();
    }

    // The key file of unit j of the channel: the unit's own key records, as a fresh unit of that
    // hardware file has them, each with a press code, a press text and notes of its own.
    static QByteArray KeyFile(int channel, int j, const QString& tvdPath) {
        ctlTAVSystemCreator scratch;
        std::int32_t address = 0;
        if (scratch.AddPanel(tvdPath, 100, -1, -1, address, true, 1, -1, 0, 0, 0, 0, 240, 120, 0,
                             true) != 0) {
            ADD_FAILURE() << tvdPath.toStdString();
            return {};
        }
        QByteArray bytes;
        const int buttons = scratch.GetZukPanelViewerInfoByDeviceAddress(address).lngButtons;
        for (int k = 1; k <= buttons; ++k) {
            udtZukBaseElement_ScanCodeInfo key = scratch.GetZukBaseElementInfo(address, k);
            MarkKey(key, channel, j, k);
            bytes += EncodeKey(key);
        }
        return bytes;
    }

    // Writes the project: its description, one key file per unit with a key count of the unit's
    // own, and the hardware, bitmap, legend strip and target system files.
    QString WriteFixture(const QString& name, const std::vector<FixtureUnit>& units, int channels) {
        QByteArray layouts[4];
        int numbers[4] = {};
        std::vector<RawEntry> entries;
        QStringList added;
        auto library = [&](const QString& relative) {
            const QString file = QFileInfo(relative).fileName();
            if (!added.contains(file) && QFileInfo::exists(Library(relative))) {
                added << file;
                entries.emplace_back(file.toUtf8(), ReadFile(Library(relative)), true);
            }
        };
        for (const FixtureUnit& u : units) {
            const int c = u.channel - 1;
            const int j = ++numbers[c];
            const QString tvd = QString::fromLatin1(u.tvd);
            const QString stem = tvd.left(tvd.lastIndexOf('.')).toLower();
            const QByteArray key =
                QStringLiteral("PANEL%1").arg(c * 100 + j, 3, 10, QChar('0')).toLatin1();
            const QByteArray listed = u.kind == FixtureUnit::Legacy
                                          ? tvd.chopped(4).toLatin1() + ".hwc"
                                          : QByteArray(u.tvd);
            layouts[c] += key + "=" + listed + "," + QByteArray::number(u.x) + "," +
                          QByteArray::number(u.y) + ",0,1,65535,0,0,0,0,\r\n";
            entries.emplace_back(
                QStringLiteral("Panel%1.bin").arg(c * 100 + j, 3, 10, QChar('0')).toUtf8(),
                KeyFile(u.channel, j, Library("Hardware/Tvd/" + tvd)), true);
            if (u.kind == FixtureUnit::Old && !added.contains(tvd)) {
                added << tvd;
                QString old = QString::fromLatin1(ReadFile(Library("Hardware/Tvd/" + tvd)));
                old.replace(QRegularExpression("REVISION:[0-9.]+"), "REVISION:1.0");
                entries.emplace_back(tvd.toUtf8(), old.toLatin1(), true);
            } else if (u.kind != FixtureUnit::Legacy) {
                library("Hardware/Tvd/" + tvd);
            }
            library("Hardware/Bitmap/" + stem + ".bmp");
            library("Hardware/LegendStrips/" + stem + "-legend.png");
        }
        QByteArray description =
            "[INFO]\r\nPROJECTNAME=" + name.toUtf8() +
            "\r\nFILEVERSION=18\r\n\r\n"
            "[PROJECTSETTINGS]\r\nLAYERMODE=1\r\nPROJECTNOTES=\r\n"
            "TARGETSYSTEM=VD30 Box PC\r\nPANELLOCKTIME=0\r\nHPXENABLED=1\r\n"
            "DEVICEID=VD30-BOX3\r\nLINKINTERFACE1=DVI\r\nLINKINTERFACE2=ZUK\r\n"
            "LINKINTERFACE3=HLX\r\nLINKINTERFACE4=\r\nCPUBOARDID=VD30-CPU-P\r\n"
            "OUTPUTFILEMAJORVERSION=01\r\nOUTPUTFILEMINORVERSION=00\r\n"
            "OUTPUTFILEUSERINFO=\r\nLINKCONNECTORS=" +
            QByteArray::number(channels) + "\r\n";
        const char* sections[4] = {"LAYOUT", "LAYOUT1", "LAYOUT2", "LAYOUT3"};
        for (int c = 0; c < 4; ++c) {
            if (!layouts[c].isEmpty()) {
                description += QByteArray("\r\n[") + sections[c] + "]\r\n" + layouts[c];
            }
        }
        entries.emplace_back("Description.txt", description, true);
        library("Targetsystems/VD30 Box PC.tsy");
        return WriteProject(name, entries);
    }

    // Every key record of the channels 1 to 3 and of the fourth view, by channel, address and
    // key.
    std::map<std::tuple<int, int, int>, QByteArray> AllKeys(ctlTAVSystemCreator* fourth = nullptr) {
        std::map<std::tuple<int, int, int>, QByteArray> keys;
        for (int c = 1; c <= 4; ++c) {
            ctlTAVSystemCreator* v = c <= 3 ? &view(c) : fourth;
            if (!v) {
                continue;
            }
            for (int a = 1; a <= v->Panels(); ++a) {
                const int buttons = v->GetZukPanelViewerInfoByDeviceAddress(a).lngButtons;
                for (int k = 1; k <= buttons; ++k) {
                    keys[{c, a, k}] = EncodeKey(v->GetZukBaseElementInfo(a, k));
                }
            }
        }
        return keys;
    }

    QString OutputText() const {
        editor::frmOutputWindow* output = editor::OutputWindow(*main);
        return output ? output->txtDebugWindow()->toPlainText() : QString();
    }

    std::optional<tav::testing::ScopedEnv> m_data;
    std::unique_ptr<frmMain> main;
};

TEST_F(EditorProjectTest, OpensChangesSavesClosesAndReopensFromTheRecentFiles) {
    const QString path = WriteFixture("Plant.tvp", kThreeChannels, 3);
    main->OpenProject(path);
    const editor::udtProject& project = editor::gudtProject();
    ASSERT_EQ(project.Data.blnProjectOpen, editor::kTrue) << Messages().join('\n').toStdString();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(view(1).Panels(), 1);
    EXPECT_EQ(view(2).Panels(), 3);
    EXPECT_EQ(view(3).Panels(), 1);
    EXPECT_EQ(view(2).TargetSystem(), "VD30 Box PC");
    EXPECT_TRUE(main->windowTitle().contains("Plant.tvp")) << main->windowTitle().toStdString();
    EXPECT_EQ(main->GetGUIState(), -1);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->docking().recentFiles().value(0), path);

    // Each unit got the keys of its own key file.
    const udtZukBaseElement_ScanCodeInfo second = view(2).GetZukBaseElementInfo(3, 2);
    EXPECT_EQ(second.strLayer1PressString, "K2");
    EXPECT_EQ(second.strBaseElementNotes, "channel 2 unit 3 key 2");
    EXPECT_EQ(view(3).GetZukBaseElementInfo(1, 1).strBaseElementNotes, "channel 3 unit 1 key 1");

    // A key changed, then File Save.
    udtZukBaseElement_ScanCodeInfo changed = view(2).GetZukBaseElementInfo(2, 4);
    changed.strLayer1PressString = QStringLiteral("Pump on");
    changed.strBaseElementNotes = QStringLiteral("changed in the editor");
    ASSERT_EQ(view(2).SetZukBaseElementInfo(2, 4, changed), 0);
    editor::editorState().gudtProject.Data.blnModified = editor::kTrue;
    const auto before = AllKeys();
    ASSERT_GT(before.size(), 50u);
    main->commands().m_objFileSaveProject->trigger();
    EXPECT_EQ(project.Data.blnModified, editor::kFalse);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    // The saved project stays beside the screenshots, for opening it in the editor by hand.
    const QString kept =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots")) +
        "/Plant.tvp";
    QFile::remove(kept);
    EXPECT_TRUE(QFile::copy(path, kept));

    // File Close: nothing left in the channels, no project.
    main->commands().m_objFileCloseProject->trigger();
    EXPECT_EQ(project.Data.blnProjectOpen, editor::kFalse);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(view(c).Panels(), 0) << c;
    }
    EXPECT_EQ(main->GetGUIState(), 0);
    EXPECT_TRUE(main->commands().m_objFileOpenProject->isEnabled());

    // The recent-files entry opens the saved file with the changed key, every other key as it
    // was.
    emit main->docking().recentFileClicked(path);
    ASSERT_EQ(project.Data.blnProjectOpen, editor::kTrue) << Messages().join('\n').toStdString();
    EXPECT_EQ(AllKeys(), before);
    EXPECT_EQ(view(2).GetZukBaseElementInfo(2, 4).strLayer1PressString, "Pump on");
    EXPECT_EQ(QFileInfo(view(2).GetZukPanelViewerInfoByDeviceAddress(3).strHwcFileName).fileName(),
              "CV4-121-32K.tvd");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(EditorProjectTest, OpenAndSaveAsThroughTheFileCommands) {
    const QString path = WriteFixture("Plant.tvp", kThreeChannels, 3);
    script->answerFile(path);
    main->commands().m_objFileOpenProject->trigger();
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    const auto before = AllKeys();

    const QString copy = Projects() + "/Plant copy.tvp";
    script->answerFile(copy);
    main->commands().m_objFileSaveProjectAs->trigger();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(editor::gudtProject().Data.strProjectPath, copy);
    EXPECT_TRUE(main->windowTitle().contains("Plant copy.tvp"))
        << main->windowTitle().toStdString();
    EXPECT_EQ(main->docking().recentFiles().value(0), copy);

    main->OpenProject(copy);
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    EXPECT_EQ(AllKeys(), before);
    EXPECT_TRUE(script->drained());
}

TEST_F(EditorProjectTest, ClosingTheMainWindowAsksForAModifiedProject) {
    main->OpenProject(WriteFixture("Plant.tvp", kThreeChannels, 3));
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    editor::editorState().gudtProject.Data.blnModified = editor::kTrue;

    script->answerMessage(dialogs::Button::Cancel);
    EXPECT_FALSE(main->QueryUnload());
    EXPECT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    EXPECT_EQ(view(2).Panels(), 3);

    script->answerMessage(dialogs::Button::No);
    EXPECT_TRUE(main->QueryUnload());
    EXPECT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kFalse);
    EXPECT_EQ(view(2).Panels(), 0);
    EXPECT_EQ(Messages().size(), 2);
}

// The ready dialog the build leaves open; nullptr when there is none.
editordialogs::frmBuildReady* ReadyDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* ready = qobject_cast<editordialogs::frmBuildReady*>(w);
            ready && ready->isVisible()) {
            return ready;
        }
    }
    return nullptr;
}

TEST_F(EditorProjectTest, AFourthChannelKeepsItsOwnViewAndSavesIntoItsOwnSection) {
    // The program's parts, with a handle on the project part.
    editor::MainWindowParts parts = editor::EditorParts();
    const std::shared_ptr<editor::EditorProject> wiring = editor::AddEditorProject(parts);
    main = std::make_unique<frmMain>(std::move(parts));
    main->Load();

    std::vector<FixtureUnit> units = kThreeChannels;
    units.push_back({4, "CV4-121-32K.tvd", 0, 0});
    units.push_back({4, "CV5-150-20K.tvd", 600, 0});
    const QString path = WriteFixture("Four.tvp", units, 4);
    main->OpenProject(path);
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue)
        << Messages().join('\n').toStdString();
    ctlTAVSystemCreator& fourth = wiring->FourthChannel();
    EXPECT_EQ(fourth.Panels(), 2);
    EXPECT_FALSE(fourth.isVisible());
    EXPECT_EQ(view(3).Panels(), 1);
    EXPECT_EQ(fourth.GetZukBaseElementInfo(2, 1).strBaseElementNotes, "channel 4 unit 2 key 1");
    // The compiler reads the same view as channel 4.
    compiler::CompilerChannel* built = wiring->CompilerChannels(*main).Channel(4);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Panels(), 2);
    EXPECT_EQ(built->GetZukBaseElementInfo(1, 3).strBaseElementNotes, "channel 4 unit 1 key 3");

    const auto before = AllKeys(&fourth);
    ASSERT_EQ(wiring->Files(*main).SaveProject(), 0);
    const QByteArray description = ReadFile(Temp() + "/Description.txt");
    const qsizetype layout3 = description.indexOf("[LAYOUT3]");
    ASSERT_GE(layout3, 0) << description.toStdString();
    EXPECT_TRUE(description.indexOf("PANEL301=CV4-121-32K.tvd", layout3) > layout3);
    EXPECT_TRUE(description.indexOf("PANEL302=CV5-150-20K.tvd", layout3) > layout3);
    EXPECT_FALSE(description.contains("PANEL202="));
    EXPECT_TRUE(QFileInfo::exists(Temp() + "/Panel302.bin"));

    ASSERT_EQ(wiring->Files(*main).CloseProject(false), 0);
    EXPECT_EQ(fourth.Panels(), 0);
    main->OpenProject(path);
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    EXPECT_EQ(fourth.Panels(), 2);
    EXPECT_EQ(view(3).Panels(), 1);
    EXPECT_EQ(AllKeys(&fourth), before);

    // The build takes the fourth channel too.
    main->commands().m_objProjectBuildAll->trigger();
    EXPECT_EQ(editor::gudtProject().Data.blnCompiled, editor::kTrue)
        << Messages().join('\n').toStdString();
    if (editordialogs::frmBuildReady* ready = ReadyDialog()) {
        ready->cmdOK->click();
    }
}

TEST_F(EditorProjectTest, TheBuildCommandBuildsTheOpenProjectAndSavesAnUnsavedOneFirst) {
    const QString path = WriteFixture("Plant.tvp", kThreeChannels, 3);
    main->OpenProject(path);
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    const QString output = Projects() + "/Plant.lyt";
    EXPECT_EQ(editor::gudtProject().Data.strOutputFilePath, output);

    ASSERT_TRUE(main->commands().m_objProjectBuildAll->isEnabled());
    main->commands().m_objProjectBuildAll->trigger();
    EXPECT_TRUE(QFileInfo(output).size() > 0) << Messages().join('\n').toStdString();
    EXPECT_EQ(editor::gudtProject().Data.blnCompiled, editor::kTrue);
    editordialogs::frmBuildReady* ready = ReadyDialog();
    ASSERT_NE(ready, nullptr);
    ready->cmdOK->click();
    EXPECT_TRUE(main->isEnabled());

    // A project without a file: the build asks, saves it through Save As once, then builds.
    editor::udtProjectData& data = editor::editorState().gudtProject.Data;
    data.strProjectPath.clear();
    data.strOutputFilePath.clear();
    const QString saved = Projects() + "/New plant.tvp";
    script->answerMessage(dialogs::Button::Yes);
    script->answerFile(saved);
    main->commands().m_objProjectBuildAll->trigger();
    EXPECT_TRUE(script->drained());
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(QFileInfo(Projects() + "/New plant.lyt").size() > 0);
    EXPECT_EQ(editor::gudtProject().Data.blnCompiled, editor::kTrue);
    if (editordialogs::frmBuildReady* again = ReadyDialog()) {
        again->cmdOK->click();
    }
}

TEST_F(EditorProjectTest, Screenshot) {
    main->setWindowState(Qt::WindowNoState);
    main->resize(1280, 860);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // One unit still listed under its legacy name and one of an older revision, which the user
    // takes from the library: both leave their lines in the output.
    std::vector<FixtureUnit> units = kThreeChannels;
    units[1].kind = FixtureUnit::Old;
    units[4].kind = FixtureUnit::Legacy;
    script->answerMessage(dialogs::Button::Yes);
    main->OpenProject(WriteFixture("Plant.tvp", units, 3));
    ASSERT_EQ(editor::gudtProject().Data.blnProjectOpen, editor::kTrue);
    EXPECT_TRUE(script->drained());
    const QStringList lines = OutputText().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2) << OutputText().toStdString();

    // The three channels side by side and the output's text, as the user arranges them.
    main->docking().arrange(5);
    editor::OutputWindow(*main)->SelectTab(1);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(main->gobjDocWindowSystemCreatorChannel(c)->isVisible()) << c;
    }
    const QString shots =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(main->grab().save(shots + "/editor-project-open.png"));
}

} // namespace
} // namespace tav::project::test
