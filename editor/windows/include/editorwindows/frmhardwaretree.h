// The hardware tree of the dock "HARDWARETREEVIEW": the target system with its device, the CPU
// board, the link channels with their protocols and the units of each channel with their
// device address and controller panel number. Clicking a channel brings its window forward,
// clicking a unit selects it there; the context menus reach the unit commands. Every change of
// the project rebuilds the tree (TreeView_Refresh). User-interface thread only.
#pragma once

#include "editorwindows/channelhooks.h"

#include <editorshell/frmmain.h>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>

#include <cstdint>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace tav::editor {

class frmMain;

class frmHardwareTree;

// The device dialogs the tree opens, modal over `owner`; a member left empty leaves its menu
// item disabled.
struct HardwareTreeDialogs {
    // Sets tree.m_DeviceID to the chosen device, "" after Cancel.
    std::function<void(frmHardwareTree& tree, QWidget* owner, const QString& device)> OrderNumber;
    // Writes the chosen board into the project's strCPUBoardID on OK.
    std::function<void(QWidget* owner, const QString& board)> CPUBoard;
    // Sets tree.m_ChannelProtocoll to the chosen keyword on OK.
    std::function<void(frmHardwareTree& tree, QWidget* owner, int channel, const QString& protocol)>
        ChannelProtocol;
    std::function<void(QWidget* owner)> TargetSystemProperties;
    std::function<void(QWidget* owner, int channel)> LinkConnectorProperties;
};

class frmHardwareTree : public QWidget {
    Q_OBJECT
public:
    // Item data: the node key and the tag.
    static constexpr int KeyRole = 0x0100;
    static constexpr int TagRole = 0x0101;
    static constexpr int IconKeyRole = 0x0102;

    // `hooks` reach the main window's unit commands and the clipboard; nullptr routes nowhere.
    explicit frmHardwareTree(std::shared_ptr<const ChannelWindowHooks> hooks = nullptr,
                             QWidget* parent = nullptr);
    ~frmHardwareTree() override;

    // Written by the device dialogs: the chosen device ("" after Cancel) and protocol.
    QString m_DeviceID;
    QString m_ChannelProtocoll;
    // True when the target system has no multi-panel support (set by each refresh).
    bool m_bStandAlone = false;

    QTreeWidget* TreeView() const { return m_tree; }

    // Rebuilds the whole tree from the project and the channel views.
    void TreeView_Refresh();
    // Adds the unit nodes of channels 1 to lngLinkConnectors. 0, or 1 after a failure.
    std::int32_t UpdateDisplays();
    // Selects the node with exactly that key: 0; 1 no such node; 2 a failure. In the
    // keypad-port view: 0 and nothing happens.
    std::int32_t SelectedNode(const QString& key);
    std::int32_t TreeView_SelectRootNode();
    std::int32_t TreeView_SelectLinkConnectorNode(std::int32_t channel);
    // Brings channel n's window forward: 0 done; 1 no protocol (or a failure); 2 RGB; 3 DVI;
    // 4 DISABLED (cases 1 to 4 touch no window).
    std::int32_t ActivateLinkConnector(std::int32_t channel);
    void EnableHardwareTree(bool state);

    static QString LinkConnectorDescrKeyWord2DescrStr(const QString& keyword);
    static QString LinkInterfaceKeyWord2DescrStr(const QString& keyword);
    // The root's icon key for a device family ("" for none).
    static QString FamilyIconKey(std::int32_t family);

    // The main window the tree is docked in (nullptr outside one); set explicitly for tests.
    frmMain* mainWindow() const;
    void setMainWindow(frmMain* main) { m_main = main; }

    // The node with that key; nullptr when none.
    QTreeWidgetItem* node(const QString& key) const;

    void setDialogs(HardwareTreeDialogs dialogs);

    // The choices of the menus: device, CPU board, channel protocol (channel 1 to 4).
    void ChooseDevice();
    void ChooseCPUBoard();
    void ChooseChannelProtocol(int channel);
    // Inserts the device's built-in display unit when the project has one and its channel lacks
    // it: 0 added; 1 no built-in unit or no channel for it; 2 already there; 3 a failure.
    std::int32_t InsertFixedPanel();

    // The menus, by their names.
    QMenu& MNU_POPUP() { return m_menuRoot; }
    QMenu& MNU_POPUP5() { return m_menuChannel4; }
    QMenu& MNU_POPUP6() { return m_menuCpuBoard; }
    QAction* MNU_POPUP_ORDERNUMBER = nullptr;
    QAction* MNU_POPUP_PROPERTIES = nullptr;
    // Channel 1 to 4 at index 0 to 3.
    std::array<QAction*, 4> MNU_POPUP_CHANNEL_PROTOCOL{};
    std::array<QAction*, 3> MNU_POPUP_CHANNEL_PROPERTIES{};
    QAction* MNU_POPUP6_CPUBOARD = nullptr;
    QAction* MNU_POPUP_DISPLAY_PROPERTIES = nullptr;
    QMenu& MNU_POPUP_CHANNEL(int n) { return m_menuChannel[static_cast<std::size_t>(n - 1)]; }
    QMenu& MNU_POPUP_DISPLAY() { return m_menuDisplay; }
    std::array<QAction*, 3> MNU_POPUP_ADDDISPLAY{};
    QAction* MNU_POPUP_DISPLAY_CUT = nullptr;
    QAction* MNU_POPUP_DISPLAY_COPY = nullptr;
    QAction* MNU_POPUP_DISPLAY_DELETE = nullptr;
    QAction* MNU_POPUP_DISPLAY_LOCK = nullptr;
    QAction* MNU_POPUP_DISPLAY_LEGENDSTRIPS = nullptr;

    // A click on a node as the mouse or Enter/Up/Down gives it (right: its menu, through the
    // menu seam). The menu that would be shown is left in `shown` (nullptr none).
    void NodeClicked(QTreeWidgetItem* item, Qt::MouseButton button, QMenu** shown = nullptr);
    // Enables the display menu's items for a display or extension node.
    void EnableDisplayMenu(QTreeWidgetItem* item);
    void EnableChannelMenu(int channel);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             const QString& iconKey, const QVariant& tag = {});
    std::int32_t addRoot();
    std::int32_t addCpuBoard();
    void addChannels();
    void activateUnitNode(QTreeWidgetItem* item);
    // The channel of a display (parent's tag) or extension node (grandparent's tag).
    int channelOf(QTreeWidgetItem* item) const;
    const ChannelWindowHooks& hooks() const;

    std::shared_ptr<const ChannelWindowHooks> m_hooks;
    QPointer<frmMain> m_main;
    QTreeWidget* m_tree;
    std::array<QMenu, 3> m_menuChannel;
    QMenu m_menuRoot;
    QMenu m_menuChannel4;
    QMenu m_menuCpuBoard;
    HardwareTreeDialogs m_dialogs;
    // Clears every channel of the project (the documents hidden, the units removed).
    void clearAllChannels();
    QMenu m_menuDisplay;
    QTreeWidgetItem* m_menuItem = nullptr;
};

} // namespace tav::editor
