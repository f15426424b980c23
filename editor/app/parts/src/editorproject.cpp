/*
 * Connects one project to the main window for opening, saving, closing and building.
 * EditorProject::Impl does the work: it is the host the project files call back into and also the
 * main window the compiler sees. Public methods that take a frmMain attach it first, which also
 * creates the ProjectFiles on first use. Channels 1 to 3 lead to the views in the channel windows,
 * channel 4 to a view kept here without a window, and both sides read them through the same
 * adapters. AddEditorProject shares one EditorProject among its handlers and returns it for other
 * commands.
 */
#include "editorapp/editorproject.h"

#include <compiler/compiler.h>
#include <compiler/compilerinterfaces.h>
#include <compiler/orvlytbinding.h>
#include <editordialogs/builddialogs.h>
#include <editorshell/frmmain.h>
#include <editorshell/usersettings.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <project/projectchannel.h>
#include <project/projectfiles.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include <array>
#include <functional>

namespace tav::editor {

namespace {

using systemview::ctlTAVSystemCreator;

// One link channel as opening, saving and building see it: the members of the system view that
// holds it, called by their own names. The view is looked up at each call, so a channel window
// that goes away leaves nothing dangling.
class SystemViewChannel : public project::ProjectChannel, public compiler::CompilerChannel {
public:
    // The lookup is passed in, so one class serves both the channel windows and the fourth
    // channel's view, which has no window.
    explicit SystemViewChannel(std::function<ctlTAVSystemCreator*()> view)
        : m_view(std::move(view)) {}

    // The view; nullptr when nothing holds the channel.
    ctlTAVSystemCreator* view() const { return m_view(); }

    // This and the other forwarding methods expect a view to be there. Get the adapter from
    // Impl::channel, which returns nullptr when there is none, and ask for it again after a
    // channel window may have closed.
    std::int32_t Panels() override { return view()->Panels(); }
    QString LinkConnector() override { return view()->LinkConnector(); }
    std::int32_t VextraPortsOk() override { return view()->VextraPortsOk(); }
    void setTargetSystem(const QString& targetSystem) override {
        view()->setTargetSystem(targetSystem);
    }
    void setHPXEnabled(bool enabled) override { view()->setHPXEnabled(enabled); }
    // VextraPortNr is passed on by reference, so a port number the view writes there reaches the
    // caller.
    std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                          std::int32_t lngPosX, std::int32_t lngPosY, std::int32_t& VextraPortNr,
                          bool Deleteable, std::int32_t DeviceType, std::int32_t PanelLockGroup,
                          std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                          std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                          std::int32_t HOffset, std::int32_t VOffset,
                          std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
                          const QString& strExtOptionHWCFilePath) override {
        return view()->AddPanel(
            strPath2HWCFile, intZoomFactor, lngPosX, lngPosY, VextraPortNr, Deleteable, DeviceType,
            PanelLockGroup, ExtCon1Panel, ExtCon2Panel, ExtCon3Panel, ExtCon4Panel, HOffset,
            VOffset, lngImportStandardKeyConfiguration, DoNotCheckRes, strExtOptionHWCFilePath);
    }
    systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) override {
        return view()->GetZukPanelViewerInfoByDeviceAddress(lngDeviceAddress);
    }
    std::int32_t SetZukPanelViewerInfoByDeviceAddress(
        std::int32_t lngVextraPortNumber,
        const systemview::udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo) override {
        return view()->SetZukPanelViewerInfoByDeviceAddress(lngVextraPortNumber,
                                                            udtPanelViewerInfo);
    }
    element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) override {
        return view()->GetZukBaseElementInfo(lngVextraPortNumber, lngLogicalBaseElementNumber);
    }
    std::int32_t SetZukBaseElementInfo(
        std::int32_t lngVextraPortNumber, std::int32_t lngLogicalBaseElementNumber,
        const element::udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo) override {
        return view()->SetZukBaseElementInfo(lngVextraPortNumber, lngLogicalBaseElementNumber,
                                             udtZukBaseElementInfo);
    }
    void Clear() override { view()->Clear(); }

