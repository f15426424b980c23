/*
 * Builds and serves the tree of the project's hardware: target system, optional CPU board, link
 * channels and their units. TreeView_Refresh rebuilds it from the project in that order and stops
 * where a choice is still pending. Nodes are found again by their stored key, and the tag of a
 * channel or unit node holds its number or address. Keyboard and mouse end in NodeClicked, which
 * activates a channel or unit or opens a context menu. The Choose methods run a dialog, store the
 * result in the project and refresh the tree. A refresh deletes all items, so item pointers do not
 * outlive it.
 */
#include "editorwindows/frmhardwaretree.h"

#include "editorwindows/frmsystemcreatorchannel.h"
#include "editorwindows/mainwindowchannels.h"

#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <panelview/controllerpanelnumber.h>
#include <platform/dialogs.h>
#include <platform/menus.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <exception>

namespace tav::editor {

namespace {

using tav::systemview::ctlTAVSystemCreator;
using tav::systemview::udtTAVPanelViewer_PanelInfo;

QString text(std::int32_t id) {
    return tav::model::clsLanguage().LoadLanguageStringX(id);
}

// Holds back the drawing of a widget for as long as it lives, whatever path leaves the scope.
class DrawingLock {
public:
    // The former state is remembered rather than assumed, so locks can nest: NodeClicked holds one
    // while TreeView_Refresh takes another, and the inner one must not switch drawing on again too
    // early.
    explicit DrawingLock(QWidget& widget) : m_widget(widget), m_was(widget.updatesEnabled()) {
        m_widget.setUpdatesEnabled(false);
    }
    ~DrawingLock() { m_widget.setUpdatesEnabled(m_was); }
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    QWidget& m_widget;
    bool m_was;
};

// The tree's pictures, drawn in code: a coloured plate with the key's first letters; the "F"
// variants (nothing chosen yet) carry a red corner.
QIcon nodePicture(const QString& key) {
    // FamilyIconKey gives an empty key for an unknown device family; the node then shows its text
    // alone.
    if (key.isEmpty()) {
        return {};
    }
    // "TX14F" gives the base "TX14" with the corner and the label "TX". "CPUBOARDF" gives the base
    // "CPUBOARD", so a missing board gets the same plate as a chosen one, plus the corner.
    const bool missing = key.endsWith(QLatin1Char('F')) && key != QLatin1String("CPUBOARD");
    QString base = missing ? key.left(key.size() - 1) : key;
    QColor colour(70, 110, 170);
    QString label = base.left(2);
    if (base == QLatin1String("CPUBOARD")) {
        colour = QColor(60, 140, 80);
        label = QStringLiteral("C");
    } else if (base.startsWith(QLatin1String("CONNECTION"))) {
        // The last letter of the base picks the colour: L is grey, D is ochre and plain CONNECTION
        // is blue. The F was cut off above, so CONNECTIONF is blue as well.
        colour = base.endsWith(QLatin1Char('L'))   ? QColor(150, 150, 150)
                 : base.endsWith(QLatin1Char('D')) ? QColor(170, 120, 40)
                                                   : QColor(40, 120, 160);
        label = QStringLiteral("~");
    } else if (base == QLatin1String("CORVEX")) {
        colour = QColor(90, 90, 120);
        label = QStringLiteral("D");
    } else if (base == QLatin1String("EXTENSIONUNIT")) {
        colour = QColor(120, 90, 140);
        label = QStringLiteral("E");
    }
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so the area outside the rounded plate has to be cleared
    // first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
    QFont font = p.font();
    // Two letters need the smaller type to fit the 16 pixel plate; a single sign is drawn at 10
    // pixels.
    font.setPixelSize(label.size() > 1 ? 7 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, label);
    if (missing) {
        p.setBrush(QColor(210, 40, 40));
        p.setPen(Qt::NoPen);
        // A triangle in the lower right corner, drawn last so that it lies over the plate and the
        // letters.
        p.drawPolygon(QPolygonF({QPointF(9, 15), QPointF(16, 15), QPointF(16, 8)}));
    }
    return QIcon(pixmap);
}

// Node kinds by their keys, searched without regard to case, the later match winning.
enum class NodeKind {
    None,
    Root,
    Channel1,
    Channel2,
    Channel3,
    Channel4,
    CpuBoard,
    Display,
    ExtUnit
};

// Unit keys carry address and channel after the kind, as in DISPLAY2CH1, so the kind is looked for
// as a part of the key and not compared with the whole. A key with no known part gives None.
NodeKind kindOf(const QString& key) {
    static const std::pair<const char*, NodeKind> order[] = {
        {"ROOT", NodeKind::Root},         {"CHANNEL1", NodeKind::Channel1},
        {"CHANNEL2", NodeKind::Channel2}, {"CHANNEL3", NodeKind::Channel3},
        {"CHANNEL4", NodeKind::Channel4}, {"CPUBOARD", NodeKind::CpuBoard},
        {"DISPLAY", NodeKind::Display},   {"EXTUNIT", NodeKind::ExtUnit}};
    NodeKind kind = NodeKind::None;
    for (const auto& [needle, k] : order) {
        if (key.contains(QLatin1String(needle), Qt::CaseInsensitive)) {
            kind = k;
        }
    }
    return kind;
}

// Text of a unit's node: the name, then the address, then the controller panel number where the
// keyword's rule gives one. A unit at address 3 reads "Name (3)" or "Name (3/n)", n being that
// number.
QString unitText(const udtTAVPanelViewer_PanelInfo& unit, const QString& keyword) {
    QString name = unit.PanelType;
    // The unit's own type text comes first; the long name from its description file is a
    // substitute for an empty one.
    if (name.isEmpty()) {
        name = tav::model::clsHWCFileParser().Get_Longname(unit.strHwcFileName);
    }
    const std::int32_t a = unit.lngVextraPortNumber;
    // The five keywords the controller panel number rule knows; any other shows the address.
    const auto number = tav::panelview::IsKnownLinkConnector(keyword)
                            ? tav::panelview::ControllerPanelNumber(keyword, a)
                            : std::nullopt;
    if (!number) {
        return QStringLiteral("%1 (%2)").arg(name).arg(a);
    }
    return QStringLiteral("%1 (%2/%3)").arg(name).arg(a).arg(*number);
}

} // namespace

// Creates the tree and its context menus once and keeps them for the window's life. Later code
// just switches the actions on and off, either when the dialogs change or before a menu is shown.
frmHardwareTree::frmHardwareTree(std::shared_ptr<const ChannelWindowHooks> hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("frmHardwareTree"));
    setWindowTitle(text(10600));
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIconSize(QSize(16, 16));
    // Both filters are needed: key events arrive at the tree itself, mouse events at its viewport.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);

