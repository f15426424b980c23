// The assembled editor: Help About shows the about box modal over the main window.
#include "windowstestsupport.h"

#include <editorapp/editorparts.h>
#include <editordialogs/frmabout.h>

#include <QAction>
#include <QListWidget>

namespace tav::editor::testing {
namespace {

class HelpAboutTest : public ShellTest {};

TEST_F(HelpAboutTest, ShowsTheAboutBoxOverTheMainWindow) {
    frmMain window(EditorParts());
    window.Load();
    QWidget* parent = nullptr;
    int ownLibraries = 0;
    // The answer is queued before the command runs because trigger() returns only after the modal
    // box has closed. Parent and count are copied out while the box is still open.
    dialogs().answerDialog([&](QDialog& dialog) {
        auto* about = qobject_cast<frmAbout*>(&dialog);
        ASSERT_NE(about, nullptr);
        parent = about->parentWidget();
        ownLibraries = about->lstTavoraLocalComponents()->count();
        dialog.accept();
    });
    QAction* command = window.docking().command(QStringLiteral("HelpAbout"));
    ASSERT_NE(command, nullptr);
    // A disabled action ignores trigger(), so the command is switched on by hand to make the test
    // independent of the state after loading.
    command->setEnabled(true);
    command->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(ownLibraries, 6);
}

} // namespace
} // namespace tav::editor::testing
