/*
 * Supplies the dialogs opened for hardware of a project: choosing a device or CPU board by order
 * number, choosing the protocol of a link connector, and two property pages. The two choice lists
 * share OrderNumberListDialog, which builds the window and handles sorting, selection and buttons,
 * while its subclasses fill the rows in their constructors and react through rowChanged and
 * accepted. Data comes from the target system files and from the project in the global editor
 * state. The constructors catch standard exceptions while reading it, so a dialog still opens with
 * whatever was filled in before the failure.
 */
#include "editordialogs/hardwaretreedialogs.h"

#include <editorstate/projectstate.h>
#include <editorwindows/frmhardwaretree.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace tav::editordialogs {

namespace {

using editor::editorState;
using editor::frmHardwareTree;

QString text(std::int32_t id) {
    return tav::model::clsLanguage().LoadLanguageStringX(id);
}

// Compared in upper case, so "German" and "GERMAN" both match. Any other language gets the English
// descriptions.
bool german() {
    return tav::model::clsRegistry().GetTavoraLanguage().toUpper() == QLatin1String("GERMAN");
}

// The arrow pictures of a sorted header, drawn in code.
QIcon arrow(bool up) {
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 90, 90));
    p.setPen(Qt::NoPen);
    // y grows downwards, so the tip at y = 2 makes the arrow point up and the tip at y = 8 makes
    // it point down.
    p.drawPolygon(up ? QPolygonF({QPointF(1, 8), QPointF(9, 8), QPointF(5, 2)})
                     : QPolygonF({QPointF(1, 2), QPointF(9, 2), QPointF(5, 8)}));
    return QIcon(pixmap);
}

// A family picture of the properties dialog: a plate with the picture's key.
QPixmap familyPicture(const QString& key) {
    QPixmap pixmap(96, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // "ERROR" is the key PictureKey returns for a family it does not list; the plate then turns
    // red.
    const bool error = key == QLatin1String("ERROR");
    p.setBrush(error ? QColor(200, 70, 60) : QColor(60, 90, 140));
    p.setPen(QColor(30, 40, 60));
    p.drawRoundedRect(QRectF(2.5, 6.5, 91, 52), 5, 5);
    p.setBrush(QColor(210, 225, 240));
    p.drawRect(QRectF(10.5, 12.5, 60, 38));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(40.5, 58.5, 15, 8));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 80));
    p.drawText(QRectF(10, 12, 60, 38), Qt::AlignCenter, key);
    return pixmap;
}

// The link connector picture: a plug with its pins and cable.
QPixmap connectorPicture() {
    QPixmap pixmap(96, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.drawLine(QPointF(8, 36), QPointF(34, 36));
    p.setPen(QColor(30, 40, 60));
    p.setBrush(QColor(60, 90, 140));
    p.drawRoundedRect(QRectF(32.5, 18.5, 36, 36), 4, 4);
    p.setBrush(QColor(200, 170, 60));
    // The pins lie at y = 24.5, 34.5 and 44.5, within the plug body that reaches from 18.5 to
    // 54.5.
    for (int k = 0; k < 3; ++k) {
        p.drawRect(QRectF(68.5, 24.5 + k * 10, 16, 4));
    }
    return pixmap;
}

// The white band with a heading and its text at the top of the choice dialogs.
QWidget* headingBand(QWidget* parent, std::int32_t heading, std::int32_t headingText) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("picHeading"));
    // A plain widget does not paint its palette's background unless asked to, so without this the
    // band would not turn white.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    band->setPalette(palette);
    auto* layout = new QVBoxLayout(band);
    auto* title = new QLabel(text(heading), band);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* line = new QLabel(text(headingText), band);
    line->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(line);
    return band;
}

// Creates the buttons as children of parent and hands them back through the references; the caller
// connects them and adds the row to its layout. A null help leaves out the help button.
QHBoxLayout* buttonRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel,
                       QPushButton** help) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->addStretch();
    ok = new QPushButton(text(100), parent);
    ok->setDefault(true);
    cancel = new QPushButton(text(101), parent);
    row->addWidget(ok);
    row->addWidget(cancel);
    if (help) {
        *help = new QPushButton(text(103), parent);
        row->addWidget(*help);
    }
    return row;
}

QString projectTargetSystem() {
    return editorState().gudtProject.Settings.strTargetSystem;
}

} // namespace

// --- The list dialogs ---------------------------------------------------------------------------

