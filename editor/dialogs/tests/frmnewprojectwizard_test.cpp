// The new-project wizard and the template dialog, driven through the dialog seam page by page.
#include "editordialogs/frmnewprojectwizard.h"
#include "editordialogs/frmtemplates.h"

#include "creationtestsupport.h"

#include <model/clshardwarelib.h>
#include <platform/dialogs.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using namespace tav::editordialogs;

// The node of the first unit (a node with a file as its tag).
QTreeWidgetItem* FirstUnitNode(QTreeWidget& tree) {
    // Walks the whole tree from the top, parents before their children, and skips nodes without a
    // file. Gives null if no node has one.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (!model::clsHardwareLib::NodeTag(*it).isEmpty()) {
            return *it;
        }
    }
    return nullptr;
}

// Picks an entry the way a user would. The ASSERT leaves only this helper when the name is not
// listed, so the calling page script still runs on after the failure.
void SelectTarget(QComboBox& box, const QString& name) {
    const int at = box.findText(name);
    ASSERT_GE(at, 0) << name.toStdString();
    box.setCurrentIndex(at);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand for the page to react.
    emit box.activated(at);
}

// Gives each test its own user hive, installation, view and dialog script, and a host whose
// callbacks write what the wizard reports into the fixture's fields. The editor state is shared by
// the whole process and is therefore reset in SetUp.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        editorState().reset();
        editorState().gintZoomFactor = 100;
        // The first SetOption in a fresh hive, so it also copies the machine's defaults there. The
        // hive is a member and thus already in place when SetUp runs.
        SetOption(model::enumFixProjectFolder, false);
        // Lies inside the temporary installation and vanishes with it. It has to exist, because
        // the name page asks about a missing folder and that message would upset the scripts. It
        // has no slash at its end, and some tests compare against exactly this form.
        work = install.Root() + QStringLiteral("w");
        QDir().mkpath(work);
        // Only channel 1 has a view; the wizard gets null for any other number.
        host.Channel = [this](int n) -> SystemViewAccess* { return n == 1 ? &channel1 : nullptr; };
        // Keeps only the first of the three values, one entry per call, so a test can check the
        // number of calls as well.
        host.SetGUIState = [this](std::int32_t b, std::int32_t, std::int32_t) { gui << b; };
        host.EnableFileCommands = [this] { ++fileCommands; };
        host.SetChannelWindow1Caption = [this](const QString& c) { caption = c; };
    }

    // Page 1 with the new-project option, page 2 with the name and folder.
    void ScriptToTargetPage(const QString& name, const QString& folder) {
        // Answers are queued in the order in which the dialogs will open. No option is chosen
        // here, so this relies on the new-project option being the default.
        script.answerDialog(
            [](QDialog& d) { static_cast<frmNewProjectWizard&>(d).cmdForward->click(); });
        // Name and folder are captured by value because the script runs later, in Run, when this
        // method's parameters are gone.
        script.answerDialog([name, folder](QDialog& d) {
            auto& page = static_cast<frmNewProject&>(d);
            page.txtProjectName->setText(name);
            page.txtPath2Project->setText(folder);
            page.cmdForward->click();
        });
    }
    // Blocks until the wizard has ended, so every dialog and message answer must be queued before
    // the call or from within a page's script.
    void Run() {
        frmNewProjectWizard first(host);
        first.Load();
        dialogs::execDialog(first);
    }

    // The hive and the installation come first because the members after them, and SetUp, depend
    // on the environment they set.
    PrivateUserHive hive;
    PrivateInstallation install;
    QString work;
    FakeView channel1{QStringLiteral("BSLINK")};
    ProjectCreationHost host;
    QList<std::int32_t> gui;
    int fileCommands = 0;
    QString caption;
    dialogs::ScriptedDialogs script;
};