    for (int n = 1; n <= 3; ++n) {
        QMenu& menu = MNU_POPUP_CHANNEL(n);
        // Menu names run one ahead of the channel: channel 1 has MNU_POPUP2 and channel 3 has
        // MNU_POPUP4, while plain MNU_POPUP is the root's menu.
        menu.setObjectName(QStringLiteral("MNU_POPUP%1").arg(n + 1));
        QAction* protocol = menu.addAction(text(10607));
        protocol->setObjectName(QStringLiteral("MNU_POPUP_CHANNEL%1").arg(n));
        // The action arrays count from 0, so channel n is stored at n - 1.
        MNU_POPUP_CHANNEL_PROTOCOL[static_cast<std::size_t>(n - 1)] = protocol;
        // n is captured by value because the loop variable is gone by the time the action fires.
        connect(protocol, &QAction::triggered, this, [this, n] { ChooseChannelProtocol(n); });
        QAction* add = menu.addAction(text(119));
        add->setObjectName(QStringLiteral("MNU_POPUP%1_ADDDISPLAY").arg(n + 1));
        MNU_POPUP_ADDDISPLAY[static_cast<std::size_t>(n - 1)] = add;
        connect(add, &QAction::triggered, this, [this] {
            frmMain* main = mainWindow();
            const ChannelWindowHooks& h = this->hooks();
            // Without a main window or an active document there is no channel to add a unit to, so
            // the user gets a message and nothing else happens.
            if (!main || !main->docking().activeDocument()) {
                tav::dialogs::information(mainWindow(), text(6001), text(10667));
                return;
            }
            // Nothing happens without the library hook, or while the library is already shown,
            // which keeps a second one from opening. A missing SymbolLibraryShown hook counts as
            // not shown.
            if (!h.ShowSymbolLibrary || (h.SymbolLibraryShown && h.SymbolLibraryShown())) {
                return;
            }
            frmMain* owner = mainWindow();
            // The main window takes no input while the hook runs and is enabled again once the
            // call returns.
            owner->setEnabled(false);
            h.ShowSymbolLibrary(owner, -1);
            owner->setEnabled(true);
            QApplication::processEvents();
        });
        menu.addSeparator();
        QAction* properties = menu.addAction(text(2201));
        properties->setObjectName(QStringLiteral("MNU_POPUP%1_PROPERTIES").arg(n + 1));
        MNU_POPUP_CHANNEL_PROPERTIES[static_cast<std::size_t>(n - 1)] = properties;
        connect(properties, &QAction::triggered, this, [this, n] {
            if (m_dialogs.LinkConnectorProperties) {
                m_dialogs.LinkConnectorProperties(mainWindow(), n);
            }
        });
    }
    // Channel 4 has no window: its menu is never shown.
    m_menuChannel4.setObjectName(QStringLiteral("MNU_POPUP5"));
    // Kept at index 3 so that setDialogs can switch it together with the protocol actions of the
    // other channels.
    MNU_POPUP_CHANNEL_PROTOCOL[3] = m_menuChannel4.addAction(text(10607));
    connect(MNU_POPUP_CHANNEL_PROTOCOL[3], &QAction::triggered, this,
            [this] { ChooseChannelProtocol(4); });
    m_menuChannel4.addAction(text(119));

    m_menuRoot.setObjectName(QStringLiteral("MNU_POPUP"));
    MNU_POPUP_ORDERNUMBER = m_menuRoot.addAction(text(10603));
    MNU_POPUP_PROPERTIES = m_menuRoot.addAction(text(10604));
    connect(MNU_POPUP_ORDERNUMBER, &QAction::triggered, this, &frmHardwareTree::ChooseDevice);
    connect(MNU_POPUP_PROPERTIES, &QAction::triggered, this, [this] {
        if (m_dialogs.TargetSystemProperties) {
            m_dialogs.TargetSystemProperties(mainWindow());
        }
    });
    m_menuCpuBoard.setObjectName(QStringLiteral("MNU_POPUP6"));
    MNU_POPUP6_CPUBOARD = m_menuCpuBoard.addAction(text(10634));
    connect(MNU_POPUP6_CPUBOARD, &QAction::triggered, this, &frmHardwareTree::ChooseCPUBoard);

    m_menuDisplay.setObjectName(QStringLiteral("MNU_POPUP_DISPLAY"));
    MNU_POPUP_DISPLAY_CUT = m_menuDisplay.addAction(text(161));
    MNU_POPUP_DISPLAY_COPY = m_menuDisplay.addAction(text(159));
    MNU_POPUP_DISPLAY_DELETE = m_menuDisplay.addAction(text(139));
    m_menuDisplay.addSeparator();
    MNU_POPUP_DISPLAY_LOCK = m_menuDisplay.addAction(text(10776));
    MNU_POPUP_DISPLAY_LEGENDSTRIPS = m_menuDisplay.addAction(text(10777));
    m_menuDisplay.addSeparator();
    MNU_POPUP_DISPLAY_PROPERTIES = m_menuDisplay.addAction(text(2201));
    connect(MNU_POPUP_DISPLAY_PROPERTIES, &QAction::triggered, this, [this] {
        frmMain* main = mainWindow();
        // m_menuItem is the node NodeClicked opened the menu for; its tag is the unit's address,
        // and the channel comes from the nodes above it. channelOf accepts null, so the null check
        // can follow in the next condition.
        const int channel = channelOf(m_menuItem);
        if (!m_menuItem || !main || channel < 1 || channel > 3) {
            return;
        }
        if (frmSystemCreatorChannel* window = ChannelWindow(*main, channel)) {
            window->ctlZukWinSystemCreator1()->ShowDevicePropertiesDialog(
                m_menuItem->data(0, TagRole).toInt());
        }
    });
    connect(MNU_POPUP_DISPLAY_CUT, &QAction::triggered, this, [this] {
        if (this->hooks().CutPanelKey) {
            this->hooks().CutPanelKey();
        }
    });
    connect(MNU_POPUP_DISPLAY_COPY, &QAction::triggered, this, [this] {
        const ChannelWindowHooks& h = this->hooks();
        frmMain* main = mainWindow();
        // The hook reports success with 0. After a failed copy the paste commands stay as they
        // were.
        if (!h.ClipboardCopy || h.ClipboardCopy() != 0 || !main) {
            return;
        }
        if (main->commands().m_objEditPaste) {
            main->commands().m_objEditPaste->setEnabled(true);
        }
        // The project may count a fourth link, which has no window, so the number is capped: 4
        // links still give three passes.
        const std::int32_t links = std::min(editorState().gudtProject.Data.lngLinkConnectors, 3);
        for (int n = 1; n <= links; ++n) {
            if (frmSystemCreatorChannel* window = ChannelWindow(*main, n)) {
                window->ctlZukWinSystemCreator1()->setEnablePasteInPopupMenu(true);
            }
        }
    });
    connect(MNU_POPUP_DISPLAY_DELETE, &QAction::triggered, this, [this] {
        if (this->hooks().DeletePanel) {
            this->hooks().DeletePanel(1);
        }
    });
    connect(MNU_POPUP_DISPLAY_LOCK, &QAction::triggered, this, [this] {
        if (m_menuItem && this->hooks().DefineLockedPanels) {
            this->hooks().DefineLockedPanels(m_menuItem->data(0, TagRole).toInt());
        }
    });
    connect(MNU_POPUP_DISPLAY_LEGENDSTRIPS, &QAction::triggered, this, [this] {
        if (m_menuItem && m_menuItem->parent() && this->hooks().ExportLegendStrips) {
            this->hooks().ExportLegendStrips(m_menuItem->parent()->data(0, TagRole).toInt(),
                                             m_menuItem->data(0, TagRole).toInt());
        }
    });
    // Starting with an empty set disables the actions that depend on a dialog until the owner
    // supplies one.
    setDialogs({});
}

