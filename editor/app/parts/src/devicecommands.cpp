/*
 * Registers the ProjectTransfer and ViewOnlineMode commands and keeps the dialogs and the online
 * mode object they work with. Both handlers share one DeviceCommands, and both start with Attach,
 * which builds the objects bound to the calling window. A transfer then makes a new compiler from
 * the project's channels and window, while online mode stays in one clsOnlineMode between clicks.
 * That object reaches the editor through OnlineHost, which hands out an OnlineChannel for channels
 * 1 to 3 and passes builds on to the EditorProject.
 */
#include "editorapp/devicecommands.h"

#include "editorapp/editorproject.h"

#include <compiler/compiler.h>
#include <compiler/transfer.h>
#include <compiler/transferdialogs.h>
#include <devices/onlinemode.h>
#include <editordialogs/builddialogs.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <hpx/binding.h>
#include <model/clsregistry.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QPointer>

#include <array>

namespace tav::editor {

namespace {

// The listing when the main window hosts no output window: the transfer still runs.
class NoListing : public compiler::CompilerListing {
public:
    void SelectListingTab() override {}
    void SetListingText(const QString&) override {}
};

// A channel window and its system view as online mode uses them.
class OnlineChannel : public OnlineModeChannel {
public:
    OnlineChannel(frmMain& main, int channel) : m_main(&main), m_channel(channel) {}

    // A channel without a window or view counts as one with no units, so callers get 0 here and an
    // empty connector below instead of having to test for the window.
    std::int32_t Panels() override { return Control() ? Control()->Panels() : 0; }
    QString LinkConnector() override { return Control() ? Control()->LinkConnector() : QString(); }
    void SetOnLineMode(bool on) override {
        if (auto* control = Control()) {
            control->setOnLineMode(on);
        }
    }
    // The result tells whether a view was there to ask: 0 once the call was passed on, 1 when the
    // channel has none. Nothing the view itself may report is handed back.
    std::int32_t OpenConfiguration(std::int16_t button) override {
        if (auto* control = Control()) {
            control->OpenConfiguration(button);
            return 0;
        }
        return 1;
    }
    void SetWindowEnabled(bool enabled) override {
        if (frmSystemCreatorChannel* window = Window()) {
            window->setEnabled(enabled);
        }
    }

private:
    // Looked up again at each call and not stored, because channel windows can come and go while
    // online mode keeps this object.
    frmSystemCreatorChannel* Window() const {
        return m_main ? ChannelWindow(*m_main, m_channel) : nullptr;
    }
    systemview::ctlTAVSystemCreator* Control() const {
        frmSystemCreatorChannel* window = Window();
        return window ? window->ctlZukWinSystemCreator1() : nullptr;
    }

    QPointer<frmMain> m_main;
    int m_channel;
};

class OnlineHost : public OnlineModeHost {
public:
    OnlineHost(frmMain& main, std::shared_ptr<EditorProject> project)
        : m_main(&main),
          m_project(std::move(project)), m_channels{OnlineChannel(main, 1), OnlineChannel(main, 2),
                                                    OnlineChannel(main, 3)} {}

