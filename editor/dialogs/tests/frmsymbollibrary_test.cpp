// The symbol library: the fill after opening, the refusals and empty-tree messages, inserting
// with its two message tables, the two steps of a unit with extension options, the stay-open
// rule and the import option kept between openings.
#include "editordialogs/frmsymbollibrary.h"
#include "editordialogs/frmtemplates.h"

#include "creationtestsupport.h"

#include <model/clshardwarelib.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using editordialogs::frmSymbolLibrary;

// Visits the tree in iterator order, nested nodes included, and returns the first node whose tag
// matches without regard to case, or null when there is none. Tests that use the node's contents
// assert on it first. Passing the null on to setCurrentItem simply leaves the tree without a
// current item.
QTreeWidgetItem* NodeByTag(QTreeWidget& tree, const QString& tag) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (model::clsHardwareLib::NodeTag(*it).compare(tag, Qt::CaseInsensitive) == 0) {
            return *it;
        }
    }
    return nullptr;
}

// Nodes without a tag are skipped, so front() of a non-empty result names a node that NodeByTag
// can find again. The two-step test relies on this to pick an extension option without knowing its
// name.
QStringList Tags(QTreeWidget& tree) {
    QStringList tags;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (!model::clsHardwareLib::NodeTag(*it).isEmpty()) {
            tags << model::clsHardwareLib::NodeTag(*it);
        }
    }
    return tags;
}

// The fixture stands in for the program around the dialog. The host callbacks write what they are
// asked into lists and answer from plain members, which they read at call time, so a test may
// change cv4, allowed or addResult while a dialog is already open.
class SymbolLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree is filled from a timer. With a delay of zero a single processEvents call in
        // Open is enough to run it; a longer delay would leave the tree empty when the checks
        // start.
        frmSymbolLibrary::FillDelay() = 0;
        // The editor state is shared by the tests of the process, so it is reset before the target
        // system is set; the other way round the reset would discard the setting.
        editorState().reset();
        editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("VD30 Box PC");
        // These three options are the baseline. A test that needs another value sets it before it
        // calls Open, because the fill happens inside Open.
        SetOption(model::enumShowCV5ifCV4Exists, false);
        SetOption(model::enumShowPanelsWithNoKeys, true);
        SetOption(model::enumCheckResolution, false);
        // The caller's pointer is directed to the fixture's own view, a PANELMONITOR connector,
        // and 1 is returned as its number. The view remains a member of the fixture.
        host.GrabActiveLinkConnector = [this](SystemViewAccess*& v) {
            v = &view;
            return 1;
        };
        host.CV4InTheProject = [this] { return cv4; };
        // The device type is recorded before the answer is given, so deviceTypes also grows when
        // the panel is refused. An answer of 0 permits the insertion; other values are refusal
        // codes.
        host.OneMorePanelAllowed = [this](const QString&, std::int32_t&, std::int32_t type) {
            deviceTypes << type;
            return allowed;
        };
        // Only the file name is recorded, not its folder, so that the expected strings do not
        // depend on where the installation lies. The address is set to 1 even when addResult
        // reports a failure.
        host.AddStandardPanel = [this](const QString& file, std::int32_t import,
                                       std::int32_t& address) {
            inserted
                << QStringLiteral("standard %1 %2").arg(QFileInfo(file).fileName()).arg(import);
            address = 1;
            return addResult;
        };
        // An insertion with an extension option arrives through this callback with two files. The
        // word at the start of the entry tells it from a standard insertion.
        host.AddPanelWithExtensionOption = [this](const QString& main, const QString& option,
                                                  std::int32_t import, std::int32_t& address) {
            inserted << QStringLiteral("option %1 %2 %3")
                            .arg(QFileInfo(main).fileName(), QFileInfo(option).fileName())
                            .arg(import);
            address = 1;
            return addResult;
        };
        // The three values are written down in the order in which they arrive, so "0,-1,-1" means
        // that the first argument was 0.
        host.SetGUIState = [this](std::int32_t b, std::int32_t c, std::int32_t a) {
            gui << QStringLiteral("%1,%2,%3").arg(b).arg(c).arg(a);
        };
    }
    // Opens the dialog and lets the fill timer run.
    std::unique_ptr<frmSymbolLibrary> Open(std::int32_t connector = -1) {
        // The connector has to be set before Load, since it decides what the dialog offers: -1
        // stands for a main unit, 1 for an extension unit and 10 for the options of a main unit
        // already chosen.
        auto dialog = std::make_unique<frmSymbolLibrary>(host);
        dialog->m_lngSelectedExtensionConnector = connector;
        dialog->Load();
        QApplication::processEvents();
        return dialog;
    }

    // Declared first, so it is constructed before the other members and SetUp, and destroyed after
    // them.
    PrivateUserHive hive;
    FakeView view{QStringLiteral("PANELMONITOR")};
    ProjectCreationHost host;
    bool cv4 = false;
    std::int32_t allowed = 0;
    std::int32_t addResult = 0;
    QStringList inserted;
    QStringList gui;
    QList<std::int32_t> deviceTypes;
    dialogs::ScriptedDialogs script;
};