frmHardwareTree::~frmHardwareTree() = default;

// Replaces the whole set and enables an action if its dialog is present. The device action is not
// touched here: addRoot sets it at a refresh, because it also needs a target system that has
// devices.
void frmHardwareTree::setDialogs(HardwareTreeDialogs dialogs) {
    m_dialogs = std::move(dialogs);
    MNU_POPUP_PROPERTIES->setEnabled(static_cast<bool>(m_dialogs.TargetSystemProperties));
    MNU_POPUP6_CPUBOARD->setEnabled(static_cast<bool>(m_dialogs.CPUBoard));
    for (QAction* action : MNU_POPUP_CHANNEL_PROTOCOL) {
        action->setEnabled(static_cast<bool>(m_dialogs.ChannelProtocol));
    }
    for (QAction* action : MNU_POPUP_CHANNEL_PROPERTIES) {
        action->setEnabled(static_cast<bool>(m_dialogs.LinkConnectorProperties));
    }
}

// Gives an empty set instead of null, so callers have to test just the single hook they want to
// call.
const ChannelWindowHooks& frmHardwareTree::hooks() const {
    static const ChannelWindowHooks none;
    return m_hooks ? *m_hooks : none;
}

// A main window held in m_main comes first. Otherwise the top-level window is asked, which gives
// null while the tree is shown outside a frmMain, so callers must expect null.
frmMain* frmHardwareTree::mainWindow() const {
    if (m_main) {
        return m_main;
    }
    return qobject_cast<frmMain*>(window());
}

void frmHardwareTree::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}

// Keyboard and mouse both lead to NodeClicked once the tree's current item is settled. Apart from
// the swallowed characters, events go on to the base filter, so the tree still handles them in its
// usual way.
bool frmHardwareTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Typed characters start no search in the tree.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            // Consumes the key. Return and the arrow keys have no printable text, so they do not
            // get here and keep working.
            return true;
        }
    }
    // Acting on the release means that the tree has already moved its current item for Up and Down
    // when the node is read.
    if (watched == m_tree && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            NodeClicked(m_tree->currentItem(), Qt::LeftButton);
        }
    }
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = m_tree->itemAt(mouse->position().toPoint());
        // A click beside the nodes leaves the current item as it is, and that item then receives
        // the click. With no current item NodeClicked gets null and does nothing.
        if (item) {
            m_tree->setCurrentItem(item);
        }
        NodeClicked(m_tree->currentItem(), mouse->button());
    }
    return QWidget::eventFilter(watched, event);
}

// Picture key for a device family number. Some families share a key, as 6 and 12 share VD30. An
// unknown number gives an empty key, which means no icon and, in addRoot, no F mark either.
QString frmHardwareTree::FamilyIconKey(std::int32_t family) {
    switch (family) {
    case 6:
    case 12:
        return QStringLiteral("VD30");
    case 7:
        return QStringLiteral("TX14");
    case 9:
        return QStringLiteral("BRISA");
    case 10:
        return QStringLiteral("LUMO");
    case 11:
        return QStringLiteral("TX12");
    case 13:
        return QStringLiteral("TX16");
    case 15:
        return QStringLiteral("VD42");
    case 16:
        return QStringLiteral("BS16");
    case 17:
        return QStringLiteral("VD20");
    case 18:
        return QStringLiteral("VD21");
    case 19:
        return QStringLiteral("VD50");
    case 20:
        return QStringLiteral("TX18");
    case 21:
    case 25:
        return QStringLiteral("VD60");
    case 22:
    case 26:
        return QStringLiteral("TX22");
    case 23:
        return QStringLiteral("VD70");
    case 24:
        return QStringLiteral("TX32");
    default:
        return {};
    }
}

// Describes a connector type in the user's language, ignoring case. An unknown keyword gives an
// empty text, so the label built in addChannels then holds just the protocol in brackets.
QString frmHardwareTree::LinkConnectorDescrKeyWord2DescrStr(const QString& keyword) {
    try {
        const QString k = keyword.toUpper();
        if (k == QLatin1String("PANELMONITOR")) {
            return text(10608);
        }
        if (k == QLatin1String("CVLINK")) {
            return text(10609);
        }
        if (k == QLatin1String("INTERN")) {
            return text(10610);
        }
        if (k == QLatin1String("HLXLINK")) {
            return text(10957);
        }
        if (k == QLatin1String("BSLINK")) {
            return text(10958);
        }
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

// Describes a protocol in the user's language, ignoring case. addChannels deals with an empty
// protocol itself, because here it would end in the error text for unknown keywords.
QString frmHardwareTree::LinkInterfaceKeyWord2DescrStr(const QString& keyword) {
    try {
        const QString k = keyword.toUpper();
        if (k == QLatin1String("DVI")) {
            return text(10685);
        }
        if (k == QLatin1String("HLX")) {
            return text(10686);
        }
        if (k == QLatin1String("LVDS")) {
            return text(10688);
        }
        if (k == QLatin1String("RGB")) {
            return text(10689);
        }
        if (k == QLatin1String("DISABLED")) {
            return text(10911);
        }
        // Protocols the channel protocol dialog offers show their keyword.
        if (k == QLatin1String("PRX") || k == QLatin1String("ORV50DL") ||
            k == QLatin1String("ZUK")) {
            return k;
        }
        return QStringLiteral("Error Link Interface unknown");
    } catch (const std::exception&) {
        return {};
    }
}

// Creates a node below parent, or at the top level when parent is null; the tree owns it. Key, tag
// and icon key are stored as item data because later lookups and clicks work from these and not
// from the label.
QTreeWidgetItem* frmHardwareTree::addNode(QTreeWidgetItem* parent, const QString& key,
                                          const QString& label, const QString& iconKey,
                                          const QVariant& tag) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, label);
    item->setData(0, KeyRole, key);
    item->setData(0, TagRole, tag);
    item->setData(0, IconKeyRole, iconKey);
    item->setIcon(0, nodePicture(iconKey));
    if (parent) {
        // Opening the parent with its new child keeps a rebuilt tree fully expanded.
        parent->setExpanded(true);
    }
    return item;
}