OrderNumberListDialog::OrderNumberListDialog(const DeviceDialogHost& host, std::int32_t caption,
                                             std::int32_t heading, std::int32_t headingText,
                                             std::int32_t listLabel, std::int32_t helpTopic,
                                             QWidget* parent)
    : QDialog(parent), m_host(host) {
    setWindowTitle(text(caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // The band and then the body must stay the first two items of this layout, and the list the
    // second item of the body: frmTargetsystemOrderNumber finds them by these positions.
    m_band = headingBand(this, heading, headingText);
    layout->addWidget(m_band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    layout->addLayout(body);
    labList = new QLabel(text(listLabel), this);
    body->addWidget(labList);
    lstOrdernumber = new QTreeWidget(this);
    lstOrdernumber->setObjectName(QStringLiteral("lstOrdernumber"));
    lstOrdernumber->setRootIsDecorated(false);
    lstOrdernumber->setColumnCount(2);
    lstOrdernumber->setHeaderLabels({QString(), QString()});
    lstOrdernumber->header()->setSectionsClickable(true);
    lstOrdernumber->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first column starts with the up arrow, the sign HeaderClicked uses for ascending order.
    lstOrdernumber->headerItem()->setIcon(0, arrow(true));
    body->addWidget(lstOrdernumber);
    // The link target is a mere dummy, as the click is handled in code below. The text is escaped
    // so that a character such as < or & in a translation is not read as markup.
    labMoreInformation =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text(10813).toHtmlEscaped()), this);
    labMoreInformation->setObjectName(QStringLiteral("labMoreInformation"));
    body->addWidget(labMoreInformation);
    layout->addLayout(buttonRow(this, cmdOK, cmdCancel, &cmdHelp));

    connect(lstOrdernumber->header(), &QHeaderView::sectionClicked, this,
            &OrderNumberListDialog::HeaderClicked);
    connect(lstOrdernumber, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the list loses its current row, for example when it is emptied.
        if (item) {
            rowChanged(item->data(0, KeyRole).toString());
        }
    });
    // Goes through the OK button, so a double click runs the same check and the same accepted
    // step.
    connect(lstOrdernumber, &QTreeWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const QString key = SelectedKey();
        if (key.isEmpty()) {
            return; // nothing chosen: the dialog stays open
        }
        // The subclass stores its result before the dialog closes, so it is in place when the
        // caller goes on.
        accepted(key);
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this, helpTopic] {
        if (m_host.OpenOnlineHelp) {
            m_host.OpenOnlineHelp(helpTopic);
        }
    });
    connect(labMoreInformation, &QLabel::linkActivated, this, [this] {
        const QTreeWidgetItem* item = lstOrdernumber->currentItem();
        // The page is opened by the visible order number in column 0, not by the row's key, as the
        // two may differ.
        if (item && m_host.OpenORVWebPage) {
            m_host.OpenORVWebPage(item->text(0));
        }
    });
    resize(520, 380);
}