// Needs no fixture, as the check is a static function that looks at the text alone. Blanks and
// dots inside a name pass; the empty name, path separators, wildcards, quotes, tabs and line
// breaks do not.
TEST(WizardNameTest, ProjectNames) {
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {{"Plant", true}, {"a b", true},  {"a.b", true},  {"", false},     {"a:b", false},
                 {"a\"b", false}, {"a|b", false}, {"a/b", false}, {"a\\b", false}, {"a*b", false},
                 {"a?b", false},  {"a<b", false}, {"a>b", false}, {"a\tb", false}, {"a\nb", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(frmNewProject::ProjectNameAllowed(QString::fromLatin1(c.name)), c.allowed)
            << c.name;
    }
}

TEST_F(WizardTest, MultiPanelTargetSkipsTheUnitPageAndFinishNamesTheProject) {
    // The folder is given with a slash at its end, while the checks below expect strProjectFolder
    // without it and the file path with a single slash.
    ScriptToTargetPage(QStringLiteral("Plant"), work + QStringLiteral("/"));
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectTargetSystem&>(d);
        SelectTarget(*page.cmbTargetSystems, QStringLiteral("Tolex 14"));
        page.cmdForward->click();
    });
    // The fourth dialog must already be the summary. The unit page would come here for a target
    // that takes a single main unit.
    script.answerDialog([this](QDialog& d) {
        auto& page = static_cast<frmNewProjectSummary&>(d);
        EXPECT_EQ(page.txtProjectFile->text(), work + QStringLiteral("/Plant.tvp"));
        EXPECT_EQ(page.txtTargetSystem->text(), QStringLiteral("Tolex 14"));
        // Asks whether the field would show if the page did, so the answer does not depend on the
        // window's own state.
        EXPECT_FALSE(page.txtMainDisplay->isVisibleTo(&page));
        EXPECT_EQ(page.labDeviceInterface->text(), Text(5029));
        page.cmdForward->click();
    });
    Run();
    // Every scripted answer has to be used and no dialog may have gone without one, so a page too
    // many or too few shows up here.
    EXPECT_TRUE(script.drained());
    EXPECT_EQ(script.unanswered(), 0);
    const auto& data = editorState().gudtProject.Data;
    // The typed name gets the project extension: Plant becomes Plant.tvp, and the output file
    // Plant.lyt lies beside it in the same folder.
    EXPECT_EQ(data.strProjectName, QStringLiteral("Plant.tvp"));
    EXPECT_EQ(data.strProjectPath, work + QStringLiteral("/Plant.tvp"));
    EXPECT_EQ(data.strOutputFilePath, work + QStringLiteral("/Plant.lyt"));
    EXPECT_EQ(data.blnModified, kTrue);
    const auto& answers = editorState().gudtNewProject;
    EXPECT_EQ(answers.blnFinished, kTrue);
    EXPECT_EQ(answers.blnFromTemplate, kFalse);
    EXPECT_EQ(answers.blnInsertMainDisplay, kFalse);
    EXPECT_EQ(answers.strTargetSystem, QStringLiteral("Tolex 14"));
    EXPECT_EQ(answers.strProjectFolder, work);
    // Without a main unit in the answers, finishing must not call AddPanel at all.
    EXPECT_TRUE(channel1.added.empty());
    EXPECT_EQ(caption, QStringLiteral("Plant.tvp"));
    EXPECT_EQ(editorState().gblnWizardBack, kFalse);
    // The folder is remembered for the next project.
    EXPECT_EQ(
        model::clsRegistry().LoadTavoraUserSpecificParameters(model::enumZukWinEditProjectFolder),
        work);
}