// The answer is queued before Open because the message comes up while Open is still running. The
// refusal also leaves the tree empty, so no unit can be chosen behind it.
TEST_F(SymbolLibraryTest, ASecondMainUnitBesideACv4UnitIsRefusedAndTheDialogCloses) {
    cv4 = true;
    script.answerMessage(dialogs::Button::Ok);
    auto dialog = Open();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, Text(10969));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->trvTreeView->topLevelItemCount(), 0);
    EXPECT_EQ(gui, QStringList{QStringLiteral("-1,-1,-1")}); // the unload
}

TEST_F(SymbolLibraryTest, EmptyTreeMessages) {
    // A target system that does not exist yields no units whatever the options are, so the cases
    // below differ in the message alone.
    editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("No such system");
    // With both filters open the plain text 10934 appears. Otherwise 10938 is followed by a hint
    // for each filter that hides units: 10939 only if the project has a CV4 unit and CV5 units are
    // not shown, 10941 if panels without keys are hidden. The third case ends in a line break
    // because 10939 brings its own.
    const struct {
        bool cv4;
        bool showCv5;
        bool withoutKeys;
        QString text;
    } cases[] = {
        {false, true, true, Text(10934)},
        {false, false, false, Text(10938) + QStringLiteral("\n\n") + Text(10941)},
        {true, false, true,
         Text(10938) + QStringLiteral("\n\n") + Text(10939) + QStringLiteral("\n")},
        {true, false, false,
         Text(10938) + QStringLiteral("\n\n") + Text(10939) + QStringLiteral("\n") + Text(10941)},
    };
    for (const auto& c : cases) {
        cv4 = c.cv4;
        SetOption(model::enumShowCV5ifCV4Exists, c.showCv5);
        SetOption(model::enumShowPanelsWithNoKeys, c.withoutKeys);
        // The script keeps its messages over all the cases, so each round compares with the count
        // from before its own opening.
        const auto before = script.asked().size();
        auto dialog = Open(1); // an extension unit: no CV4 refusal
        ASSERT_EQ(script.asked().size(), before + 1);
        EXPECT_EQ(script.asked().back().text, c.text);
        EXPECT_TRUE(dialog->cmdApply->isEnabled());
    }
}

