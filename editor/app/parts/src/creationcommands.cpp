/*
 * Connects the commands that create, copy and paste project content with the windows they work on.
 * Each command run builds a CreationHost for its window, which wraps the system views of channels
 * 1 to 3 and fills a ProjectCreationHost with functions over the main window, the unit commands
 * and the project; the dialogs and EditorClipboard work through that host. AddCreationCommands
 * must run before the docking control is built, because the members it puts into the channel
 * windows' hooks learn their main window from the connectDocking callback.
 */
#include "editorapp/creationcommands.h"

#include "editorapp/editorproject.h"
#include "editorapp/viewcommands.h"

#include <clipboard/creationhost.h>
#include <clipboard/editorclipboard.h>
#include <editordialogs/frmnewprojectwizardcommand.h>
#include <editordialogs/frmsymbollibrary.h>
#include <editorshell/frmmain.h>
#include <editorwindows/channelhooks.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <project/projectfiles.h>
#include <units/displayunitcommands.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include <array>

namespace tav::editor {

namespace {

// The main window's members for one command: the host and the adapters of the channel windows'
// system views it hands out, alive while the command runs.
class CreationHost {
public:
    // The functions stored in the host capture this object and a plain pointer to the window, so
    // they may not be called once the command has ended. The hooks, units and project are captured
    // as shared pointers and stay alive until then.
    CreationHost(frmMain& main, const std::shared_ptr<ChannelWindowHooks>& hooks,
                 const std::shared_ptr<DisplayUnitCommands>& units,
                 const std::shared_ptr<EditorProject>& project) {
        // A channel without a window keeps a null adapter, and channel() passes that null on.
        for (int n = 1; n <= 3; ++n) {
            if (frmSystemCreatorChannel* window = ChannelWindow(main, n)) {
                m_views[static_cast<std::size_t>(n - 1)] =
                    std::make_unique<SystemCreatorAccess>(*window->ctlZukWinSystemCreator1());
            }
        }
        // The unit commands are one object shared between commands, so they are told the window
        // before any host function can call them.
        if (units) {
            units->setMainWindow(&main);
        }
        frmMain* m = &main;
        ProjectCreationHost& h = m_host;
        h.Window = [m] { return static_cast<QWidget*>(m); };
        // The number is returned even when it has no adapter, so a caller has to check the view as
        // well as the number.
        h.GrabActiveLinkConnector = [this, m](SystemViewAccess*& view) -> std::int32_t {
            systemview::ctlTAVSystemCreator* control = nullptr;
            const std::int32_t n = GrabActiveLinkConnector(*m, control);
            view = channel(n);
            return n;
        };
        h.Channel = [this](int n) { return channel(n); };
        h.RefreshSystemCreator = [](SystemViewAccess& view) {
            if (systemview::ctlTAVSystemCreator* control = view.control()) {
                RefreshSystemCreator(*control);
            }
        };
        h.RefreshAllSystemCreators = [m] { RefreshAllSystemCreators(*m); };
        h.SetChannelWindow1Caption = [m](const QString& caption) {
            if (DocumentWindow* first = m->gobjDocWindowSystemCreatorChannel(1)) {
                first->setCaption(caption);
            }
        };
        // State 2 is the one that counts as tree not shown: the command loses its check mark and
        // channel window 1 comes to the front with the caption. In other states the caption is not
        // used.
        h.SetHardwareTreeDockState = [m](std::int32_t state, const QString& caption) {
            if (QDockWidget* dock = m->gobjDockWindowHardwareTree()) {
                m->docking().setDockWindowState(dock, state);
            }
            if (QAction* command = m->commands().m_objViewHardwareTreeButton) {
                command->setChecked(state != 2);
            }
            if (state != 2) {
                return;
            }
            if (DocumentWindow* first = m->gobjDocWindowSystemCreatorChannel(1)) {
                first->show();
                first->activate();
                first->setCaption(caption);
            }
        };
        h.KeyLedsAreFree = [m](SystemViewAccess& view,
                               const element::udtZukBaseElement_ScanCodeInfo& record,
                               std::int32_t address) {
            systemview::ctlTAVSystemCreator* control = view.control();
            // Without a control there are no units to compare with, so the LEDs count as free.
            return control ? KeyLedsAreFree(*m, *control, record, address) : true;
        };
        h.SetGUIState = [m](std::int32_t enable, std::int32_t channel, std::int32_t address) {
            m->SetGUIState(enable, channel, address);
        };
        h.UpdateProjectNameInCaption = [m] { m->UpdateProjectNameInCaption(); };
        h.UpdateStatusBar = [m] { m->UpdateStatusBar(); };
        h.SetHourglass = [this](bool on) { hourglass(on); };
        h.ProcessEvents = [] { QApplication::processEvents(); };
        h.EnableFileCommands = [m] {
            const CommandObjects& c = m->commands();
            // Commands that do not exist are null here and passed over.
            for (QAction* action : {c.m_objFileNewProject, c.m_objFileOpenProject, c.m_objHelpHelp,
                                    c.m_objFileRecentFiles}) {
                if (action) {
                    action->setEnabled(true);
                }
            }
            // Qt gives no input to a disabled window whatever the state of its actions, so the
            // window is enabled too.
            m->setEnabled(true);
        };
        h.EnablePasteCommand = [m](bool enabled) {
            if (QAction* paste = m->commands().m_objEditPaste) {
                paste->setEnabled(enabled);
            }
        };
        // The check mark stands for the tree's state, which SetHardwareTreeDockState keeps in
        // step; without the command the tree counts as hidden.
        h.HardwareTreeShown = [m] {
            const QAction* command = m->commands().m_objViewHardwareTreeButton;
            return command && command->isChecked();
        };
        h.TreeViewRefresh = [hooks] {
            // The member is tested before the call because calling an empty std::function throws.
            if (hooks && hooks->TreeView_Refresh) {
                hooks->TreeView_Refresh();
            }
        };
        h.DebugTextBox = [m]() -> QPlainTextEdit* {
            const frmOutputWindow* output = OutputWindow(*m);
            return output ? output->txtDebugWindow() : nullptr;
        };
        h.UpdateActualKeyConfigurationInDebugWindow =
            [m](const QString& l1p, const QString& l1r, const QString& l2p, const QString& l2r,
                const QString& l3p, const QString& l3r, const QString& l4p, const QString& l4r,
                std::int32_t led1, std::int32_t led2, std::int32_t led3, std::int32_t led4) {
                UpdateActualKeyConfigurationInDebugWindow(*m, l1p, l1r, l2p, l2r, l3p, l3r, l4p,
                                                          l4r, led1, led2, led3, led4);
            };
        h.OpenOnlineHelp = [](std::int32_t topic) { OpenOnlineHelp(topic); };
        h.OpenORVWebPage = [](const QString& order) { OpenORVWebPage(order); };
        // Without unit commands the members set here stay as the host creates them, and the same
        // goes for closing and opening when there is no project.
        if (units) {
            h.CV4InTheProject = [units] { return units->CV4InTheProject(); };
            h.OneMorePanelAllowed = [units](const QString& file, std::int32_t& limit,
                                            std::int32_t type) {
                return units->OneMorePanelAllowed(file, limit, type);
            };
            h.AddStandardPanel = [units](const QString& file, std::int32_t import,
                                         std::int32_t& address) {
                return units->AddStandardPanel(file, import, address);
            };
            h.AddPanelWithExtensionOption = [units](const QString& mainFile,
                                                    const QString& optionFile, std::int32_t import,
                                                    std::int32_t& address) {
                return units->AddPanelWithExtensionOption(mainFile, optionFile, import, address);
            };
            h.AddExtensionUnit = [units](std::int32_t mainAddress, const QString& file,
                                         std::int32_t connector, std::int32_t import,
                                         std::int32_t& address) {
                // The host gives the main panel's address as a number while the unit commands take
                // it as text, so 12 is passed on as "12".
                return units->AddExtensionUnit(QString::number(mainAddress), file, connector,
                                               import, address);
            };
            h.DeleteKey = [units](std::int32_t type) { units->DeleteKey(type); };
            h.DeletePanel = [units](std::int32_t type) { units->DeletePanel(type); };
        }
        if (project) {
            h.CloseProject = [project, m](bool saveIfModified) {
                // Files is asked at the call and not when the host is built, so a command that
                // neither closes nor opens a project does not touch the project files through this
                // host.
                return project->Files(*m).CloseProject(saveIfModified);
            };
            h.OpenProject = [project, m](const QString& path) {
                project->Files(*m).OpenProject(path);
            };
        }
    }
    // Has no effect when the command has already switched the hourglass off, and otherwise also
    // covers a command left by an exception.
    ~CreationHost() { hourglass(false); }
    // A copy's functions would still point to the first object and its adapters, so copying is
    // ruled out.
    CreationHost(const CreationHost&) = delete;
    CreationHost& operator=(const CreationHost&) = delete;