// Walks the whole tree for an exact, case-sensitive key and returns the first match, or null. The
// pointer is good until the next refresh deletes the items.
QTreeWidgetItem* frmHardwareTree::node(const QString& key) const {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key) {
            return *it;
        }
    }
    return nullptr;
}

// Adds the root and tells TreeView_Refresh how to go on: 1 for a stand-alone target system, 2 for
// one with multi-panel support, 3 when such a system still needs its device chosen, which ends the
// build at the root.
std::int32_t frmHardwareTree::addRoot() {
    udtProject& project = editorState().gudtProject;
    const QString& ts = project.Settings.strTargetSystem;
    const tav::model::clsTargetSystem systems;
    const std::int32_t devices = systems.CountDevices(ts);
    if (devices <= 0) {
        // With no devices to choose from, a stored one cannot be valid and would otherwise end up
        // in the label.
        project.Settings.strDeviceID.clear();
    }
    MNU_POPUP_ORDERNUMBER->setEnabled(devices > 0 && m_dialogs.OrderNumber);
    const std::int32_t multiPanel = systems.MultiPanelSupport(ts);
    m_bStandAlone = multiPanel <= 0;
    QString label = ts;
    const QString device = project.Settings.strDeviceID;
    if (!device.isEmpty()) {
        label += QStringLiteral(" (") + device + QStringLiteral(")");
    } else if (devices >= 2) {
        // The hint to choose needs at least two devices; with exactly one and none chosen the
        // label stays plain.
        label += QStringLiteral(" (") + text(10664) + QStringLiteral(")");
    }
    QString icon = FamilyIconKey(systems.DeviceFamilySupport(ts));
    // With multi-panel support, two devices and none chosen, choose is true: the icon TX14 becomes
    // TX14F and the result is 3. A stand-alone system is not held up by a missing device.
    const bool choose = !m_bStandAlone && devices > 0 && device.isEmpty();
    if (choose && !icon.isEmpty()) {
        icon += QLatin1Char('F');
    }
    addNode(nullptr, QStringLiteral("ROOT"), label, icon);
    return m_bStandAlone ? 1 : (choose ? 3 : 2);
}

// Returns 1 when a board is chosen, 2 when one still has to be chosen and 3 when the target system
// offers none. The channels are looked up with the board's ID, so a pending choice ends the build
// here.
std::int32_t frmHardwareTree::addCpuBoard() {
    udtProject& project = editorState().gudtProject;
    const QString& ts = project.Settings.strTargetSystem;
    const tav::model::clsTargetSystem systems;
    if (systems.CountCPUBoards(ts) <= 0) {
        // Cleared because addChannels passes this ID on when it asks for the connectors.
        project.Settings.strCPUBoardID.clear();
        return 3;
    }
    const QString board = project.Settings.strCPUBoardID;
    const bool chosen = !board.isEmpty();
    const QString label = text(10638) + QStringLiteral(" (") +
                          (chosen ? systems.CPUBoardOrdernumber(ts, board) : text(10665)) +
                          QStringLiteral(")");
    addNode(node(QStringLiteral("ROOT")), QStringLiteral("CPUBOARD"), label,
            chosen ? QStringLiteral("CPUBOARD") : QStringLiteral("CPUBOARDF"));
    return chosen ? 1 : 2;
}

// Asks for connectors 1 to 4 of the device and board, writes the answers into the project and the
// channel windows, and adds a node for each connector found. A refresh therefore changes project
// data and is more than a redraw.
void frmHardwareTree::addChannels() {
    udtProject& project = editorState().gudtProject;
    const QString& ts = project.Settings.strTargetSystem;
    const tav::model::clsTargetSystem systems;
    // Channels hang below the CPU board if there is one, otherwise directly below the root.
    QTreeWidgetItem* parent = node(QStringLiteral("CPUBOARD"));
    if (!parent) {
        parent = node(QStringLiteral("ROOT"));
    }
    frmMain* main = mainWindow();
    for (int n = 1; n <= 4; ++n) {
        QString type;
        std::int32_t count = 0;
        QStringList interfaces;
        // Any result but 0 skips this connector: it gets no node, and its project data keeps the
        // former values.
        if (systems.LinkConnectorInfo_Generic(ts, project.Settings.strDeviceID.trimmed(),
                                              project.Settings.strCPUBoardID.trimmed(), n, type,
                                              count, interfaces) != 0) {
            continue;
        }
        // The project arrays are indexed by the channel number itself, so channel 1 uses element
        // 1.
        const auto i = static_cast<std::size_t>(n);
        project.Data.strLinkConnector[i] = type.toUpper();
        project.Data.lngMaxDevicesAtLinkConnector[i] =
            systems.GetMaxDevicesForLinkConnector(ts, type.toUpper());
        // Channel 4 has no window, so for it just the project and the node are brought up to date.
        frmSystemCreatorChannel* window = (main && n <= 3) ? ChannelWindow(*main, n) : nullptr;
        if (window) {
            window->ctlZukWinSystemCreator1()->setLinkConnector(type.toUpper());
            window->ctlZukWinSystemCreator1()->setMaxDevicesAtLinkConnector(
                project.Data.lngMaxDevicesAtLinkConnector[i]);
        }
        QString& protocol = project.Settings.strLinkInterface[i];
        // A single protocol on offer leaves nothing to choose, so it is entered in the project
        // through the reference. The entry is read from index 1, which is why the list must hold
        // at least two elements.
        if (protocol.isEmpty() && count == 1 && interfaces.size() > 1) {
            protocol = interfaces.at(1);
        }
        const QString label =
            LinkConnectorDescrKeyWord2DescrStr(type) + QStringLiteral(" (") +
            (protocol.isEmpty() ? text(10666) : LinkInterfaceKeyWord2DescrStr(protocol)) +
            QStringLiteral(")");
        const QString upper = protocol.toUpper();
        // An empty protocol gives CONNECTIONF with the red corner, DISABLED the grey plate, and
        // DVI and RGB the D variant. Any other, such as HLX, gets the plain picture.
        const QString icon = protocol.isEmpty()                   ? QStringLiteral("CONNECTIONF")
                             : upper == QLatin1String("DISABLED") ? QStringLiteral("CONNECTIONL")
                             : (upper == QLatin1String("DVI") || upper == QLatin1String("RGB"))
                                 ? QStringLiteral("CONNECTIOND")
                                 : QStringLiteral("CONNECTION");
        // The document's caption follows the node's label, but is left alone while the protocol is
        // still missing.
        if (!protocol.isEmpty() && main && n <= 3) {
            if (DocumentWindow* document = main->gobjDocWindowSystemCreatorChannel(n)) {
                document->setCaption(label);
            }
        }
        // channelOf reads this tag from the units below to learn their channel.
        addNode(parent, QStringLiteral("CHANNEL%1").arg(n), label, icon, n);
    }
}