TEST_F(WizardTest, MultiPanelValueDecidesWhetherTheUnitPageComes) {
    // Both are copies of the system used in the first case, so the three targets differ only in
    // their MULTIPANEL value. The copies with 1 and -1 skip the unit page.
    install.AddTargetSystem(QStringLiteral("One"), QStringLiteral("BS1214 Operator Panel"), 1);
    install.AddTargetSystem(QStringLiteral("Minus"), QStringLiteral("BS1214 Operator Panel"), -1);
    const struct {
        const char* target;
        bool unitPage;
    } cases[] = {{"BS1214 Operator Panel", true}, {"One", false}, {"Minus", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The rounds share one editor state; without this the target and other answers of one
        // round would still be there in the next.
        editorState().gudtNewProject = {};
        QString pageName;
        ScriptToTargetPage(QStringLiteral("P"), work);
        script.answerDialog([&c](QDialog& d) {
            auto& page = static_cast<frmNewProjectTargetSystem&>(d);
            SelectTarget(*page.cmbTargetSystems, QString::fromLatin1(c.target));
            page.cmdForward->click();
        });
        // Which page opens is the question here, so the script reads the object name and casts
        // only to the base class that both possible pages share.
        script.answerDialog([&pageName](QDialog& d) {
            pageName = d.objectName();
            static_cast<WizardPage&>(d).cmdCancel->click();
        });
        Run();
        EXPECT_EQ(pageName, c.unitPage ? QStringLiteral("frmNewProjectInsertMainDisplay")
                                       : QStringLiteral("frmNewProjectSummary"));
        EXPECT_EQ(editorState().gudtNewProject.blnFinished, kFalse);
    }
}

TEST_F(WizardTest, SinglePanelFinishAddsAnUndeletableUnitAndBackReselectsIt) {
    ScriptToTargetPage(QStringLiteral("Line"), work);
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectTargetSystem&>(d);
        SelectTarget(*page.cmbTargetSystems, QStringLiteral("BS1214 Operator Panel"));
        page.cmdForward->click();
    });
    QString chosen;
    // Page 4: the root is refused, a unit is taken; page 5 goes back; page 4 shows the unit
    // again and goes on; page 5 finishes.
    script.answerDialog([this, &chosen](QDialog& d) {
        auto& page = static_cast<frmNewProjectInsertMainDisplay&>(d);
        auto& tree = *page.trvHWCFileTreeView;
        // The root node stands for no file, so going on with it must bring the message and leave
        // the page open.
        tree.setCurrentItem(tree.topLevelItem(0));
        // Setting the current item only moves the selection, so the click handler is called by
        // hand.
        page.Tree_Click();
        // Queued before the click because the message is asked, and must be answered, while click
        // is still running.
        script.answerMessage(dialogs::Button::Ok);
        page.cmdForward->click();
        EXPECT_EQ(script.asked().back().text, Text(3037));
        QTreeWidgetItem* unit = FirstUnitNode(tree);
        ASSERT_NE(unit, nullptr);
        // Kept as text, since the nodes are replaced when the page is filled again and the name is
        // what can be compared afterwards.
        chosen = unit->text(0);
        tree.setCurrentItem(unit);
        page.Tree_Click();
        EXPECT_FALSE(page.labOrderNumber->text().isEmpty());
        // The click does not return until page 5 has been answered, so the checks below already
        // see page 4 after the way back.
        page.cmdForward->click(); // to page 5, which goes back
        ASSERT_NE(tree.currentItem(), nullptr);
        EXPECT_EQ(tree.currentItem()->text(0), chosen);
        EXPECT_NE(tree.currentItem(), unit); // the tree was filled anew
        page.cmdForward->click();            // to page 5 again
    });
    // The two answers for page 5 in their order: the first visit goes back, the second, queued
    // next, finishes.
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdBack->click(); });
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectSummary&>(d);
        EXPECT_TRUE(page.txtMainDisplay->isVisibleTo(&page));
        page.cmdForward->click();
    });
    Run();
    EXPECT_TRUE(script.drained());
    const auto& answers = editorState().gudtNewProject;
    EXPECT_EQ(answers.blnFinished, kTrue);
    EXPECT_EQ(answers.strMainDisplayName, chosen);
    // An ASSERT because the lines after it index the first unit and the first added file.
    ASSERT_EQ(channel1.units.size(), 1u);
    EXPECT_FALSE(channel1.units[0].bDeleteable); // family 9
    // The view gets the full path: it begins with the installation's hardware folder and ends with
    // the file name kept in the answers.
    EXPECT_TRUE(channel1.added[0].endsWith(answers.strMainDisplayHWCFile));
    EXPECT_TRUE(
        channel1.added[0].startsWith(install.Root() + QStringLiteral("Tavora/Hardware/Tvd/")));
}