// Adds a row and sorts again at once, so callers may add rows in any order. The key is kept as
// hidden data beside the visible order number; selection and results work with the key alone.
void OrderNumberListDialog::addRow(const QString& key, const QString& orderNumber,
                                   const QString& description) {
    auto* item = new QTreeWidgetItem(lstOrdernumber, {orderNumber, description});
    item->setData(0, KeyRole, key);
    lstOrdernumber->sortItems(m_sortColumn,
                              m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void OrderNumberListDialog::HeaderClicked(int column) {
    // One direction serves both columns and turns with every click, whichever column is hit.
    // Starting from ascending, a click on column 1 sorts it descending, and a following click on
    // column 0 sorts that one ascending.
    m_descending = !m_descending;
    m_sortColumn = column;
    lstOrdernumber->sortItems(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    for (int c = 0; c < lstOrdernumber->columnCount(); ++c) {
        // Only the sorted column carries an arrow; an empty icon clears the one left on the other.
        lstOrdernumber->headerItem()->setIcon(c, c == column ? arrow(!m_descending) : QIcon());
    }
}

// A tree can have a current row that is not selected, so both are tested; an empty string means
// that nothing is chosen.
QString OrderNumberListDialog::SelectedKey() const {
    const QTreeWidgetItem* item = lstOrdernumber->currentItem();
    return item && item->isSelected() ? item->data(0, KeyRole).toString() : QString();
}

// Selects the row with exactly this key. An unknown or empty key falls back to the first row in
// sorted order, and an empty list is left alone. The rows must have been added before.
void OrderNumberListDialog::SelectKey(const QString& key) {
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < lstOrdernumber->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstOrdernumber->topLevelItem(i);
        if (item->data(0, KeyRole).toString() == key) {
            chosen = item;
        }
    }
    if (!chosen && lstOrdernumber->topLevelItemCount() > 0) {
        chosen = lstOrdernumber->topLevelItem(0);
    }
    if (chosen) {
        lstOrdernumber->setCurrentItem(chosen);
        chosen->setSelected(true);
        // Called directly as well, because the tree sends no signal when the chosen row was
        // already the current one.
        rowChanged(chosen->data(0, KeyRole).toString());
    }
}

// Lists the devices of the project's target system with a preview picture beside them. The preview
// label has to exist before SelectKey runs, since that call leads to rowChanged, which draws into
// the label.
frmTargetsystemOrderNumber::frmTargetsystemOrderNumber(const QString& m_strDeviceID,
                                                       const DeviceDialogHost& host,
                                                       QWidget* parent)
    : OrderNumberListDialog(host, 10601, 10601, 10602, 10616, 2005, parent) {
    setObjectName(QStringLiteral("frmTargetsystemOrderNumber"));
    imgPreview = new QLabel(this);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setFixedSize(160, 120);
    imgPreview->setAlignment(Qt::AlignCenter);
    // The preview stands beside the list.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // Item 1 is the body layout, after the heading band. The cast depends on the order in which
    // the base constructor adds its parts.
    auto* body = static_cast<QVBoxLayout*>(outer->itemAt(1)->layout());
    auto* row = new QHBoxLayout;
    // With the list taken out, the body holds the label at 0 and the link at 1, so inserting the
    // new row at 1 puts it back between them.
    body->removeWidget(lstOrdernumber);
    row->addWidget(lstOrdernumber, 1);
    row->addWidget(imgPreview, 0, Qt::AlignTop);
    body->insertLayout(1, row);
    resize(640, 380);
    try {
        const QString ts = projectTargetSystem();
        const tav::model::clsTargetSystem systems;
        const bool de = german();
        // Devices are numbered from 1 up to and including the count.
        for (std::int32_t i = 1; i <= systems.CountDevices(ts); ++i) {
            const QString key = systems.DeviceID(ts, i);
            // Descriptions by the device's id (order numbers may differ from ids).
            addRow(key, systems.DeviceOrderNumber(ts, key),
                   de ? systems.DeviceDescriptionGr(ts, key)
                      : systems.DeviceDescriptionUk(ts, key));
        }
        lstOrdernumber->setColumnWidth(0, 140);
        // Comes after the loop, because a key can only be found among rows that already exist.
        SelectKey(m_strDeviceID);
    } catch (const std::exception&) {
        // The fields not yet filled stay as they are.
    }
}

void frmTargetsystemOrderNumber::rowChanged(const QString& key) {
    try {
        QString name;
        // 0 means that the lookup succeeded; the name is filled in by the call.
        if (tav::model::clsTargetSystem().DevicePreviewPicture(projectTargetSystem(), key, name) !=
                0 ||
            name.isEmpty()) {
            return;
        }
        // A name from the target system file stays inside the preview folder.
        name = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // A name such as "..\x.png" has been cut to "x.png" by now. A path ending in a slash
        // leaves nothing, and ".." counts as a file name of its own, so both are turned away here.
        if (name.isEmpty() || name == QLatin1String("..")) {
            return;
        }
        const QString path =
            tav::model::clsTargetSystem::TargetSystemsFolder() + QStringLiteral("Preview/") + name;
        if (!QFileInfo::exists(path)) {
            return;
        }
        const QPixmap picture(path);
        if (!picture.isNull()) {
            imgPreview->setPixmap(
                picture.scaled(imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    } catch (const std::exception&) {
    }
}

// Only keeps the device's id for the caller to read; unlike the CPU board dialog, it does not
// change the project.
void frmTargetsystemOrderNumber::accepted(const QString& key) {
    m_DeviceID = key;
}

// Lists the CPU boards that fit the project. The device's own list of supported boards decides if
// a device is set, otherwise that of the target system.
frmSelectCPUBoard::frmSelectCPUBoard(const QString& m_strCPUBoard, const DeviceDialogHost& host,
                                     QWidget* parent)
    : OrderNumberListDialog(host, 10635, 10635, 10636, 10637, 2004, parent) {
    setObjectName(QStringLiteral("frmSelectCPUBoard"));
    try {
        const QString ts = projectTargetSystem();
        const QString device = editorState().gudtProject.Settings.strDeviceID;
        const tav::model::clsTargetSystem systems;
        std::int32_t count = 0;
        QStringList offered;
        if (!device.isEmpty()) {
            systems.DeviceSupportedCPUBoards(ts, device, count, offered);
        } else {
            systems.TargetSystemSupportedCPUBoards(ts, count, offered);
        }
        // A "*" in the list admits every board. Without it, a board is shown only if its id is in
        // the list, upper or lower case regardless.
        const bool all = offered.contains(QStringLiteral("*"));
        const bool de = german();
        for (std::int32_t i = 1; i <= systems.CountCPUBoards(ts); ++i) {
            const QString id = systems.CPUBoardID(ts, i);
            if (!all && !offered.contains(id, Qt::CaseInsensitive)) {
                continue;
            }
            // The board's id becomes the key, so it is what accepted later stores, while the user
            // sees order number and description.
            addRow(id, systems.CPUBoardOrdernumber(ts, id),
                   de ? systems.CPUBoardDescriptionGr(ts, id)
                      : systems.CPUBoardDescriptionUk(ts, id));
        }
        lstOrdernumber->setColumnWidth(0, 140);
        SelectKey(m_strCPUBoard);
    } catch (const std::exception&) {
    }
}

// Writes the choice straight into the project settings, so OK takes effect without any step by the
// caller.
void frmSelectCPUBoard::accepted(const QString& key) {
    editorState().gudtProject.Settings.strCPUBoardID = key;
}

// --- Channel protocol ---------------------------------------------------------------------------

frmChannelProtocolls::frmChannelProtocolls(std::int32_t m_Channel, const QString& m_Protocoll,
                                           const DeviceDialogHost& host, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmChannelProtocolls"));
    setWindowTitle(text(10605));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(headingBand(this, 10605, 10606));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    layout->addLayout(body);
    chkEnableLinkConnector = new QCheckBox(text(10910), this);
    body->addWidget(chkEnableLinkConnector);
    labProtocolls = new QLabel(text(10613), this);
    body->addWidget(labProtocolls);
    lstProtocolls = new QTreeWidget(this);
    lstProtocolls->setObjectName(QStringLiteral("lstProtocolls"));
    lstProtocolls->setRootIsDecorated(false);
    lstProtocolls->setColumnCount(3);
    lstProtocolls->setHeaderHidden(true);
    lstProtocolls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(lstProtocolls);
    layout->addLayout(buttonRow(this, cmdOK, cmdCancel, &cmdHelp));
    resize(560, 340);

    // Connected before the box is set further down, so that checking it there already reaches
    // enableList.
    connect(chkEnableLinkConnector, &QCheckBox::toggled, this, &frmChannelProtocolls::enableList);
    connect(lstProtocolls, &QTreeWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
    connect(cmdOK, &QPushButton::clicked, this, &frmChannelProtocolls::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The host is captured by value: the parameter is only a reference, and the help button is
    // used long after the constructor has returned.
    connect(cmdHelp, &QPushButton::clicked, this, [host] {
        if (host.OpenOnlineHelp) {
            host.OpenOnlineHelp(2006);
        }
    });

    try {
        const QString ts = projectTargetSystem();
        const editor::udtProjectSettings& settings = editorState().gudtProject.Settings;
        const tav::model::clsTargetSystem systems;
        QString connector;
        std::int32_t count = 0;
        QStringList interfaces;
        // The first of CPU board, device and target system that defines the connector: a board
        // or device section that leaves it out shares the target system's.
        systems.LinkConnectorInfo_Generic(ts, settings.strDeviceID, settings.strCPUBoardID,
                                          m_Channel, connector, count, interfaces);
        // Entries count from 1 and index 0 is skipped. The list's size is a second limit: with a
        // count of 3 and a list of 3 entries, only 1 and 2 are read.
        for (qsizetype i = 1; i <= count && i < interfaces.size(); ++i) {
            const QString keyword = interfaces.at(i);
            const QString upper = keyword.toUpper();
            // Text numbers for the second and third columns. A keyword not named below keeps 0 in
            // both, so its row appears with these columns empty but can still be chosen.
            std::int32_t second = 0;
            std::int32_t third = 0;
            if (upper == QLatin1String("DVI")) {
                second = 10641;
                third = 10648;
            } else if (upper == QLatin1String("RGB")) {
                second = 10642;
                third = 10648;
            } else if (upper == QLatin1String("HLX")) {
                second = 10643;
                third = 10647;
            } else if (upper == QLatin1String("PRX")) {
                second = 10644;
                third = 10647;
            } else if (upper == QLatin1String("LVDS")) {
                second = 10645;
                third = 10647;
            } else if (upper == QLatin1String("ORV50DL")) {
                second = 10690;
                third = 10647;
            } else if (upper == QLatin1String("ZUK")) {
                second = 10691;
                third = 10647;
            }
            auto* item = new QTreeWidgetItem(
                lstProtocolls,
                {frmHardwareTree::LinkInterfaceKeyWord2DescrStr(keyword),
                 second ? text(second) : QString(), third ? text(third) : QString()});
            // The keyword itself is kept, not the description shown, because OK_Click returns it
            // as the protocol and the preselection below compares against it.
            item->setData(0, KeyRole, keyword);
        }
        lstProtocolls->sortItems(0, Qt::AscendingOrder);
        lstProtocolls->setColumnWidth(0, 110);
        lstProtocolls->setColumnWidth(1, 260);
        const QString upperConnector = connector.toUpper();
        const bool disabled = m_Protocoll.toUpper() == QLatin1String("DISABLED");
        // These two kinds of connector cannot be switched off here, so the box is checked and
        // locked.
        if (upperConnector == QLatin1String("INTERN") ||
            upperConnector == QLatin1String("BSLINK")) {
            chkEnableLinkConnector->setChecked(true);
            chkEnableLinkConnector->setEnabled(false);
        } else {
            chkEnableLinkConnector->setChecked(!disabled);
        }
        // A new box is already unchecked, so setChecked(false) emits no toggled signal; without
        // this call the list would stay enabled for a disabled connector.
        enableList(!disabled);
        // The protocol in use is marked by an exact match of the keyword. If it is not offered, no
        // row is chosen here.
        if (!m_Protocoll.isEmpty() && !disabled) {
            for (int i = 0; i < lstProtocolls->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = lstProtocolls->topLevelItem(i);
                if (item->data(0, KeyRole).toString() == m_Protocoll) {
                    lstProtocolls->setCurrentItem(item);
                }
            }
        }
    } catch (const std::exception&) {
    }
}

// The label follows the list, so both look disabled together when the connector is switched off.
void frmChannelProtocolls::enableList(bool on) {
    lstProtocolls->setEnabled(on);
    labProtocolls->setEnabled(on);
}

// Puts the answer into m_ChannelProtocoll: the keyword of the chosen row, or "DISABLED" when the
// box is unchecked. The constructor recognises that same word, so a connector switched off here
// opens switched off the next time.
void frmChannelProtocolls::OK_Click() {
    if (!chkEnableLinkConnector->isChecked()) {
        m_ChannelProtocoll = QStringLiteral("DISABLED");
        accept();
        return;
    }
    const QTreeWidgetItem* item = lstProtocolls->currentItem();
    // A current row that is not selected does not count as a choice.
    if (!item || !item->isSelected()) {
        return; // nothing chosen: the dialog stays open
    }
    m_ChannelProtocoll = item->data(0, KeyRole).toString();
    accept();
}

// --- Properties ---------------------------------------------------------------------------------

QString frmTargetSystemProperties::PictureKey(std::int32_t family) {
    // Several families can share a picture: 21 and 25 both give "VD60", 22 and 26 both give
    // "TX22". A number not listed, such as 8, gives "ERROR", which familyPicture draws in red.
    switch (family) {
    case 6:
        return QStringLiteral("VD30");
    case 7:
        return QStringLiteral("TX14");
    case 10:
        return QStringLiteral("LM5");
    case 11:
        return QStringLiteral("TX12");
    case 12:
        return QStringLiteral("VD40");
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
        return QStringLiteral("ERROR");
    }
}

namespace {

// One tab with a picture and a title beside it, and caption/value rows below.
QGridLayout* propertiesPage(QDialog& dialog, QLabel*& picture, QLabel*& title) {
    // Builds the frame that both property dialogs share and hands back picture and title through
    // the references. The returned grid has row 0 taken, so callers add their rows from 1 on.
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    auto* page = new QWidget(tabs);
    // The text is written like a menu entry, so the shortcut mark and the dots are removed:
    // "&Name..." would become "Name".
    tabs->addTab(page, text(2201).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    layout->addWidget(tabs);
    auto* grid = new QGridLayout(page);
    picture = new QLabel(page);
    picture->setFixedSize(96, 72);
    title = new QLabel(page);
    QFont bold = title->font();
    bold.setBold(true);
    // A fifth larger than the normal font, so 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    grid->addWidget(picture, 0, 0);
    grid->addWidget(title, 0, 1);
    grid->setColumnStretch(1, 1);
    // Row 5 takes up all spare height, which keeps the rows above it together at the top.
    grid->setRowStretch(5, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(text(100), &dialog);
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.resize(420, 260);
    return grid;
}

// Puts a caption and its value side by side and returns the value label, so that the text can be
// set later. captionLabel is for callers that also have to hide the caption.
QLabel* addRow(QGridLayout& grid, int row, const QString& caption, const QString& value,
               QLabel** captionLabel = nullptr) {
    auto* c = new QLabel(caption, grid.parentWidget());
    auto* v = new QLabel(value, grid.parentWidget());
    // Long descriptions break into several lines instead of widening the dialog.
    v->setWordWrap(true);
    grid.addWidget(c, row, 0, Qt::AlignTop);
    grid.addWidget(v, row, 1, Qt::AlignTop);
    if (captionLabel) {
        *captionLabel = c;
    }
    return v;
}

} // namespace

frmTargetSystemProperties::frmTargetSystemProperties(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTargetSystemProperties"));
    setWindowTitle(text(10617));
    QGridLayout* grid = propertiesPage(*this, imgTargetSystem, labTitle);
    // The rows are made with empty values before anything is read, so an exception below leaves
    // blank fields but a complete dialog.
    labVersion = addRow(*grid, 1, text(10618), QString());
    labDescription = addRow(*grid, 2, text(10619), QString());
    try {
        const QString ts = projectTargetSystem();
        const tav::model::clsTargetSystem systems;
        // The key is kept in the member, and the same key is what the picture is drawn from.
        m_pictureKey = PictureKey(systems.DeviceFamilySupport(ts));
        imgTargetSystem->setPixmap(familyPicture(m_pictureKey));
        labTitle->setText(ts);
        QString major;
        QString minor;
        systems.Version(ts, major, minor);
        // Major "2" and minor "1" are shown as "2.1".
        labVersion->setText(major + QLatin1Char('.') + minor);
        labDescription->setText(german() ? systems.DescriptionGr(ts) : systems.DescriptionUk(ts));
    } catch (const std::exception&) {
    }
}

// Shows the kind of a link connector, its protocol and how many devices it takes, all read from
// the project. The fixed picture is set before the number is checked, so it appears in any case.
frmPropertiesDialogLinkConnector::frmPropertiesDialogLinkConnector(
    std::int32_t m_LinkConnectorNumber, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmPropertiesDialogLinkConnector"));
    setWindowTitle(text(10825));
    QLabel* picture = nullptr;
    QGridLayout* grid = propertiesPage(*this, picture, labTitle);
    picture->setPixmap(connectorPicture());
    labInterface = addRow(*grid, 1, text(10827), QString());
    labMaxDevices = addRow(*grid, 2, text(10826), QString(), &labMaxDevicesCaption);
    try {
        // Only the connectors 1 to 4 are looked up; for any other number the title and values stay
        // empty.
        if (m_LinkConnectorNumber < 1 || m_LinkConnectorNumber > 4) {
            return;
        }
        // The number is used as the index unchanged, so connector 1 reads element 1 and nothing is
        // subtracted.
        const auto n = static_cast<std::size_t>(m_LinkConnectorNumber);
        const editor::udtProject& project = editorState().gudtProject;
        labTitle->setText(
            frmHardwareTree::LinkConnectorDescrKeyWord2DescrStr(project.Data.strLinkConnector[n]));
        const QString protocol = project.Settings.strLinkInterface[n];
        // A connector without a protocol shows text 10828 in place of a description.
        labInterface->setText(protocol.isEmpty()
                                  ? text(10828)
                                  : frmHardwareTree::LinkInterfaceKeyWord2DescrStr(protocol));
        const std::int32_t max = project.Data.lngMaxDevicesAtLinkConnector[n];
        labMaxDevices->setText(QString::number(max));
        // A maximum of 0 is not shown as a number; value and caption disappear together, which is
        // why addRow handed out the caption label.
        labMaxDevices->setVisible(max != 0);
        labMaxDevicesCaption->setVisible(max != 0);
    } catch (const std::exception&) {
    }
}

} // namespace tav::editordialogs