    // Channel numbers start at 1 and the array at 0, so Channel(3) gives m_channels[2], while 0
    // and 4 give nullptr. The host keeps ownership; the pointer is good for as long as the host
    // lives.
    OnlineModeChannel* Channel(int n) override {
        return n >= 1 && n <= 3 ? &m_channels[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    QWidget* Window() override { return m_main; }
    void SetGUIState(std::int32_t bEnable, std::int32_t channel, std::int32_t address) override {
        m_main->SetGUIState(bEnable, channel, address);
    }
    void SetOnlineCommand(bool enabled, bool checked) override {
        if (QAction* command = m_main->commands().m_objViewOnlineMode) {
            command->setEnabled(enabled);
            command->setChecked(checked);
        }
    }
    void SetEnabled(bool enabled) override { m_main->setEnabled(enabled); }
    void Build() override { m_project->Build(*m_main); }
    bool OnLineModeQuestion() override {
        return model::clsRegistry().LoadTavoraUserSpecificOption(model::enumOnLineModeQuestion);
    }
    void DebugOutput(const QString& line) override { editor::DebugOutput(*m_main, line); }

private:
    QPointer<frmMain> m_main;
    std::shared_ptr<EditorProject> m_project;
    std::array<OnlineChannel, 3> m_channels;
};

// What the two commands keep for the main window they were first used with.
struct DeviceCommands {
    explicit DeviceCommands(std::shared_ptr<EditorProject> project) : project(std::move(project)) {}

    // The early return keeps the online mode object, and with it its state, from one click to the
    // next. A different window gets a complete new set, since the dialogs and the host are tied to
    // the window they were made with.
    void Attach(frmMain& window) {
        if (main == &window) {
            return;
        }
        main = &window;
        // The second argument is what the ready dialog's Transfer button would run; nothing is
        // passed because a transfer is already under way here.
        buildDialogs = std::make_unique<editordialogs::BuildDialogs>(&window, nullptr);
        // Saving goes through the project's compiler window, so it uses the same project files as
        // the save command. The window is read from main when the callback runs; if it is gone,
        // nothing is saved and the answer is 1.
        transferDialogs = std::make_unique<compiler::TransferDialogs>(
            &window, [this] { return main ? project->CompilerWindow(*main).SaveProject() : 1; });
        onlineHost = std::make_unique<OnlineHost>(window, project);
        // The host has to exist before this line, since online mode is given a reference to it.
        online = std::make_unique<clsOnlineMode>(*onlineHost, hpx::programLibrary(),
                                                 window.timOnlineMode());
    }

    void Transfer(frmMain& window) {
        Attach(window);
        frmOutputWindow* output = OutputWindow(window);
        // The cast gives both branches a common type; frmOutputWindow and NoListing are separate
        // classes, and the conditional would not compile without it.
        compiler::CompilerListing& listing =
            output ? static_cast<compiler::CompilerListing&>(*output) : noListing;
        // Made anew for each transfer, so it works with the output window found just now.
        compiler::clsCompiler compiler({project->CompilerChannels(window),
                                        listing,
                                        project->CompilerWindow(window),
                                        *buildDialogs,
                                        compiler::OrvLytBinding::Shared(),
                                        editorState(),
                                        {}});
        compiler::clsCompiler::TransferServices services{
            *transferDialogs, hpx::programLibrary(), {}};
        compiler.Transfer(services);
        // A build before the transfer changes what the commands offer.
        window.SetGUIState(-1, -1, -1);
    }

    void OnlineMode(frmMain& window) {
        Attach(window);
        online->ViewOnlineMode_Click();
        // The command checks itself on a click; only the mode decides.
        if (QAction* command = window.commands().m_objViewOnlineMode) {
            // Read after the click has returned, so it shows what the click led to: if online mode
            // did not start, the flag is not kTrue and the check mark is taken off again.
            command->setChecked(editorState().gudtProject.Data.blnOnLineMode == kTrue);
        }
    }

    std::shared_ptr<EditorProject> project;
    // Becomes null when the window is destroyed. A later window at the same address therefore does
    // not pass for the old one in Attach.
    QPointer<frmMain> main;
    NoListing noListing;
    std::unique_ptr<editordialogs::BuildDialogs> buildDialogs;
    std::unique_ptr<compiler::TransferDialogs> transferDialogs;
    std::unique_ptr<OnlineHost> onlineHost;
    // Declared after onlineHost so that it is destroyed first; it refers to that host.
    std::unique_ptr<clsOnlineMode> online;
};

} // namespace

// The two handlers own the commands object together, so the state lives as long as one of them, or
// a copy, still exists.
void AddDeviceCommands(MainWindowParts& parts, std::shared_ptr<EditorProject> project) {
    auto commands = std::make_shared<DeviceCommands>(std::move(project));
    parts.commandHandlers.insert(QStringLiteral("ProjectTransfer"),
                                 [commands](frmMain& main) { commands->Transfer(main); });
    parts.commandHandlers.insert(QStringLiteral("ViewOnlineMode"),
                                 [commands](frmMain& main) { commands->OnlineMode(main); });
}

} // namespace tav::editor