TEST_F(WizardTest, RefusedMainUnitIsReported) {
    // Makes the view's AddPanel return 6, so the refusal comes only at the end, when the summary
    // page inserts the unit.
    channel1.addResult = 6;
    ScriptToTargetPage(QStringLiteral("Line"), work);
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectTargetSystem&>(d);
        SelectTarget(*page.cmbTargetSystems, QStringLiteral("BS1214 Operator Panel"));
        page.cmdForward->click();
    });
    script.answerDialog([](QDialog& d) {
        auto& page = static_cast<frmNewProjectInsertMainDisplay&>(d);
        page.trvHWCFileTreeView->setCurrentItem(FirstUnitNode(*page.trvHWCFileTreeView));
        page.Tree_Click();
        page.cmdForward->click();
    });
    script.answerDialog([](QDialog& d) { static_cast<WizardPage&>(d).cmdForward->click(); });
    // Answers the message that follows the summary's Forward. It is queued last because all the
    // pages come before it.
    script.answerMessage(dialogs::Button::Ok);
    Run();
    ASSERT_FALSE(script.asked().empty());
    EXPECT_EQ(script.asked().back().text, Text(10767));
}

// Opens the name page directly, once per case, and checks the first message it asks and whether
// the target page is reached. The cases share the folder on disk, so their order matters.
TEST_F(WizardTest, NamePageRules) {
    // A leading dot marks a folder as hidden on Unix; such a folder is refused with a message of
    // its own.
    QDir().mkpath(work + QStringLiteral("/.hidden"));
    QFile existing(work + QStringLiteral("/Old.tvp"));
    existing.open(QIODevice::WriteOnly);
    existing.close();
    // Not created here. The No case must stand before the Yes case, because Yes creates the folder
    // and the question would then not come again.
    const QString missing = work + QStringLiteral("/new");
    const struct {
        const char* why;
        QString name;
        QString folder;
        std::vector<dialogs::Button> answers;
        int text; // the last message's text number; 0 none
        bool forward;
    } cases[] = {
        {"empty name", QString(), work, {dialogs::Button::Ok}, 3033, false},
        {"colon", QStringLiteral("a:b"), work, {dialogs::Button::Ok}, 3033, false},
        {"empty folder", QStringLiteral("P"), QString(), {dialogs::Button::Ok}, 3034, false},
        {"root", QStringLiteral("P"), QStringLiteral("/"), {dialogs::Button::Ok}, 3034, false},
        {"existing, No", QStringLiteral("Old"), work, {dialogs::Button::No}, 10896, false},
        {"existing, Yes", QStringLiteral("Old"), work, {dialogs::Button::Yes}, 10896, true},
        {"hidden",
         QStringLiteral("P"),
         work + QStringLiteral("/.hidden"),
         {dialogs::Button::Ok},
         10904,
         false},
        {"missing, No", QStringLiteral("P"), missing, {dialogs::Button::No}, 3035, false},
        {"missing, Yes",
         QStringLiteral("P"),
         missing + QStringLiteral("/"),
         {dialogs::Button::Yes},
         3035,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        editorState().gudtNewProject = {};
        bool reachedTarget = false;
        script.answerDialog([&](QDialog& d) {
            auto& page = static_cast<frmNewProject&>(d);
            page.txtProjectName->setText(c.name);
            page.txtPath2Project->setText(c.folder);
            for (const auto answer : c.answers) {
                script.answerMessage(answer);
            }
            // The list of asked messages grows over all cases, so its size before the click is the
            // index of this case's first message.
            const auto before = script.asked().size();
            // Queued only when the target page is expected; otherwise the unused answer would be
            // left over for the next case.
            if (c.forward) {
                script.answerDialog([&](QDialog& target) {
                    reachedTarget = true;
                    static_cast<WizardPage&>(target).cmdBack->click();
                });
            }
            // Returns after the target page, if it came, has gone back, so this page is still open
            // and its state can be checked.
            page.cmdForward->click();
            ASSERT_GT(script.asked().size(), before);
            EXPECT_EQ(script.asked()[before].text, Text(c.text));
            // Holds after a refusal as well as after the way back: the user must be able to try
            // again.
            EXPECT_TRUE(page.cmdForward->isEnabled());
            // Closes the page in every case, or execDialog below would not return.
            page.cmdCancel->click();
        });
        frmNewProject page(host, editorState());
        page.Load();
        dialogs::execDialog(page);
        EXPECT_EQ(reachedTarget, c.forward);
        if (c.forward) {
            // A slash at the end is dropped from the stored folder: work/new/ is kept as work/new.
            EXPECT_EQ(editorState().gudtNewProject.strProjectFolder,
                      c.folder.endsWith(QLatin1Char('/')) ? c.folder.chopped(1) : c.folder);
        }
    }
    // Answering Yes to the missing folder must really have created it.
    EXPECT_TRUE(QFileInfo(missing).isDir());
}

TEST_F(WizardTest, CancelAndTheCloseBoxEndTheWizardUnfinished) {
    // Both ways out are held to the same results. The counters are cleared for each round so that
    // the second does not see the calls of the first.
    for (const bool closeBox : {false, true}) {
        gui.clear();
        fileCommands = 0;
        // Set beforehand, so that kFalse after the run can only have been written by the wizard
        // itself.
        editorState().gudtNewProject.blnFinished = kTrue;
        ScriptToTargetPage(QStringLiteral("P"), work);
        script.answerDialog([closeBox](QDialog& d) {
            if (closeBox) {
                // Goes through the dialog's close event, as the window's close box does, and not
                // through the Cancel button.
                d.close();
            } else {
                static_cast<WizardPage&>(d).cmdCancel->click();
            }
        });
        Run();
        EXPECT_EQ(editorState().gudtNewProject.blnFinished, kFalse);
        // Exactly one call with 0 as its first value; a second call, even with the same value,
        // would fail the comparison.
        EXPECT_EQ(gui, QList<std::int32_t>{0});
        EXPECT_EQ(fileCommands, 1);
        EXPECT_EQ(editorState().gblnWizardBack, kFalse);
    }
}

TEST_F(WizardTest, TemplatesAreListedWithoutRegardToCaseAndChosenOrDeleted) {
    // Three files give two entries: the extension counts in either case, the text file is left
    // out, and the list shows the names without their extension.
    install.AddTemplate(QStringLiteral("b-line.tvp"));
    install.AddTemplate(QStringLiteral("A-Line.TVP"));
    install.AddTemplate(QStringLiteral("notes.txt"));
    frmNewProjectWizard page(host);
    page.Load();
    ASSERT_EQ(page.ListView1->count(), 2);
    EXPECT_EQ(page.ListView1->item(0)->text(), QStringLiteral("A-Line"));
    EXPECT_EQ(page.ListView1->item(1)->text(), QStringLiteral("b-line"));
    EXPECT_TRUE(page.optTypeOfProject[1]->isEnabled());
    EXPECT_FALSE(page.ListView1->isEnabled());
    // The list can be used only while the template option is chosen.
    page.optTypeOfProject[1]->click();
    EXPECT_TRUE(page.ListView1->isEnabled());
    // Delete: No keeps, Yes deletes.
    page.ListView1->setCurrentRow(0);
    script.answerMessage(dialogs::Button::No);
    EXPECT_FALSE(DeleteSelectedTemplate(&page, *page.ListView1));
    EXPECT_TRUE(QFileInfo::exists(install.Templates() + QStringLiteral("A-Line.TVP")));
    script.answerMessage(dialogs::Button::Yes);
    EXPECT_TRUE(DeleteSelectedTemplate(&page, *page.ListView1));
    EXPECT_FALSE(QFileInfo::exists(install.Templates() + QStringLiteral("A-Line.TVP")));
    EXPECT_EQ(script.asked().back().text, Text(9009));
    // Choosing the other one ends the wizard with its path.
    page.ListView1->setCurrentRow(0);
    page.cmdForward->click();
    const auto& answers = editorState().gudtNewProject;
    EXPECT_EQ(answers.blnFinished, kTrue);
    EXPECT_EQ(answers.blnFromTemplate, kTrue);
    // For a template, strProjectName holds the template's full path, not a bare name.
    EXPECT_EQ(answers.strProjectName, install.Templates() + QStringLiteral("b-line.tvp"));
}

TEST_F(WizardTest, DeletingTheLastTemplateSelectsTheNewProjectOption) {
    install.AddTemplate(QStringLiteral("only.tvp"));
    // The wizard's first page and the template dialog must behave alike here, so one body checks
    // both through the list and the options they have in common.
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog);
        // The first round deletes the file, so it has to be put back before the second dialog
        // loads.
        install.AddTemplate(QStringLiteral("only.tvp"));
        // Keeps whichever dialog was made alive to the end of the round. The list and option
        // pointers belong to that dialog and must not be used after it.
        std::unique_ptr<QDialog> owner;
        QListWidget* list = nullptr;
        std::array<QRadioButton*, 2> options{};
        if (dialog) {
            auto d = std::make_unique<frmNewProjectfromTemplate>();
            d->Load();
            list = d->ListView1;
            options = d->optTemplateOrNot;
            owner = std::move(d);
        } else {
            auto d = std::make_unique<frmNewProjectWizard>(host);
            d->Load();
            list = d->ListView1;
            options = d->optTypeOfProject;
            owner = std::move(d);
        }
        options[1]->click();
        list->setCurrentRow(0);
        list->setFocus();
        script.answerMessage(dialogs::Button::Yes);
        // The Delete key on the list.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // Delivered at once, so the question has been answered and the list refilled when the call
        // returns.
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(list->count(), 0);
        // With nothing left to choose, the template option is disabled and the choice falls back
        // to the new project.
        EXPECT_TRUE(options[0]->isChecked());
        EXPECT_FALSE(options[1]->isEnabled());
    }
}