private:
    std::function<ctlTAVSystemCreator*()> m_view;
};

} // namespace

// The main window as the project files and the compiler see it.
struct EditorProject::Impl : public project::ProjectHost, public compiler::CompilerMainWindow {
    // The channels as the compiler reads them: the same adapters.
    struct CompilerChannels : public compiler::CompilerProject {
        explicit CompilerChannels(Impl& owner) : impl(owner) {}
        // Channel 4 is included, so the compiler also reads the units of the channel that has no
        // window.
        compiler::CompilerChannel* Channel(int n) override { return impl.channel(n); }
        QString ChannelWindow1Caption() override {
            const DocumentWindow* first = impl.main->gobjDocWindowSystemCreatorChannel(1);
            return first ? first->caption() : QString();
        }
        Impl& impl;
    };

    // The adapters are made before a window is attached. Their lookups read main when called, so
    // until Attach has run, channels 1 to 3 have no view. The number n is captured by value
    // because the loop variable changes.
    Impl() {
        for (int n = 1; n <= 3; ++n) {
            channels[static_cast<std::size_t>(n - 1)] =
                std::make_unique<SystemViewChannel>([this, n]() -> ctlTAVSystemCreator* {
                    frmSystemCreatorChannel* window = main ? ChannelWindow(*main, n) : nullptr;
                    return window ? window->ctlZukWinSystemCreator1() : nullptr;
                });
        }
        // Creates the view when it is first asked for, so this channel, unlike the other three,
        // has a view at all times.
        channels[3] = std::make_unique<SystemViewChannel>([this] { return &FourthView(); });
    }

    // Takes back a wait cursor that is still set. Override cursors belong to the application, so
    // one left behind would stay after this object is gone.
    ~Impl() override { SetHourglass(false); }

    void Attach(frmMain& window) {
        if (main != &window) {
            main = &window;
        }
        // Created once and kept when another window is attached: the project files reach the
        // window through this host, so they follow the change of main by themselves.
        if (!files) {
            files = std::make_unique<project::ProjectFiles>(*this);
        }
    }

    // The fourth channel's view: never shown, so its units are neither merged into channel 3
    // nor seen by the channel windows' commands.
    ctlTAVSystemCreator& FourthView() {
        // Made on first use and then kept, so units added to the channel are still there at the
        // next call. The reference stays valid for as long as Impl lives.
        if (!fourth) {
            fourth = std::make_unique<ctlTAVSystemCreator>();
            fourth->setCheckResolution(true);
        }
        return *fourth;
    }

    // Turns a channel number into its adapter, or nullptr when the number is out of range or
    // nothing holds the channel. For example, channel(4) takes slot 3 and succeeds, channel(2)
    // gives nullptr while its window is missing, and channel(0) and channel(5) stop at the range
    // check.
    SystemViewChannel* channel(int n) {
        if (n < 1 || n > 4) {
            return nullptr;
        }
        SystemViewChannel* c = channels[static_cast<std::size_t>(n - 1)].get();
        return c->view() ? c : nullptr;
    }