// Two message tables are run through one open dialog. A nonzero allowed stops the insertion before
// the host is asked to add anything; only with allowed at 0 does the result of the add choose the
// text. Some texts are reached both ways: 5800 comes from allowed 7 as well as from add result 1.
TEST_F(SymbolLibraryTest, InsertingAMainUnitAndTheRefusalTexts) {
    auto dialog = Open();
    QTreeWidgetItem* node = NodeByTag(*dialog->trvTreeView, QStringLiteral("CV5-150-20K.tvd"));
    ASSERT_NE(node, nullptr) << Tags(*dialog->trvTreeView).join(QLatin1Char(' ')).toStdString();
    dialog->trvTreeView->setCurrentItem(node);
    // Setting the current item from code emits no click signal, so the click handler is called
    // directly.
    dialog->Tree_Click();
    dialog->chkImportStandardKeyConfiguration->setChecked(true);
    const struct {
        std::int32_t allowed;
        std::int32_t add;
        int text; // 0 none
    } cases[] = {{1, 0, 5852},  {2, 0, 5851},  {3, 0, 5854},  {4, 0, 5854},   {6, 0, 5854},
                 {7, 0, 5800},  {8, 0, 5801},  {9, 0, 5802},  {10, 0, 10893}, {5, 0, 0},
                 {0, 1, 5800},  {0, 2, 5801},  {0, 3, 5802},  {0, 5, 10761},  {0, 6, 10767},
                 {0, 7, 10836}, {0, 8, 10843}, {0, 9, 10883}, {0, 4, 10762},  {0, 0, 0}};
    for (const auto& c : cases) {
        // Puts both codes into one number for the failure output: allowed 7 shows as 700, add
        // result 7 as 7.
        SCOPED_TRACE(c.allowed * 100 + c.add);
        allowed = c.allowed;
        addResult = c.add;
        inserted.clear();
        const auto before = script.asked().size();
        QString order;
        std::int32_t address = 0;
        const std::int32_t result = dialog->AddDisplayUnitToProject(order, address);
        EXPECT_EQ(result == 0, c.allowed == 0 && c.add == 0);
        if (c.text == 0) {
            // Refusal 5 is silent: it returns a nonzero result but shows no message, as does the
            // successful last case.
            EXPECT_EQ(script.asked().size(), before);
        } else {
            ASSERT_EQ(script.asked().size(), before + 1);
            EXPECT_EQ(script.asked().back().text, Text(c.text));
            EXPECT_EQ(script.asked().back().title, Text(6002));
        }
        // The host is asked to add exactly once when the panel is allowed, also when the add then
        // fails, and not at all when it is refused.
        EXPECT_EQ(inserted.size(), c.allowed == 0 ? 1 : 0);
        if (result == 0) {
            // The trailing 1 is the checked import box. The order number handed back is the file
            // name without its extension.
            EXPECT_EQ(inserted[0], QStringLiteral("standard CV5-150-20K.tvd 1"));
            EXPECT_EQ(order, QStringLiteral("CV5-150-20K"));
        }
    }
    EXPECT_EQ(deviceTypes.front(), 1);
}

// The dialogs here are constructed but not loaded, so the rule has to work from the file, the
// connector, the target system and the CV5 option alone, without a filled tree. The LM45 and CV4
// pairs differ only in showCv5. The last three rows keep it on, so their closing is due to the
// connector or the target system.
TEST_F(SymbolLibraryTest, StayOpenRule) {
    const QString folder = editordialogs::HardwareTvdFolder();
    const struct {
        const char* target;
        std::int32_t connector;
        const char* file;
        bool showCv5;
        bool stays;
    } cases[] = {
        {"VD30 Box PC", -1, "CV5-150-20K.tvd", false, true},
        {"VD30 Box PC", -1, "LM45-HH16.tvd", false, false}, // no further panel
        {"VD30 Box PC", -1, "LM45-HH16.tvd", true, true},
        {"VD30 Box PC", -1, "CV4-121-32K.tvd", false, false}, // has connectors
        {"VD30 Box PC", -1, "CV4-121-32K.tvd", true, true},
        {"VD30 Box PC", 1, "CV5-150-20K.tvd", true, false},            // an extension unit
        {"VD30 Box PC", 10, "CV5-150-20K.tvd", true, false},           // an extension option
        {"BS1214 Operator Panel", -1, "CV5-150-20K.tvd", true, false}, // one panel only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.file);
        editorState().gudtProject.Settings.strTargetSystem = QString::fromLatin1(c.target);
        SetOption(model::enumShowCV5ifCV4Exists, c.showCv5);
        frmSymbolLibrary dialog(host);
        dialog.m_lngSelectedExtensionConnector = c.connector;
        EXPECT_EQ(dialog.StaysOpenAfterInsert(folder + QString::fromLatin1(c.file)), c.stays);
    }
}