// Three dialogs one after another, each in its own block, all writing to the same answers: a
// target system, a template, then Cancel.
TEST_F(WizardTest, TemplateDialog) {
    {
        frmNewProjectfromTemplate dialog;
        dialog.Load();
        // No template exists yet, so only the target system can be chosen.
        EXPECT_FALSE(dialog.optTemplateOrNot[1]->isEnabled());
        EXPECT_TRUE(dialog.cmbTargetSystems->isEnabled());
        SelectTarget(*dialog.cmbTargetSystems, QStringLiteral("VD30 Box PC"));
        dialog.cmdOK->click();
        // The dialog is never run modally; accepting it sets the result all the same.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const auto& answers = editorState().gudtNewProject;
        EXPECT_EQ(answers.blnFinished, kTrue);
        EXPECT_EQ(answers.blnFromTemplate, kFalse);
        EXPECT_EQ(answers.blnHPXEnabled, kTrue);
        EXPECT_EQ(answers.strTargetSystem, QStringLiteral("VD30 Box PC"));
    }
    install.AddTemplate(QStringLiteral("Line.tvp"));
    {
        frmNewProjectfromTemplate dialog;
        dialog.Load();
        dialog.optTemplateOrNot[1]->click();
        EXPECT_FALSE(dialog.cmbTargetSystems->isEnabled());
        EXPECT_TRUE(dialog.ListView1->isEnabled());
        // The test selects no row, so the dialog itself must have a template selected for OK to
        // take it.
        dialog.cmdOK->click();
        EXPECT_EQ(editorState().gudtNewProject.strProjectName,
                  install.Templates() + QStringLiteral("Line.tvp"));
        EXPECT_EQ(editorState().gudtNewProject.blnFromTemplate, kTrue);
    }
    {
        frmNewProjectfromTemplate dialog;
        dialog.Load();
        dialog.cmdCancel->click();
        // The block before left this at kTrue, so Cancel must have cleared it.
        EXPECT_EQ(editorState().gudtNewProject.blnFinished, kFalse);
    }
}

} // namespace
} // namespace tav::editor::test