    ProjectCreationHost& host() { return m_host; }

private:
    // Channels count from 1 and the array from 0: channel 3 is entry 2, while 0 and 4 give null.
    SystemViewAccess* channel(std::int32_t n) const {
        return n >= 1 && n <= 3 ? m_views[static_cast<std::size_t>(n - 1)].get() : nullptr;
    }
    // The pointer is restored when the command ends, by any path.
    void hourglass(bool on) {
        // Qt stacks override cursors, so every one set needs exactly one restore. Passing over a
        // repeated state keeps this object to a single entry: on, on, off sets once and restores
        // once.
        if (on == m_hourglass) {
            return;
        }
        m_hourglass = on;
        if (on) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    // Declared before the host, so the adapters are destroyed after the functions that hand them
    // out.
    std::array<std::unique_ptr<SystemCreatorAccess>, 3> m_views;
    ProjectCreationHost m_host;
    // True while this object has an override cursor of its own on Qt's stack.
    bool m_hourglass = false;
};

} // namespace

void AddCreationCommands(MainWindowParts& parts, const std::shared_ptr<ChannelWindowHooks>& hooks,
                         std::shared_ptr<DisplayUnitCommands> units,
                         std::shared_ptr<EditorProject> project) {
    // The channel windows' and the tree's members carry no main window: it is the one whose
    // docking control was built last.
    auto main = std::make_shared<QPointer<frmMain>>();
    // The callback set by parts added earlier is kept and called from the new one; replacing it
    // would lose their connections. The window is noted first, so the hook members can already use
    // it during that call.
    auto previous = parts.connectDocking;
    parts.connectDocking = [previous, main](frmMain& window) {
        *main = &window;
        if (previous) {
            previous(window);
        }
    };
    // The library is modal: while it is shown a second one is not opened.
    auto libraryShown = std::make_shared<bool>(false);

    using Run = std::function<void(ProjectCreationHost&)>;
    // Weakly: the channel windows' hooks hold these members, and the hooks, the unit commands
    // and the project are owned by the main window's other parts.
    const std::weak_ptr<ChannelWindowHooks> weakHooks = hooks;
    const std::weak_ptr<DisplayUnitCommands> weakUnits = units;
    const std::weak_ptr<EditorProject> weakProject = project;
    const auto withHost = [weakHooks, weakUnits, weakProject](frmMain& window, const Run& run) {
        // One of the three that is already gone arrives as null and leaves its host functions
        // unset. One that still exists is held by the host's functions until the command ends. The
        // run must finish its work before returning, since the host goes with this scope.
        CreationHost creation(window, weakHooks.lock(), weakUnits.lock(), weakProject.lock());
        run(creation.host());
    };
    // The clipboard object is made anew for each command, so nothing can be kept in it between a
    // copy and a paste; the valid flag lives outside it, in gudtEditorClipboard(). Capturing run
    // by reference is enough because withHost calls it before returning.
    const auto withClipboard = [withHost](frmMain& window,
                                          const std::function<void(EditorClipboard&)>& run) {
        withHost(window, [&run](ProjectCreationHost& host) {
            EditorClipboard clipboard(host);
            run(clipboard);
        });
    };

    parts.clipboardValid = [] { return gudtEditorClipboard().blnValid == kTrue; };
    // Only the flag is taken back; the rest of the record stays but no longer counts as valid.
    parts.clearClipboard = [] { gudtEditorClipboard().blnValid = kFalse; };

    // The menu handlers are handed their window and do not need the noted one, unlike the hook
    // members further down.
    parts.commandHandlers.insert(QStringLiteral("FileNew"), [withHost](frmMain& window) {
        withHost(window, [](ProjectCreationHost& host) { editordialogs::NewProjectCommand(host); });
    });
    parts.commandHandlers.insert(QStringLiteral("EditCopy"), [withClipboard](frmMain& window) {
        withClipboard(window, [](EditorClipboard& c) { c.m_objEditCopy_Click(); });
    });
    parts.commandHandlers.insert(QStringLiteral("EditCut"), [withClipboard](frmMain& window) {
        withClipboard(window, [](EditorClipboard& c) { c.m_objEditCut_Click(); });
    });
    parts.commandHandlers.insert(QStringLiteral("EditPaste"), [withClipboard](frmMain& window) {
        withClipboard(window, [](EditorClipboard& c) { c.m_objEditPaste_Click(); });
    });
    parts.commandHandlers.insert(QStringLiteral("ProjectSettings"), [withHost](frmMain& window) {
        withHost(window, [&window](ProjectCreationHost& host) {
            editordialogs::ShowProjectSettings(host, &window);
        });
    });

    // The menu commands above do not depend on the hooks and stay in place without them.
    if (!hooks) {
        return;
    }
    hooks->ClipboardCopy = [main, withClipboard]() -> std::int32_t {
        // The result stays 1 when there is no window to copy from: before the docking control is
        // built, or after the window is destroyed, when the QPointer has become null.
        std::int32_t result = 1;
        if (*main) {
            withClipboard(**main, [&result](EditorClipboard& c) { result = c.ClipboardCopy(); });
        }
        return result;
    };
    hooks->ClipboardPaste = [main, withClipboard] {
        if (*main) {
            withClipboard(**main, [](EditorClipboard& c) { c.ClipboardPaste(); });
        }
    };
    hooks->CutPanelKey = [main, withClipboard] {
        if (*main) {
            withClipboard(**main, [](EditorClipboard& c) { c.CutPanelKey(); });
        }
    };
    hooks->SymbolLibraryShown = [libraryShown] { return *libraryShown; };
    hooks->ShowSymbolLibrary = [main, withHost, libraryShown](QWidget* owner,
                                                              std::int32_t connector) {
        // An owner in another top-level window, such as a floating one, gives null in this cast;
        // the window noted last then serves instead.
        frmMain* window = owner ? qobject_cast<frmMain*>(owner->window()) : nullptr;
        if (!window) {
            window = *main;
        }
        // The modal dialog still runs an event loop, so a second request can arrive while the
        // first is open; it is dropped without a message.
        if (!window || *libraryShown) {
            return;
        }
        *libraryShown = true;
        // A destructor clears the flag so that an exception cannot leave it set, which would keep
        // the library from opening again. It is declared before the host is built, so the flag
        // falls only after the host is gone.
        struct Reset {
            bool& shown;
            ~Reset() { shown = false; }
        } reset{*libraryShown};
        withHost(*window, [owner, window, connector](ProjectCreationHost& host) {
            // The dialog belongs to the widget that asked for it, or to the main window when the
            // request names none.
            editordialogs::ShowSymbolLibrary(host, owner ? owner : window, connector);
        });
    };
}

} // namespace tav::editor
