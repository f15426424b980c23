/*
 * Carries out the View and Help commands and the options dialog, and keeps the checked state of
 * the View commands in step with what is on screen. AddViewCommands enters the handlers by name,
 * and each handler receives the window it works on when it runs. ConnectDocking covers the other
 * direction, where the docking control reports a hidden bar or closed dock window and the matching
 * command has to uncheck. The zoom commands write the shared editor state first and then call
 * SetZoomLevel for the window.
 */
#include "editorapp/viewcommands.h"

#include <editordialogs/frmoptions.h>
#include <editorshell/commandtable.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/channelhooks.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <platform/launcher.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QToolBar>

namespace tav::editor {

namespace {

constexpr std::int32_t TextTitleInfo = 6001;
constexpr std::int32_t TextNoChannel = 10667;
constexpr std::int32_t TextKeypadPortView = 10707;
// These limits bound the zoom box's input as well as the generated zoom commands, so changing them
// or the step also changes which command keys are registered.
constexpr int kZoomMin = 10;
constexpr int kZoomMax = 200;
constexpr int kZoomStep = 10;
constexpr int kPlaceLeft = 0;
constexpr int kPlaceBottom = 3;

QString Text(std::int32_t id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// Everything the long commands switch off comes back when the command ends, by any path: the
// commands, the pointer and the window's drawing.
class BusyWindow {
public:
    // Keeps a reference, so the window must outlive this object. Qt stacks override cursors, which
    // is why the destructor has to restore exactly one.
    explicit BusyWindow(frmMain& main) : m_main(main) {
        m_main.SetGUIState(0, -1, -1);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_main.setUpdatesEnabled(false);
    }
    // Undoes the constructor's steps in reverse order, and also runs while an exception unwinds
    // the stack.
    ~BusyWindow() {
        m_main.setUpdatesEnabled(true);
        QGuiApplication::restoreOverrideCursor();
        m_main.SetGUIState(-1, -1, -1);
    }
    // A copy would run the destructor twice and pop an override cursor that belongs to someone
    // else.
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    frmMain& m_main;
};

// The toggles' commands are checkable actions, which Qt has already flipped when the handler
// runs: their checked state is the state asked for (a checked command was unchecked before).

// A tool bar's View command: a checked command hides its bar and unchecks, an unchecked one
// shows it and checks.
void ToggleToolbar(QAction* command, QToolBar* bar) {
    if (!command || !bar) {
        return;
    }
    // Read before the bar changes, so the final setChecked applies the requested state even if a
    // docking event altered the command in between.
    const bool show = command->isChecked();
    bar->setVisible(show);
    command->setChecked(show);
}

// Reads the project record at each call and counts only the exact value kTrue as on.
bool KeypadPortViewOn() {
    return editorState().gudtProject.Data.blnVextraPortView == kTrue;
}

void ViewHardwareTree(frmMain& main, const std::shared_ptr<ChannelWindowHooks>& hooks) {
    try {
        QAction* command = main.commands().m_objViewHardwareTreeButton;
        QDockWidget* dock = main.gobjDockWindowHardwareTree();
        if (!command || !dock) {
            return;
        }
        const bool show = command->isChecked();
        if (KeypadPortViewOn()) {
            // Takes back the flip Qt has already made. A click on an unchecked command arrives
            // here checked, so show is true and the command is set to unchecked again. As
            // setChecked does not emit triggered, the handler is not run a second time.
            command->setChecked(!show);
            dialogs::information(&main, Text(TextTitleInfo), Text(TextKeypadPortView));
            return;
        }
        DockingControl& docking = main.docking();
        if (!show) {
            // The call's result decides the check mark: true unchecks the command, false leaves it
            // checked. This matters because a hide can be cancelled through the dockWindowHiding
            // event.
            command->setChecked(!docking.setDockWindowVisible(dock, false));
            return;
        }
        // Placed before it is made visible, so the window does not first appear in another
        // position.
        docking.placeDockWindow(dock, kPlaceLeft);
        docking.setDockWindowVisible(dock, true);
        command->setChecked(true);
        if (!hooks) {
            return;
        }
        // The refresh precedes the selection below, so that the node is selected in the updated
        // tree. Each hook may be unset and is tested on its own.
        if (hooks->TreeView_Refresh) {
            hooks->TreeView_Refresh();
        }
        const QString& targetSystem = editorState().gudtProject.Settings.strTargetSystem;
        if (targetSystem.isEmpty()) {
            return;
        }
        // With multi-panel support, the active document's tag is used as the channel number, or 0
        // when no document is active. Other target systems select the root node instead.
        if (model::clsTargetSystem().MultiPanelSupport(targetSystem) != 0) {
            const DocumentWindow* active = docking.activeDocument();
            if (hooks->TreeView_SelectLinkConnectorNode) {
                hooks->TreeView_SelectLinkConnectorNode(active ? active->tag() : 0);
            }
        } else if (hooks->TreeView_SelectRootNode) {
            hooks->TreeView_SelectRootNode();
        }
    } catch (const std::exception&) {
        // The tree stays as it was.
    }
}

// Follows the same toggle pattern as the hardware tree, but without the keypad port check or a
// selection afterwards. Exceptions are not caught here and reach the caller.
void ViewDebugWindow(frmMain& main) {
    QAction* command = main.commands().m_objViewDebugWindowButton;
    QDockWidget* dock = main.gobjDockWindowDebug();
    if (!command || !dock) {
        return;
    }
    DockingControl& docking = main.docking();
    if (!command->isChecked()) {
        command->setChecked(!docking.setDockWindowVisible(dock, false));
        return;
    }
    docking.placeDockWindow(dock, kPlaceBottom);
    docking.setDockWindowVisible(dock, true);
    command->setChecked(true);
}

// The events of the docking control that the View commands follow.
void ConnectDocking(frmMain& main) {
    DockingControl& docking = main.docking();
    // The window is also passed as the context object of each connection, so Qt drops the
    // connections when it is destroyed and the captured pointer is not used after that.
    frmMain* window = &main;
    if (ZoomBox* box = docking.zoomBox()) {
        QObject::connect(box, &ZoomBox::entryClicked, window, [window](int value) {
            // Values outside 10 to 200 are ignored rather than clamped. Values between the steps
            // pass, so 35 is accepted although no zoom command exists for it.
            if (value >= kZoomMin && value <= kZoomMax) {
                ViewZoom(*window, value);
            }
        });
    }
    QObject::connect(
        &docking, &DockingControl::toolbarHidden, window, [window](const QString& key) {
            CommandObjects& c = window->commands();
            QAction* command = nullptr;
            // The keys are compared without regard to case, as their spelling is not uniform. An
            // unknown key leaves the command null and nothing changes.
            if (key.compare(QLatin1String("ToolBar_Standard"), Qt::CaseInsensitive) == 0) {
                command = c.m_objViewToolbarStandard;
            } else if (key.compare(QLatin1String("Toolbar_Draw"), Qt::CaseInsensitive) == 0) {
                command = c.m_objViewToolbarDraw;
            } else if (key.compare(QLatin1String("ToolBar_Zoom"), Qt::CaseInsensitive) == 0) {
                command = c.m_objViewToolbarZoom;
            }
            if (command) {
                // Only the check mark changes: setChecked does not trigger the command, so the
                // toggle handler is not called back.
                command->setChecked(false);
            }
        });
    QObject::connect(
        &docking, &DockingControl::dockWindowClosed, window, [window](QDockWidget* dock) {
            // The name is raised to upper case to match the literals below, which must therefore
            // stay in upper case.
            const QString key = dock->objectName().toUpper();
            CommandObjects& c = window->commands();
            QAction* command = key == QLatin1String("HARDWARETREEVIEW")
                                   ? c.m_objViewHardwareTreeButton
                               : key == QLatin1String("DEBUGWINDOW") ? c.m_objViewDebugWindowButton
                                                                     : nullptr;
            if (command) {
                command->setChecked(false);
            }
        });
    // The veto travels back through the cancel pointer, so this slot has to run directly while the
    // signal is being emitted. A queued call would come too late to stop the hide.
    QObject::connect(&docking, &DockingControl::dockWindowHiding, window,
                     [window](QDockWidget* dock, bool* cancel) {
                         if (dock->objectName().toUpper() != QLatin1String("HARDWARETREEVIEW")) {
                             return;
                         }
                         systemview::ctlTAVSystemCreator* control = nullptr;
                         // Asks the active channel's control, whereas the View command asks the
                         // project record. The null test must come before the call on the control.
                         if (GrabActiveLinkConnector(*window, control) > 0 && control &&
                             control->ShowVextraPort()) {
                             *cancel = true;
                             dialogs::information(window, Text(TextTitleInfo),
                                                  Text(TextKeypadPortView));
                         }
                     });
}

void ShowOptions(frmMain& main) {
    // The callbacks capture the window by pointer, which is enough because the dialog is a local
    // that ends before this function returns.
    editordialogs::OptionsHost host;
    frmMain* window = &main;
    host.SetRedraw = [window](bool on) { window->docking().setRedraw(on); };
    host.SetToolbarStyle = [window](int style, bool theme) {
        window->docking().setThemeColors(theme);
        window->docking().setToolbarStyle(style);
    };
    host.SetDockWindowStyle = [window](int style) { window->docking().setDockWindowStyle(style); };
    host.RefreshChannels = [window] {
        // Channels without a window are skipped, so the refresh works with one to three channels,
        // or none.
        for (int n = 1; n <= 3; ++n) {
            if (frmSystemCreatorChannel* channel = ChannelWindow(*window, n)) {
                channel->ctlZukWinSystemCreator1()->Refresh();
            }
        }
    };
    host.OpenOnlineHelp = OpenOnlineHelp;
    // The host is moved into the dialog, so all its callbacks have to be assigned before this
    // line.
    editordialogs::frmOptions dialog(std::move(host), &main);
    dialog.Load();
    dialogs::execDialog(dialog);
}

} // namespace

void OpenOnlineHelp(std::int32_t helpContext) {
    // Without a help file path the request ends silently.
    if (const auto file = element::HelpFilePath()) {
        launcher::openHelp(*file, helpContext);
    }
}

// Returns 0 once the address has been passed to the launcher, and 1 when the address is invalid or
// an exception was thrown. No exception derived from std::exception leaves this function.
std::int32_t OpenORVWebPage(const QString& orderNumber) {
    try {
        const model::clsRegistry registry;
        // A missing registry value becomes an empty string, which leaves the decision to the
        // validity test below.
        const QString home =
            registry
                .ReadValue(model::HKEY_LOCAL_MACHINE, QLatin1String(model::clsRegistry::KeyGeneral),
                           QStringLiteral("HomePage"))
                .value_or(QString())
                .trimmed();
        QStringList segments;
        // An empty order number adds no segments and opens the home page itself. For an order
        // number AB1 the segments are de, product, AB1 when the language is German, and en,
        // product, AB1 for any other language.
        if (!orderNumber.isEmpty()) {
            const bool german = registry.GetTavoraLanguage().toUpper() == QLatin1String("GERMAN");
            segments << (german ? QStringLiteral("de") : QStringLiteral("en"))
                     << QStringLiteral("product") << orderNumber;
        }
        // The order number comes from hardware files that users add: it can only ever be one
        // path segment under the home page, never a command or another address.
        if (!launcher::webAddress(home, segments).isValid()) {
            return 1;
        }
        launcher::openWebPage(home, segments);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void ViewZoom(frmMain& main, int percent) {
    // The value is narrowed to 16 bits without a range test. The callers in this file pass the
    // generated levels or values the zoom box handler has already checked.
    editorState().gintZoomFactor = static_cast<std::int16_t>(percent);
    SetZoomLevel(main);
}

void ViewZoomPlus(frmMain& main) {
    std::int16_t& zoom = editorState().gintZoomFactor;
    if (zoom < kZoomMax) {
        zoom = static_cast<std::int16_t>(zoom + kZoomStep);
    }
    // Also called when the limit stopped the change, so the window is brought in line with the
    // stored factor in either case.
    SetZoomLevel(main);
}

void ViewZoomMinus(frmMain& main) {
    std::int16_t& zoom = editorState().gintZoomFactor;
    // The test keeps a step from ending below the minimum: 20 goes to 10, while 15 stays at 15
    // because it would drop to 5.
    if (zoom >= kZoomMin + kZoomStep) {
        zoom = static_cast<std::int16_t>(zoom - kZoomStep);
    }
    SetZoomLevel(main);
}

void ViewFit(frmMain& main, std::int32_t mode) {
    try {
        // The object needs a name; an unnamed temporary would end the busy state at once. Being
        // inside the try block, it is destroyed before the catch handler is entered.
        const BusyWindow busy(main);
        systemview::ctlTAVSystemCreator* control = nullptr;
        // Both conditions are needed before the control is used: a positive channel number and a
        // control that is not null.
        if (GrabActiveLinkConnector(main, control) <= 0 || !control) {
            dialogs::information(&main, Text(TextTitleInfo), Text(TextNoChannel));
            return;
        }
        control->ZoomFitAll(static_cast<systemview::enumZoomFitAllTypes>(mode));
    } catch (const std::exception&) {
        // Ends silently; the busy state is undone above.
    }
}

void ViewDeviceOverview(frmMain& main, int arrangement) {
    try {
        const std::int32_t channels = editorState().gudtProject.Data.lngLinkConnectors;
        for (int n = 1; n <= 3; ++n) {
            // Channel 1 is handled even when the project counts no channels. With a count of 2,
            // channels 1 and 2 are visited and the loop stops at 3.
            if (n > 1 && channels < n) {
                break;
            }
            DocumentWindow* document = main.gobjDocWindowSystemCreatorChannel(n);
            if (document && !document->isVisible()) {
                document->activate();
            }
        }
        // Activated after the loop, so channel 1 and not the last one opened is active when the
        // windows are arranged.
        if (DocumentWindow* first = main.gobjDocWindowSystemCreatorChannel(1)) {
            first->activate();
        }
        main.docking().arrange(arrangement);
    } catch (const std::exception&) {
    }
}

void AddViewCommands(MainWindowParts& parts, std::shared_ptr<ChannelWindowHooks> hooks) {
    auto& handlers = parts.commandHandlers;
    // Registers twenty handlers, for 10, 20 and so on up to 200. Each one captures its own level
    // by value, as the loop variable is gone when it runs.
    for (int level = kZoomMin; level <= kZoomMax; level += kZoomStep) {
        handlers.insert(ZoomCommandKey(level), [level](frmMain& main) { ViewZoom(main, level); });
    }
    handlers.insert(QStringLiteral("ViewZoomPlus"), ViewZoomPlus);
    handlers.insert(QStringLiteral("ViewZoomMinus"), ViewZoomMinus);
    handlers.insert(QStringLiteral("ViewFitToPage"), [](frmMain& main) { ViewFit(main, 0); });
    handlers.insert(QStringLiteral("ViewFitToWidth"), [](frmMain& main) { ViewFit(main, 1); });
    handlers.insert(QStringLiteral("ViewFitToHeight"), [](frmMain& main) { ViewFit(main, 2); });
    // The command and its bar are looked up on the window at each click, so neither has to exist
    // at registration.
    handlers.insert(QStringLiteral("ViewToolbarsStandard"), [](frmMain& main) {
        ToggleToolbar(main.commands().m_objViewToolbarStandard,
                      main.commands().m_objToolbarStandard);
    });
    handlers.insert(QStringLiteral("ViewToolbarsDraw"), [](frmMain& main) {
        ToggleToolbar(main.commands().m_objViewToolbarDraw, main.commands().m_objToolbarDraw);
    });
    handlers.insert(QStringLiteral("ViewToolbarsZoom"), [](frmMain& main) {
        ToggleToolbar(main.commands().m_objViewToolbarZoom, main.commands().m_objToolbarZoom);
    });
    handlers.insert(QStringLiteral("ViewToolbarsCustomize"),
                    [](frmMain& main) { main.docking().showCustomizeDialog(&main); });
    // This handler shares ownership of the hooks and keeps them alive. Null hooks are accepted:
    // the tree is then shown without a refresh or selection.
    handlers.insert(QStringLiteral("ViewHardwareTree"),
                    [hooks](frmMain& main) { ViewHardwareTree(main, hooks); });
    handlers.insert(QStringLiteral("ViewDebugWindow"), ViewDebugWindow);
    handlers.insert(QStringLiteral("ViewDeviceOverviewTabbed"),
                    [](frmMain& main) { ViewDeviceOverview(main, 0); });
    handlers.insert(QStringLiteral("ViewDeviceOverviewHorizontal"),
                    [](frmMain& main) { ViewDeviceOverview(main, 5); });
    handlers.insert(QStringLiteral("ViewDeviceOverviewVertical"),
                    [](frmMain& main) { ViewDeviceOverview(main, 4); });
    handlers.insert(QStringLiteral("HelpHelp"), [](frmMain&) { OpenOnlineHelp(0); });
    handlers.insert(QStringLiteral("HelpOrvInternet"), [](frmMain&) { OpenORVWebPage({}); });
    handlers.insert(QStringLiteral("ExtrasOptionen"), ShowOptions);
    // Only stored here, since connecting needs a window whose docking control exists.
    parts.connectDocking = ConnectDocking;
}

} // namespace tav::editor
