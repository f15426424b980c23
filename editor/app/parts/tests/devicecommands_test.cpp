// The Transfer and Online Mode commands of the assembled editor reach the transfer and online
// mode over the main window's channels.
#include "shelltestsupport.h"

#include <editorapp/editorparts.h>
#include <editorshell/frmmain.h>
#include <model/clslanguage.h>

#include <QAction>

namespace tav::editor::testing {
namespace {

QString Text(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// Each test gets its own assembled main window, built after the base fixture is set up and
// destroyed before that fixture is torn down, so the window does not outlive the environment it
// was loaded in.
class DeviceCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = std::make_unique<frmMain>(EditorParts());
        window->Load();
    }
    void TearDown() override {
        window.reset();
        ShellTest::TearDown();
    }
    // A disabled QAction ignores trigger(), so the command is enabled first. The fatal assertion
    // for an unknown key leaves this helper only, and the calling test goes on.
    void click(const char* key) {
        QAction* command = window->docking().command(QLatin1String(key));
        ASSERT_NE(command, nullptr) << key;
        command->setEnabled(true);
        command->trigger();
    }
    // The log of asked dialogs keeps growing, so the tests take its size before a click and
    // compare afterwards.
    QStringList messages() {
        QStringList texts;
        for (const auto& asked : dialogs().asked()) {
            if (asked.kind == tav::dialogs::Asked::Kind::Message) {
                texts << asked.text;
            }
        }
        return texts;
    }
    std::unique_ptr<frmMain> window;
};

TEST_F(DeviceCommandsTest, OnlineModeNeedsALocalPanelThenOneUnit) {
    auto& connection = editorState().gudtProject.Connection;
    connection.blnHPXConnection = kFalse;
    connection.blnLocalSystem = kFalse;
    const auto before = messages().size();
    // With both connection flags off, the command must end without a message.
    click("ViewOnlineMode");
    EXPECT_EQ(messages().size(), before);

    connection.blnHPXConnection = kTrue;
    click("ViewOnlineMode");
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), Text(7603));
    // The refused command must leave no trace: its check mark is off and the polling timer is
    // idle.
    EXPECT_FALSE(window->commands().m_objViewOnlineMode->isChecked());
    EXPECT_FALSE(window->timOnlineMode().isActive());
}

TEST_F(DeviceCommandsTest, TransferOfAProjectWithoutUnitsIsRefused) {
    const auto before = messages().size();
    click("ProjectTransfer");
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), Text(5531));
}

} // namespace
} // namespace tav::editor::testing