// Rebuilds the tree level by level: root, CPU board, channels, units. The order matters, because a
// level hangs its nodes below those made before it, and the connectors are looked up with the
// device and board IDs the first two steps may have cleared.
void frmHardwareTree::TreeView_Refresh() {
    DrawingLock lock(*this);
    try {
        // Deletes all items; pointers to them that a caller still holds are invalid from here on.
        m_tree->clear();
        if (editorState().gudtProject.Settings.strTargetSystem.isEmpty()) {
            return;
        }
        const std::int32_t root = addRoot();
        if (root != 1 && root != 2) {
            return;
        }
        const std::int32_t board = addCpuBoard();
        // A 2 means that the board is still to be chosen, so the tree ends at the board's node
        // with its red corner.
        if (board != 1 && board != 3) {
            return;
        }
        addChannels();
        if (frmMain* main = mainWindow()) {
            main->SetGUIState(-1, -1, -1);
        }
        UpdateDisplays();
    } catch (const std::exception&) {
        // The tree shows what was built so far.
    }
}

// Adds the units of those channels that have both a node and a window. It removes nothing, so it
// has to run on channel nodes without children, as addChannels leaves them; a second run would
// double the nodes. Returns 0, or 1 without a main window or after a failure.
std::int32_t frmHardwareTree::UpdateDisplays() {
    try {
        frmMain* main = mainWindow();
        if (!main) {
            return 1;
        }
        const std::int32_t links = std::min(editorState().gudtProject.Data.lngLinkConnectors, 3);
        for (int n = 1; n <= links; ++n) {
            QTreeWidgetItem* channel = node(QStringLiteral("CHANNEL%1").arg(n));
            frmSystemCreatorChannel* window = ChannelWindow(*main, n);
            if (!channel || !window) {
                continue;
            }
            const ctlTAVSystemCreator& view = *window->ctlZukWinSystemCreator1();
            const QString keyword = view.LinkConnector();
            // The inner try belongs to one channel: after a failure in channel 1, channels 2 and 3
            // still get their nodes.
            try {
                for (std::int32_t a = 1; a <= view.Panels(); ++a) {
                    const udtTAVPanelViewer_PanelInfo unit =
                        view.GetZukPanelViewerInfoByDeviceAddress(a);
                    // The first address without a unit ends this pass for the channel.
                    if (unit.Index <= 0) {
                        break;
                    }
                    // Unit 2 on channel 1 gets the suffix 2CH1 and so the key DISPLAY2CH1. Both
                    // numbers are needed because addresses start at 1 on every channel.
                    const QString suffix = QStringLiteral("%1CH%2").arg(a).arg(n);
                    if (unit.DeviceType == 1 || unit.DeviceType == 3) {
                        QTreeWidgetItem* display =
                            addNode(channel, QStringLiteral("DISPLAY") + suffix,
                                    unitText(unit, keyword), QStringLiteral("CORVEX"), a);
                        // A type 3 unit gets a second node below its own. Both carry the same
                        // address, but the lower one is named from the unit's second description
                        // file.
                        if (unit.DeviceType == 3) {
                            addNode(display, QStringLiteral("EXTUNIT") + suffix,
                                    tav::model::clsHWCFileParser().Get_Longname(
                                        unit.strExtOptHwcFileName),
                                    QStringLiteral("EXTENSIONUNIT"), a);
                        }
                    }
                }
                // Extension units go below their main unit's node, which may come later.
                for (std::int32_t a = 1; a <= view.Panels(); ++a) {
                    const udtTAVPanelViewer_PanelInfo unit =
                        view.GetZukPanelViewerInfoByDeviceAddress(a);
                    // Type 2 is what the first pass left without a node. An address without a unit
                    // is skipped here and does not end the pass.
                    if (unit.Index <= 0 || unit.DeviceType != 2) {
                        continue;
                    }
                    std::int32_t mainAddress = 0;
                    // The main unit is found through the four extension connectors; if several are
                    // in use, the highest numbered one decides. With none in use the address stays
                    // 0, which no DISPLAY node has, so the unit gets no node.
                    for (int k = 1; k <= 4; ++k) {
                        if (unit.ExtConnector(k)->lngConnectedPanel != 0) {
                            mainAddress = unit.ExtConnector(k)->lngConnectedPanel;
                        }
                    }
                    QTreeWidgetItem* display =
                        node(QStringLiteral("DISPLAY%1CH%2").arg(mainAddress).arg(n));
                    if (!display) {
                        continue;
                    }
                    addNode(display, QStringLiteral("EXTUNIT%1CH%2").arg(a).arg(n),
                            unitText(unit, keyword), QStringLiteral("EXTENSIONUNIT"), a);
                }
            } catch (const std::exception&) {
                // The channel's remaining units get no node.
            }
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// Makes the node with that key current: 0 when done, 1 when there is no such node, 2 after a
// failure. It moves the mark in the tree and activates nothing, since NodeClicked is called from
// the event filter.
std::int32_t frmHardwareTree::SelectedNode(const QString& key) {
    try {
        // While this flag is set the selection is left alone, and that counts as success.
        if (editorState().gudtProject.Data.blnVextraPortView == kTrue) {
            return 0;
        }
        QTreeWidgetItem* item = node(key);
        if (!item) {
            return 1;
        }
        m_tree->setCurrentItem(item);
        return 0;
    } catch (const std::exception&) {
        return 2;
    }
}

// Both select methods fold the codes 1 and 2 of SelectedNode into 1.
std::int32_t frmHardwareTree::TreeView_SelectRootNode() {
    return SelectedNode(QStringLiteral("ROOT")) == 0 ? 0 : 1;
}

std::int32_t frmHardwareTree::TreeView_SelectLinkConnectorNode(std::int32_t channel) {
    return SelectedNode(QStringLiteral("CHANNEL%1").arg(channel)) == 0 ? 0 : 1;
}

// Brings the channel's document to the front and returns 0. RGB gives 2, DVI 3 and a disabled
// channel 4, all without touching a window; 1 stands for a number outside 1 to 4, a missing
// protocol, a missing window or a failure.
std::int32_t frmHardwareTree::ActivateLinkConnector(std::int32_t channel) {
    try {
        if (channel < 1 || channel > 4) {
            return 1;
        }
        const QString protocol =
            editorState()
                .gudtProject.Settings.strLinkInterface[static_cast<std::size_t>(channel)]
                .toUpper();
        if (protocol.isEmpty()) {
            return 1;
        }
        if (protocol == QLatin1String("RGB")) {
            return 2;
        }
        if (protocol == QLatin1String("DVI")) {
            return 3;
        }
        if (protocol == QLatin1String("DISABLED")) {
            return 4;
        }
        frmMain* main = mainWindow();
        // Channel 4 has no document, and without a main window there is nothing to show; both
        // cases still return 0.
        if (channel <= 3 && main) {
            DocumentWindow* document = main->gobjDocWindowSystemCreatorChannel(channel);
            frmSystemCreatorChannel* window = ChannelWindow(*main, channel);
            if (!document || !window) {
                return 1;
            }
            // This has to be tested before activate() changes which document is the active one.
            if (main->docking().activeDocument() == document) {
                TreeView_SelectLinkConnectorNode(channel);
            }
            document->activate();
            ctlTAVSystemCreator& view = *window->ctlZukWinSystemCreator1();
            view.setLinkConnector(
                editorState().gudtProject.Data.strLinkConnector[static_cast<std::size_t>(channel)]);
            // Drops the unit selection, so a caller that wants a unit selected must do so after
            // this call, as activateUnitNode does.
            view.SetNoDeviceSelected();
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void frmHardwareTree::EnableHardwareTree(bool state) {
    m_tree->setEnabled(state);
    setEnabled(state);
}

// Channel number of a unit node, read from the tag of its channel node: one level up for a
// display, two for an extension unit, which lies below its main unit. Null and nodes without a
// parent give 0.
int frmHardwareTree::channelOf(QTreeWidgetItem* item) const {
    if (!item || !item->parent()) {
        return 0;
    }
    const NodeKind kind = kindOf(item->data(0, KeyRole).toString());
    QTreeWidgetItem* channel =
        kind == NodeKind::ExtUnit ? item->parent()->parent() : item->parent();
    return channel ? channel->data(0, TagRole).toInt() : 0;
}

// The order counts: ActivateLinkConnector drops the unit selection and may move the tree to the
// channel node, so the unit is selected in the view and in the tree afterwards. item must not be
// null.
void frmHardwareTree::activateUnitNode(QTreeWidgetItem* item) {
    const int channel = channelOf(item);
    const std::int32_t address = item->data(0, TagRole).toInt();
    frmMain* main = mainWindow();
    ActivateLinkConnector(channel);
    if (main && channel >= 1 && channel <= 3) {
        if (frmSystemCreatorChannel* window = ChannelWindow(*main, channel)) {
            window->ctlZukWinSystemCreator1()->SetSelectedDevice(address);
        }
    }
    const QString kind = kindOf(item->data(0, KeyRole).toString()) == NodeKind::ExtUnit
                             ? QStringLiteral("EXTUNIT")
                             : QStringLiteral("DISPLAY");
    // The node is looked up again by a key put together from its parts, for example EXTUNIT2CH1.
    SelectedNode(QStringLiteral("%1%2CH%3").arg(kind).arg(address).arg(channel));
    if (main) {
        main->SetGUIState(main->GetGUIState(), channel, address);
    }
    // Puts the keyboard back on the tree, so that the arrow keys go on from node to node.
    m_tree->setFocus();
}

// Allows adding a unit when the channel has a protocol other than DVI, RGB and LVDS: PRX allows
// it, an empty protocol does not. channel must be 1 to 3, because it indexes the action array.
void frmHardwareTree::EnableChannelMenu(int channel) {
    const QString protocol =
        editorState()
            .gudtProject.Settings.strLinkInterface[static_cast<std::size_t>(channel)]
            .toUpper();
    bool enabled = !protocol.isEmpty() && protocol != QLatin1String("DVI") &&
                   protocol != QLatin1String("RGB") && protocol != QLatin1String("LVDS");
    // The one exception for LVDS is channel 2 of a target system of device family 20.
    if (channel == 2 && protocol == QLatin1String("LVDS") &&
        tav::model::clsTargetSystem().DeviceFamilySupport(
            editorState().gudtProject.Settings.strTargetSystem) == 20) {
        enabled = true;
    }
    MNU_POPUP_ADDDISPLAY[static_cast<std::size_t>(channel - 1)]->setEnabled(enabled);
}

// Sets the unit menu's actions for the node it is about to open on, which must not be null.
// Without a channel window the unit's data is empty, and so the legend strips action is disabled.
void frmHardwareTree::EnableDisplayMenu(QTreeWidgetItem* item) {
    const int channel = channelOf(item);
    const std::int32_t address = item->data(0, TagRole).toInt();
    frmMain* main = mainWindow();
    frmSystemCreatorChannel* window =
        (main && channel >= 1 && channel <= 3) ? ChannelWindow(*main, channel) : nullptr;
    const udtTAVPanelViewer_PanelInfo unit =
        window ? window->ctlZukWinSystemCreator1()->GetZukPanelViewerInfoByDeviceAddress(address)
               : udtTAVPanelViewer_PanelInfo{};
    const QString keyword =
        window ? window->ctlZukWinSystemCreator1()->LinkConnector().toUpper() : QString();
    const udtProject& project = editorState().gudtProject;
    MNU_POPUP_DISPLAY_LEGENDSTRIPS->setEnabled(!unit.LegendStrips.isEmpty());
    // A unit on BSLINK, or on INTERN while the project has a fixed panel, can be neither cut,
    // copied nor deleted from this menu.
    const bool fixed = keyword == QLatin1String("BSLINK") ||
                       (keyword == QLatin1String("INTERN") && project.Data.blnFixedPanel == kTrue);
    for (QAction* action :
         {MNU_POPUP_DISPLAY_DELETE, MNU_POPUP_DISPLAY_CUT, MNU_POPUP_DISPLAY_COPY}) {
        action->setEnabled(!fixed);
    }
    const bool display = kindOf(item->data(0, KeyRole).toString()) == NodeKind::Display;
    // Locking needs a lock time other than 0. An extension unit also needs the user option that
    // treats it as a device of its own; a display does not.
    MNU_POPUP_DISPLAY_LOCK->setEnabled(
        project.Settings.lngPanelLockTime != 0 &&
        (display || tav::model::clsRegistry().LoadTavoraUserSpecificOption(
                        tav::model::enumTreatExtUnitsAsStandAloneDevice)));
}

// The left button activates the node, the right one opens its menu, and other buttons do nothing.
// If shown is given, the menu is handed back through it instead of being popped up, and it stays
// null when the node has no menu.
void frmHardwareTree::NodeClicked(QTreeWidgetItem* item, Qt::MouseButton button, QMenu** shown) {
    if (shown) {
        *shown = nullptr;
    }
    DrawingLock lock(*this);
    try {
        if (!item) {
            return;
        }
        m_tree->scrollToItem(item);
        const NodeKind kind = kindOf(item->data(0, KeyRole).toString());
        const int channel = kind == NodeKind::Channel1   ? 1
                            : kind == NodeKind::Channel2 ? 2
                            : kind == NodeKind::Channel3 ? 3
                                                         : 0;
        frmMain* main = mainWindow();
        if (button == Qt::RightButton) {
            QMenu* menu = nullptr;
            if (kind == NodeKind::Root) {
                menu = &m_menuRoot;
            } else if (kind == NodeKind::CpuBoard) {
                menu = &m_menuCpuBoard;
            } else if (channel != 0) {
                EnableChannelMenu(channel);
                menu = &MNU_POPUP_CHANNEL(channel);
            } else if (kind == NodeKind::Display || kind == NodeKind::ExtUnit) {
                // The unit is activated before the menu opens, so that commands which are given no
                // unit, such as cut, find the clicked one selected.
                activateUnitNode(item);
                EnableDisplayMenu(item);
                menu = &m_menuDisplay;
            }
            if (menu) {
                // The menu's actions fire later and read the unit's address and channel from this
                // item.
                m_menuItem = item;
                if (shown) {
                    *shown = menu;
                } else {
                    tav::menus::popup(*menu, QCursor::pos());
                }
            }
            return;
        }
        if (button != Qt::LeftButton) {
            return;
        }
        if (channel != 0) {
            // This refreshes the tree and so deletes item; kind and channel were read beforehand,
            // and item must not be used after this call. It runs before the activation so that a
            // missing fixed unit is placed first.
            InsertFixedPanel();
            const std::int32_t result = ActivateLinkConnector(channel);
            if (main) {
                // A channel that could not be activated is passed on as -1. The unit is -1 too,
                // because a click on a channel selects none.
                main->SetGUIState(main->GetGUIState(), result == 0 ? channel : -1, -1);
            }
            m_tree->setFocus();
        } else if (kind == NodeKind::Display || kind == NodeKind::ExtUnit) {
            activateUnitNode(item);
        } else if (kind == NodeKind::Root && m_bStandAlone && main) {
            // A stand-alone target system is opened from its root node: it uses the document of
            // channel 1, captioned with the system's name instead of the channel's label.
            if (DocumentWindow* document = main->gobjDocWindowSystemCreatorChannel(1)) {
                document->activate();
                document->setCaption(editorState().gudtProject.Settings.strTargetSystem);
            }
        }
    } catch (const std::exception&) {
    }
}

// --- Choices ------------------------------------------------------------------------------------

void frmHardwareTree::clearAllChannels() {
    // Hides the three channel documents and empties their views without asking. The Choose methods
    // below call it after the user has answered Yes.
    frmMain* main = mainWindow();
    if (!main) {
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        if (DocumentWindow* document = main->gobjDocWindowSystemCreatorChannel(n)) {
            document->hide();
        }
        if (frmSystemCreatorChannel* window = ChannelWindow(*main, n)) {
            window->ctlZukWinSystemCreator1()->Clear();
        }
    }
}

// Lets the user choose the device and resets what depended on the old one. A first choice is taken
// without a question; replacing a device needs a Yes, and otherwise the project keeps the one it
// has.
void frmHardwareTree::ChooseDevice() {
    try {
        if (!m_dialogs.OrderNumber) {
            return;
        }
        udtProject& project = editorState().gudtProject;
        const QString old = project.Settings.strDeviceID;
        // Preset with the current device, so that a dialog which leaves this member alone counts
        // as no change below.
        m_DeviceID = old;
        m_dialogs.OrderNumber(*this, mainWindow(), old);
        if (m_DeviceID.isEmpty() || m_DeviceID == old) {
            return;
        }
        const tav::model::clsTargetSystem systems;
        const QString& ts = project.Settings.strTargetSystem;
        if (!old.isEmpty()) {
            if (tav::dialogs::question(mainWindow(), text(6002), text(10650)) ==
                tav::dialogs::Button::Yes) {
                project.Settings.strDeviceID = m_DeviceID;
                // Counted without a board, because the old board is cleared two steps further on.
                project.Data.lngLinkConnectors = systems.CountLinkConnectors(ts, m_DeviceID, {});
                clearAllChannels();
                // Board and protocols were chosen for the old device, so both go back to not
                // chosen. The protocol slots in use run from 1 to 4.
                project.Settings.strCPUBoardID.clear();
                for (std::size_t n = 1; n <= 4; ++n) {
                    project.Settings.strLinkInterface[n].clear();
                }
            }
        } else {
            project.Settings.strDeviceID = m_DeviceID;
            project.Data.lngLinkConnectors = systems.CountLinkConnectors(ts, m_DeviceID, {});
        }
        UpdateFixedPanel(editorState(), systems);
        // Family 16 gets its fixed unit at once; for other families that happens at a later step,
        // such as a click on a channel.
        if (systems.DeviceFamilySupport(ts) == 16) {
            InsertFixedPanel();
        }
        TreeView_Refresh();
    } catch (const std::exception&) {
    }
}

// Lets the user choose the CPU board. The result is read from the project itself after the dialog,
// so the old ID is copied first and can be put back when the user does not agree to the change.
void frmHardwareTree::ChooseCPUBoard() {
    try {
        if (!m_dialogs.CPUBoard) {
            return;
        }
        udtProject& project = editorState().gudtProject;
        const QString old = project.Settings.strCPUBoardID;
        m_dialogs.CPUBoard(mainWindow(), old);
        // A first choice has nothing to lose; the question comes when an earlier board is
        // replaced, because a Yes empties the channels and clears their protocols.
        if (project.Settings.strCPUBoardID != old && !old.isEmpty()) {
            if (tav::dialogs::question(mainWindow(), text(6002), text(10649)) ==
                tav::dialogs::Button::Yes) {
                clearAllChannels();
                for (std::size_t n = 1; n <= 4; ++n) {
                    project.Settings.strLinkInterface[n].clear();
                }
            } else {
                project.Settings.strCPUBoardID = old;
            }
        }
        // Counted after the answer is settled, so that the number fits the board that was finally
        // kept.
        project.Data.lngLinkConnectors = tav::model::clsTargetSystem().CountLinkConnectors(
            project.Settings.strTargetSystem, project.Settings.strDeviceID,
            project.Settings.strCPUBoardID);
        InsertFixedPanel();
        TreeView_Refresh();
    } catch (const std::exception&) {
    }
}

// Lets the user choose the protocol of one channel. Channel 4 is accepted as well: its protocol is
// stored in the project, but there is no window to pass it to.
void frmHardwareTree::ChooseChannelProtocol(int channel) {
    try {
        if (!m_dialogs.ChannelProtocol || channel < 1 || channel > 4) {
            return;
        }
        udtProject& project = editorState().gudtProject;
        QString& protocol = project.Settings.strLinkInterface[static_cast<std::size_t>(channel)];
        const QString old = protocol;
        // Cleared first, so that an empty text after the dialog means nothing was chosen.
        m_ChannelProtocoll.clear();
        m_dialogs.ChannelProtocol(*this, mainWindow(), channel, old);
        if (!m_ChannelProtocoll.isEmpty() && m_ChannelProtocoll != old) {
            frmMain* main = mainWindow();
            frmSystemCreatorChannel* window =
                (main && channel <= 3) ? ChannelWindow(*main, channel) : nullptr;
            // A first protocol is stored and passed to the view without a question, and the
            // channels keep their contents.
            if (old.isEmpty()) {
                protocol = m_ChannelProtocoll;
                if (window) {
                    window->ctlZukWinSystemCreator1()->setLinkInterface(m_ChannelProtocoll);
                }
            } else if (tav::dialogs::question(mainWindow(), text(6001), text(10693)) ==
                       tav::dialogs::Button::Yes) {
                protocol = m_ChannelProtocoll;
                if (window) {
                    window->ctlZukWinSystemCreator1()->setLinkInterface(m_ChannelProtocoll);
                }
                // Replacing a protocol empties all three channels and not just this one, so a
                // fixed unit has to be placed again afterwards.
                clearAllChannels();
                InsertFixedPanel();
            }
        }
        TreeView_Refresh();
    } catch (const std::exception&) {
    }
}

// Places the target system's fixed unit if it is not there yet. Returns 0 when it was added, 1
// when the project has none or no channel fits, 2 when it is already there and 3 after a failure.
std::int32_t frmHardwareTree::InsertFixedPanel() {
    try {
        // Comes first because addChannels hands the views their connector keywords, which the
        // search below compares.
        TreeView_Refresh();
        const udtProjectData& data = editorState().gudtProject.Data;
        frmMain* main = mainWindow();
        if (data.blnFixedPanel != kTrue || !main) {
            return 1;
        }
        ctlTAVSystemCreator* view = nullptr;
        const std::int32_t links = std::min(data.lngLinkConnectors, 3);
        // The first channel whose connector matches is taken; a fourth link has no window and is
        // not looked at.
        for (int n = 1; n <= links && !view; ++n) {
            frmSystemCreatorChannel* window = ChannelWindow(*main, n);
            if (window && window->ctlZukWinSystemCreator1()->LinkConnector() ==
                              data.strFixedPanelLinkConnector) {
                view = window->ctlZukWinSystemCreator1();
            }
        }
        if (!view) {
            return 1;
        }
        // The name from the target system file stays inside the library's description folder.
        const QString name =
            QFileInfo(
                QString(data.strFixedPanelHWCFile).replace(QLatin1Char('\\'), QLatin1Char('/')))
                .fileName();
        // A name such as sub\panel.hwc has become panel.hwc by now. A lone ".." survives
        // fileName() and would lead out of the folder, so it is refused like an empty name.
        if (name.isEmpty() || name == QLatin1String("..")) {
            return 3;
        }
        const QString file = tav::model::clsHWCFileParser::HardwareLibraryFolder() + name;
        for (std::int32_t a = 1; a <= view->Panels(); ++a) {
            const QString unitFile = view->GetZukPanelViewerInfoByDeviceAddress(a).strHwcFileName;
            // Bare file names are compared, so the folder a unit was loaded from does not matter,
            // but upper and lower case do.
            if (QFileInfo(unitFile).fileName() == name) {
                return 2;
            }
        }
        // Becomes 1 when the section check returns 0 and the user answers Yes. Without the section
        // the question is not asked at all.
        std::int32_t import = 0;
        if (tav::model::clsHWCFileParser().IsSectionAvailable(
                file, QStringLiteral("KEYDEFAULTCONFIG")) == 0 &&
            tav::dialogs::question(main, text(6001), text(10831)) == tav::dialogs::Button::Yes) {
            import = 1;
        }
        std::int32_t address = 0;
        const std::int32_t result =
            view->AddPanel(file, editorState().gintZoomFactor, -1, -1, address, false, 1, -1, 0, 0,
                           0, 0, 0, 0, import, false);
        // Result 6 is kept apart from the other failures because its message names the file; both
        // end in 3.
        if (result == 6) {
            tav::dialogs::critical(main, text(6001), text(10936) + file);
            return 3;
        }
        if (result != 0) {
            tav::dialogs::critical(main, text(6001), text(10935));
            return 3;
        }
        return 0;
    } catch (const std::exception&) {
        return 3;
    }
}

} // namespace tav::editor