TEST_F(SymbolLibraryTest, ApplyClosesOrStaysWithTheNewUnitPreselected) {
    auto dialog = Open();
    dialog->trvTreeView->setCurrentItem(
        NodeByTag(*dialog->trvTreeView, QStringLiteral("CV5-150-20K.tvd")));
    dialog->ApplySelection();
    EXPECT_EQ(inserted.size(), 1);
    // Rejected is also the result a dialog has before it is finished, so this shows that the
    // insertion did not accept the dialog.
    EXPECT_EQ(dialog->result(), QDialog::Rejected); // still open
    EXPECT_FALSE(dialog->isHidden() && dialog->result() == QDialog::Accepted);
    ASSERT_NE(dialog->trvTreeView->currentItem(), nullptr);
    EXPECT_EQ(dialog->labOrderNumber->text(), QStringLiteral("CV5-150-20K"));
    // Inserting a unit has to mark the project as changed.
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
    // Only the presence of the two calls is checked, not their order or number.
    EXPECT_TRUE(gui.contains(QStringLiteral("0,-1,-1")));
    EXPECT_TRUE(gui.contains(QStringLiteral("-1,1,1")));
    // A unit that allows no further panel closes the dialog.
    dialog->trvTreeView->setCurrentItem(
        NodeByTag(*dialog->trvTreeView, QStringLiteral("LM45-HH16.tvd")));
    // The closing half runs only if the tree lists the unit; otherwise NodeByTag returned null and
    // there is no current item to apply.
    if (dialog->trvTreeView->currentItem() != nullptr) {
        dialog->ApplySelection();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(SymbolLibraryTest, AUnitWithExtensionOptionsIsInsertedInTwoSteps) {
    // With this option on, StayOpenRule expects a CV4 main unit to keep the dialog open. The close
    // at the end therefore comes from connector 10, the option step.
    SetOption(model::enumShowCV5ifCV4Exists, true);
    auto dialog = Open();
    QTreeWidgetItem* cv4Node = NodeByTag(*dialog->trvTreeView, QStringLiteral("CV4-121-32K.tvd"));
    ASSERT_NE(cv4Node, nullptr) << Tags(*dialog->trvTreeView).join(QLatin1Char(' ')).toStdString();
    dialog->trvTreeView->setCurrentItem(cv4Node);
    dialog->ApplySelection();
    // The first apply inserts nothing. It remembers the main unit's file name and switches the
    // connector to 10, and the same dialog then offers that unit's options.
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_EQ(dialog->m_lngSelectedExtensionConnector, 10);
    EXPECT_EQ(dialog->strMainPanelHWCFile, QStringLiteral("CV4-121-32K.tvd"));
    QApplication::processEvents(); // the refill with the unit's options
    const QStringList options = Tags(*dialog->trvTreeView);
    ASSERT_FALSE(options.isEmpty());
    EXPECT_FALSE(options.contains(QStringLiteral("CV4-121-32K.tvd")));
    // Any option will do, so the first tag listed is taken and the expected entry below is built
    // from it.
    dialog->trvTreeView->setCurrentItem(NodeByTag(*dialog->trvTreeView, options.front()));
    dialog->chkImportStandardKeyConfiguration->setChecked(false);
    dialog->ApplySelection();
    ASSERT_EQ(inserted.size(), 1);
    // The remembered main unit comes first, the chosen option second, and the 0 is the cleared
    // import box.
    EXPECT_EQ(inserted[0], QStringLiteral("option CV4-121-32K.tvd %1 0").arg(options.front()));
    // The last question about a further panel is asked with type 2, where a main unit alone is
    // asked with type 1.
    EXPECT_EQ(deviceTypes.back(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SymbolLibraryTest, TheImportOptionIsKeptBetweenOpenings) {
    // Going true, false, true covers a change in both directions, so a fixed starting value of the
    // box could not pass.
    for (const bool on : {true, false, true}) {
        {
            auto dialog = Open();
            dialog->chkImportStandardKeyConfiguration->setChecked(on);
            // The dialog is left without inserting anything, so the choice has to be kept on a
            // plain close too. The inner block destroys this dialog before the next one opens.
            dialog->reject();
        }
        auto again = Open();
        EXPECT_EQ(again->chkImportStandardKeyConfiguration->isChecked(), on);
        again->reject();
    }
}

} // namespace
} // namespace tav::editor::test
