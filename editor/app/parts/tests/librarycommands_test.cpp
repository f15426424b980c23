// The library commands in the assembled editor: each opens its dialog or asks its question over
// the main window.
#include "shelltestsupport.h"

#include <editorapp/editorparts.h>
#include <editordialogs/frmaddhwcfile.h>
#include <editordialogs/frmimporttargetsystemfile.h>
#include <editorshell/frmmain.h>
#include <model/clslanguage.h>

#include <QAction>

namespace tav::editor::testing {
namespace {

class LibraryCommandsTest : public ShellTest {};

TEST_F(LibraryCommandsTest, CommandsReachTheirDialogsAndQuestions) {
    frmMain window(EditorParts());
    window.Load();
    const auto trigger = [&](const char* key) {
        QAction* command = window.docking().command(QLatin1String(key));
        ASSERT_NE(command, nullptr) << key;
        command->setEnabled(true);
        command->trigger();
    };
    QStringList shown;
    dialogs().answerDialog([&](QDialog& dialog) {
        shown << dialog.metaObject()->className();
        EXPECT_EQ(dialog.parentWidget(), &window);
        auto* import = qobject_cast<editordialogs::frmImportTargetSystemFile*>(&dialog);
        EXPECT_TRUE(import == nullptr || import->CheckTSYForTVDFile);
    });
    dialogs().answerDialog([&](QDialog& dialog) { shown << dialog.metaObject()->className(); });
    trigger("ExtrasAddDisplayUnitToHardwarelibrary");
    trigger("ExtrasImportTargetSystemFile");
    EXPECT_EQ(shown, (QStringList{"tav::editordialogs::frmAddHWCFile",
                                  "tav::editordialogs::frmImportTargetSystemFile"}));
    // Without a project: Save as template asks whether to save first (No here), the setup disk
    // finds no units.
    dialogs().answerMessage(tav::dialogs::Button::No);
    trigger("FileSaveAsTemplate");
    trigger("ProjectSetup");
    QStringList texts;
    for (const auto& asked : dialogs().asked()) {
        if (asked.kind == tav::dialogs::Asked::Kind::Message) {
            texts << asked.text;
        }
    }
    const model::clsLanguage language;
    EXPECT_EQ(texts, (QStringList{language.LoadLanguageStringX(10954),
                                  language.LoadLanguageStringX(4522)}));
}

} // namespace
} // namespace tav::editor::testing