    // --- ProjectHost ---
    QWidget* Window() override { return main; }
    project::ProjectChannel* Channel(int n) override { return channel(n); }
    void SetGUIState(std::int32_t bEnable, std::int32_t lngLinkConnector,
                     std::int32_t lngDeviceAddress) override {
        main->SetGUIState(bEnable, lngLinkConnector, lngDeviceAddress);
    }
    void SetEnabled(bool enabled) override { main->setEnabled(enabled); }
    void SetHourglass(bool on) override {
        // Qt keeps override cursors on a stack, so each set needs exactly one restore. The test
        // keeps that balance: on, on, off pushes one cursor and pops one. An off without an on
        // leaves alone a cursor that other code has set.
        if (on == hourglass) {
            return;
        }
        hourglass = on;
        if (on) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    // Pending events are handled before this returns, clicks among them, so other handlers may run
    // in the middle of the caller's work.
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void Focus() override {
        main->raise();
        main->activateWindow();
    }
    void ClearOutput() override {
        if (frmOutputWindow* output = OutputWindow(*main)) {
            output->txtDebugWindow()->clear();
        }
    }
    void DebugOutput(const QString& line) override { editor::DebugOutput(*main, line); }
    void SetChannelWindow1Caption(const QString& caption) override {
        if (DocumentWindow* first = main->gobjDocWindowSystemCreatorChannel(1)) {
            first->setCaption(caption);
        }
    }
    void ActivateChannelWindow1() override {
        if (DocumentWindow* first = main->gobjDocWindowSystemCreatorChannel(1)) {
            first->activate();
        }
    }
    void HideChannelWindows() override {
        for (int n = 1; n <= 3; ++n) {
            DocumentWindow* document = main->gobjDocWindowSystemCreatorChannel(n);
            // Windows that are already hidden are skipped, so they get no second request.
            if (document && document->isVisible()) {
                document->requestHide();
            }
        }
    }
    void RefreshAllSystemCreators() override {
        editor::RefreshAllSystemCreators(*main);
        ctlTAVSystemCreator& fourthView = FourthView();
        // The general refresh is given the main window, which does not hold this view, so the view
        // is refreshed separately. Its connector is set first so that the refresh already works
        // with it. The connector list is indexed by channel number, hence 4 and not 3.
        fourthView.setLinkConnector(editorState().gudtProject.Data.strLinkConnector[4]);
        RefreshSystemCreator(fourthView);
    }
    void ShowFirstLinkConnector() override { editor::ShowFirstLinkConnector(*main); }
    void UpdateStatusBar() override { main->UpdateStatusBar(); }
    void UpdateProjectNameInCaption() override { main->UpdateProjectNameInCaption(); }
    void TreeViewRefresh() override {
        // The tree view is reached through the hooks of the first channel window; without that
        // window or without the hook, nothing is refreshed.
        const frmSystemCreatorChannel* first = ChannelWindow(*main, 1);
        if (first && first->hooks().TreeView_Refresh) {
            first->hooks().TreeView_Refresh();
        }
    }
    void EnableFileCommands() override {
        const CommandObjects& c = main->commands();
        // These commands are switched on here and none is switched off. An action the window does
        // not have is null and is skipped.
        for (QAction* action : {c.m_objFileNewProject, c.m_objFileOpenProject, c.m_objHelpHelp,
                                c.m_objFileRecentFiles}) {
            if (action) {
                action->setEnabled(true);
            }
        }
    }
    void AddRecentFile(const QString& /*caption*/, const QString& path) override {
        // The docking control doubles the ampersands of the caption itself.
        main->docking().addRecentFile(path);
    }
    QString ProgramVersion() override {
        const std::int32_t version = ProgramVersionValue();
        // The hundreds and above form the first part and the remainder the second, without
        // padding: 1250 gives 12.50 and 1205 gives 12.5.
        return QStringLiteral("%1.%2").arg(version / 100).arg(version % 100);
    }

    // --- CompilerMainWindow ---
    std::int32_t SaveProject() override { return files->SaveProject(); }

    // The build command: a fresh compiler per build, which asks for the ready dialog at the end.
    void Build() {
        frmOutputWindow* listing = OutputWindow(*main);
        // Without an output window there is no build at all. The transfer and export commands
        // differ here: they put in a listing that ignores its text and carry on.
        if (!listing) {
            return;
        }
        if (!buildDialogs) {
            // The ready dialog's Transfer button runs the main window's transfer command.
            buildDialogs = std::make_unique<editordialogs::BuildDialogs>(main, [this] {
                // main and the action are looked up when the button is pressed, not when the
                // dialogs are made, so a window that has gone by then is simply ignored.
                if (QAction* transfer = main ? main->commands().m_objProjectTransfer : nullptr) {
                    transfer->trigger();
                }
            });
        }
        // The compiler gets the channels and the save function from this object, so it builds from
        // the same views that opening and saving use.
        compiler::clsCompiler compiler({compilerChannels,
                                        *listing,
                                        *this,
                                        *buildDialogs,
                                        compiler::OrvLytBinding::Shared(),
                                        editorState(),
                                        {}});
        Flag waitForUser = kTrue;
        compiler.CompileOutputFile(waitForUser);
    }

    // Refers back to this Impl, which therefore must not be copied or moved; EditorProject holds
    // it by unique_ptr.
    CompilerChannels compilerChannels{*this};
    // Becomes null when the window is destroyed, and the lookups for channels 1 to 3 then find no
    // view.
    QPointer<frmMain> main;
    // Slot n - 1 holds channel n. The slots are filled in the constructor and not replaced later,
    // so adapter pointers stay valid while Impl lives.
    std::array<std::unique_ptr<SystemViewChannel>, 4> channels;
    std::unique_ptr<ctlTAVSystemCreator> fourth;
    // Declared after the channels and the fourth view, so it is destroyed before them.
    std::unique_ptr<project::ProjectFiles> files;
    std::unique_ptr<editordialogs::BuildDialogs> buildDialogs;
    // True while this object has one override cursor of its own on the application's stack.
    bool hourglass = false;
};

EditorProject::EditorProject() : m(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete; the unique_ptr needs the full type to delete it.
EditorProject::~EditorProject() = default;

// Attaching comes first because it creates the files. They are not replaced afterwards, so the
// reference holds for as long as the EditorProject does.
project::ProjectFiles& EditorProject::Files(frmMain& main) {
    m->Attach(main);
    return *m->files;
}

compiler::CompilerProject& EditorProject::CompilerChannels(frmMain& main) {
    m->Attach(main);
    return m->compilerChannels;
}

compiler::CompilerMainWindow& EditorProject::CompilerWindow(frmMain& main) {
    m->Attach(main);
    return *m;
}

void EditorProject::Build(frmMain& main) {
    m->Attach(main);
    m->Build();
}

// Takes no window and attaches none, so it can be asked before a window has been used; the view is
// then created on the spot.
ctlTAVSystemCreator& EditorProject::FourthChannel() {
    return m->FourthView();
}

// The lambdas each own a share of the project, so it lives as long as the parts do. Returning it
// lets the device and library commands act on the same open project.
std::shared_ptr<EditorProject> AddEditorProject(MainWindowParts& parts) {
    auto project = std::make_shared<EditorProject>();
    parts.openProject = [project](frmMain& main, const QString& path) {
        project->Files(main).OpenProject(path);
    };
    parts.openRecentFile = [project](frmMain& main, const QString& path) {
        project->Files(main).m_objFileRecentFiles_Click(path);
    };
    parts.closeProject = [project](frmMain& main, std::int32_t saveIfModified) {
        // Every non-zero value asks for saving, so 1 and -1 act alike. The result of closing goes
        // back to the caller unchanged.
        return project->Files(main).CloseProject(saveIfModified != 0);
    };
    parts.commandHandlers.insert(QStringLiteral("FileOpenProject"), [project](frmMain& main) {
        project->Files(main).m_objFileOpenProject_Click();
    });
    parts.commandHandlers.insert(QStringLiteral("FileSaveProject"), [project](frmMain& main) {
        project->Files(main).m_objFileSaveProject_Click();
    });
    parts.commandHandlers.insert(QStringLiteral("FileSaveAsProject"), [project](frmMain& main) {
        project->Files(main).m_objFileSaveProjectAs_Click();
    });
    parts.commandHandlers.insert(QStringLiteral("FileCloseProject"), [project](frmMain& main) {
        project->Files(main).m_objFileCloseProject_Click();
    });
    parts.commandHandlers.insert(QStringLiteral("ProjectCreate"),
                                 [project](frmMain& main) { project->Build(main); });
    return project;
}

} // namespace tav::editor
