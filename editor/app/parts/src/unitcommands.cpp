/*
 * Connects the display unit commands, the hardware tree and the dialogs they open to the main
 * window's parts and to the channel windows' hooks. AddDisplayUnits mostly fills in callbacks that
 * run later: the registered command handlers own the DisplayUnitCommands object, and the hooks
 * reach that same object through a weak pointer. The tree is created later than the callbacks, so
 * they share one guarded pointer which createHardwareTree fills, and tree calls made before then
 * do nothing. Command handlers set the main window from their argument, while the hooks take it
 * from the tree.
 */
#include "editorapp/unitcommands.h"

#include "editorapp/viewcommands.h"

#include <clipboard/creationhost.h>
#include <editordialogs/frmlockpanels.h>
#include <editordialogs/hardwaretreedialogs.h>
#include <editorshell/frmmain.h>
#include <editorwindows/channelhooks.h>
#include <editorwindows/frmhardwaretree.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <platform/dialogs.h>
#include <units/displayunitcommands.h>

#include <QPointer>

#include <array>

namespace tav::editor {

namespace {

using Tree = std::shared_ptr<QPointer<frmHardwareTree>>;

// The second lambda drops the status code of OpenORVWebPage, so a dialog gets no answer about
// whether a page was opened.
editordialogs::DeviceDialogHost dialogHost() {
    editordialogs::DeviceDialogHost host;
    host.OpenOnlineHelp = [](std::int32_t topic) { OpenOnlineHelp(topic); };
    host.OpenORVWebPage = [](const QString& order) { OpenORVWebPage(order); };
    return host;
}

// Each callback keeps its dialog on the stack and copies any result into the tree after execDialog
// returns, while the dialog still exists.
HardwareTreeDialogs treeDialogs() {
    HardwareTreeDialogs d;
    d.OrderNumber = [](frmHardwareTree& tree, QWidget* owner, const QString& device) {
        editordialogs::frmTargetsystemOrderNumber dialog(device, dialogHost(), owner);
        tav::dialogs::execDialog(dialog);
        // Taken over without looking at how the dialog ended, unlike the channel protocol below,
        // which is copied only when it is not empty.
        tree.m_DeviceID = dialog.m_DeviceID;
    };
    d.CPUBoard = [](QWidget* owner, const QString& board) {
        editordialogs::frmSelectCPUBoard dialog(board, dialogHost(), owner);
        tav::dialogs::execDialog(dialog);
    };
    d.ChannelProtocol = [](frmHardwareTree& tree, QWidget* owner, int channel,
                           const QString& protocol) {
        editordialogs::frmChannelProtocolls dialog(channel, protocol, dialogHost(), owner);
        tav::dialogs::execDialog(dialog);
        // An empty protocol leaves the tree's present value in place.
        if (!dialog.m_ChannelProtocoll.isEmpty()) {
            tree.m_ChannelProtocoll = dialog.m_ChannelProtocoll;
        }
    };
    d.TargetSystemProperties = [](QWidget* owner) {
        editordialogs::frmTargetSystemProperties dialog(owner);
        tav::dialogs::execDialog(dialog);
    };
    d.LinkConnectorProperties = [](QWidget* owner, int channel) {
        editordialogs::frmPropertiesDialogLinkConnector dialog(channel, owner);
        tav::dialogs::execDialog(dialog);
    };
    return d;
}

// The lock panels dialog over the channel windows' system views.
std::int32_t showLockPanels(frmMain* main, std::int32_t address, std::int32_t channel) {
    // A null window gives 1, the same code as a failed Load. The result 0 says only that the
    // dialog was run, not what the user did in it.
    if (!main) {
        return 1;
    }
    // Slot n - 1 belongs to channel n and stays null when that channel has no window. The host's
    // lambdas refer to this array, so it is declared ahead of the dialog and destroyed after it.
    std::array<std::unique_ptr<SystemCreatorAccess>, 3> views;
    for (int n = 1; n <= 3; ++n) {
        if (frmSystemCreatorChannel* window = ChannelWindow(*main, n)) {
            views[static_cast<std::size_t>(n - 1)] =
                std::make_unique<SystemCreatorAccess>(*window->ctlZukWinSystemCreator1());
        }
    }
    ProjectCreationHost host;
    host.Window = [main] { return static_cast<QWidget*>(main); };
    host.Channel = [&views](int n) -> SystemViewAccess* {
        return n >= 1 && n <= 3 ? views[static_cast<std::size_t>(n - 1)].get() : nullptr;
    };
    // The control serves only as an output for the call; the dialog gets the matching wrapper
    // instead. Channel 2 yields views[1], while a result of 0 yields a null view and is still
    // returned unchanged.
    host.GrabActiveLinkConnector = [main, &views](SystemViewAccess*& view) -> std::int32_t {
        tav::systemview::ctlTAVSystemCreator* control = nullptr;
        const std::int32_t n = GrabActiveLinkConnector(*main, control);
        view = n >= 1 && n <= 3 ? views[static_cast<std::size_t>(n - 1)].get() : nullptr;
        return n;
    };
    host.UpdateProjectNameInCaption = [main] { main->UpdateProjectNameInCaption(); };
    editordialogs::frmLockPanels dialog(host, editorState(), main);
    // Both fields are filled before Load, and a Load that fails ends the call before the dialog is
    // run.
    dialog.m_DeviceAddress = address;
    dialog.m_LinkConnectorNumber = channel;
    if (!dialog.Load()) {
        return 1;
    }
    tav::dialogs::execDialog(dialog);
    return 0;
}

} // namespace

// The hooks must not be null, since their members are assigned here. The returned pointer shares
// ownership with the command handlers.
std::shared_ptr<DisplayUnitCommands>
AddDisplayUnits(MainWindowParts& parts, const std::shared_ptr<ChannelWindowHooks>& hooks) {
    // The shared outer pointer lets closures made now see a tree assigned later. The QPointer
    // inside turns null when the form is destroyed, so the tests on it also cover a closed tree.
    auto tree = std::make_shared<QPointer<frmHardwareTree>>();
    DisplayUnitHooks unitHooks;
    unitHooks.EnableHardwareTree = [tree](bool on) {
        if (*tree) {
            (*tree)->EnableHardwareTree(on);
        }
    };
    unitHooks.TreeView_Refresh = [tree] {
        if (*tree) {
            (*tree)->TreeView_Refresh();
        }
    };
    // The commands live in the channel windows' hooks: they hold those hooks weakly.
    const std::weak_ptr<ChannelWindowHooks> weakHooks = hooks;
    // The hook is looked up when called, so it may be assigned after this point. Expired hooks or
    // an unset callback count as not shown.
    unitHooks.SymbolLibraryShown = [weakHooks] {
        const auto h = weakHooks.lock();
        return h && h->SymbolLibraryShown && h->SymbolLibraryShown();
    };
    unitHooks.ShowSymbolLibrary = [weakHooks](QWidget* owner, std::int32_t connector) {
        const auto h = weakHooks.lock();
        if (h && h->ShowSymbolLibrary) {
            h->ShowSymbolLibrary(owner, connector);
        }
    };
    // The owner of the lock panels dialog is the main window itself.
    unitHooks.ShowLockPanels = [](QWidget* owner, std::int32_t address, std::int32_t channel) {
        // An owner of another type casts to null, which showLockPanels answers with 1.
        return showLockPanels(qobject_cast<frmMain*>(owner), address, channel);
    };
    auto units = std::make_shared<DisplayUnitCommands>(unitHooks);

    // The channel windows' members reach the commands weakly (the command handlers own them)
    // and the main window through the tree docked in it.
    const std::weak_ptr<DisplayUnitCommands> weakUnits = units;
    // Returns null only when the commands are gone. Without a tree or its main window, the
    // commands are still returned and keep the window they were last given.
    const auto bound = [weakUnits, tree]() -> std::shared_ptr<DisplayUnitCommands> {
        auto u = weakUnits.lock();
        if (u && *tree && (*tree)->mainWindow()) {
            u->setMainWindow((*tree)->mainWindow());
        }
        return u;
    };
    // The form is made without a parent and handed out as a raw pointer; the shared QPointer does
    // not own it. The dialogs are set before the pointer is published to the other closures.
    parts.createHardwareTree = [tree, hooks]() -> QWidget* {
        auto* form = new frmHardwareTree(hooks);
        form->setDialogs(treeDialogs());
        *tree = form;
        return form;
    };
    parts.selectTreeChannel = [tree](frmMain&, int channel) {
        if (*tree) {
            (*tree)->TreeView_SelectLinkConnectorNode(channel);
        }
    };
    hooks->DeletePanel = [bound](std::int32_t type) {
        if (const auto u = bound()) {
            u->DeletePanel(type);
        }
    };
    hooks->DeleteKey = [bound](std::int32_t type) {
        if (const auto u = bound()) {
            u->DeleteKey(type);
        }
    };
    hooks->DefineLockedPanels = [bound](std::int32_t address) {
        if (const auto u = bound()) {
            u->DefineLockedPanels(address);
        }
    };
    hooks->ExportLegendStrips = [bound](std::int32_t channel, std::int32_t address) {
        if (const auto u = bound()) {
            u->ExportLegendStrips(channel, address);
        }
    };
    // Works on the same shared tree pointer as the callback given to the commands; unitHooks was
    // not moved from, so it still holds it.
    hooks->TreeView_Refresh = unitHooks.TreeView_Refresh;
    hooks->SelectedNode = [tree](const QString& key) {
        if (*tree) {
            (*tree)->SelectedNode(key);
        }
    };
    hooks->TreeView_SelectLinkConnectorNode = [tree](int channel) {
        if (*tree) {
            (*tree)->TreeView_SelectLinkConnectorNode(channel);
        }
    };
    hooks->TreeView_SelectRootNode = [tree] {
        if (*tree) {
            (*tree)->TreeView_SelectRootNode();
        }
    };

    using Command = void (*)(DisplayUnitCommands&);
    // The lambdas capture nothing and so convert to plain function pointers. The three alignment
    // commands share EditAlign and differ only in its argument: 0 for top, 1 for bottom, 2 for
    // fitting together.
    const std::pair<const char*, Command> commands[] = {
        {"InsertNewDisplayunit", [](DisplayUnitCommands& u) { u.InsertNewDisplayUnit(); }},
        {"EditDeleteDisplayUnit", [](DisplayUnitCommands& u) { u.EditDelete(); }},
        {"EditAlignTop", [](DisplayUnitCommands& u) { u.EditAlign(0); }},
        {"EditAlignBottom", [](DisplayUnitCommands& u) { u.EditAlign(1); }},
        {"EditFitTogether", [](DisplayUnitCommands& u) { u.EditAlign(2); }},
        {"EditLockPosition", [](DisplayUnitCommands& u) { u.EditLockPosition(); }},
        {"ViewMagnifier", [](DisplayUnitCommands& u) { u.ViewMagnifier(); }},
        {"ViewShowAllKeys", [](DisplayUnitCommands& u) { u.ViewShowAllKeys(); }},
        {"DeviceDefineLockedDevices",
         [](DisplayUnitCommands& u) { u.DeviceDefineLockedDevices(); }},
        {"DeviceExportLegendStrip", [](DisplayUnitCommands& u) { u.DeviceExportLegendStrips(); }},
        {"ViewVextraport", [](DisplayUnitCommands& u) { u.ViewVextra(); }},
    };
    for (const auto& [key, run] : commands) {
        // The closure holds its own copies of units and run, because the local table ends with
        // this function. These strong copies keep the commands alive for the weak hooks above. The
        // window is set before the command runs.
        parts.commandHandlers.insert(QString::fromLatin1(key), [units, run](frmMain& window) {
            units->setMainWindow(&window);
            run(*units);
        });
    }
    return units;
}

} // namespace tav::editor
