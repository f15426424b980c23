/*
 * Lets the user choose which other panels belong to one panel's lock group, kept as a bit mask in
 * that panel's record. Load takes the view of the active link connector, copies the record, builds
 * one row per panel number across the project's channels and ticks the rows whose bit is set.
 * OK_Click turns the ticks back into bits on a copy, writes it through the same view and then has
 * the attached extension units updated. m_DeviceAddress and m_LinkConnectorNumber identify the
 * edited panel, so they must be set before Load runs.
 */
#include "editordialogs/frmlockpanels.h"

#include <editorwindows/sharedroutines.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav::editordialogs {

namespace {
// The keyword is upper-cased first, so "cvlink" and "CVLINK" both give text 10609. A keyword
// outside the list leaves id at 0 and yields an empty string, which leaves the connector column
// blank.
QString LinkConnectorText(const QString& keyword) {
    const QString k = keyword.toUpper();
    int id = 0;
    if (k == QLatin1String("PANELMONITOR")) {
        id = 10608;
    } else if (k == QLatin1String("CVLINK")) {
        id = 10609;
    } else if (k == QLatin1String("INTERN")) {
        id = 10610;
    } else if (k == QLatin1String("HLXLINK")) {
        id = 10957;
    } else if (k == QLatin1String("BSLINK")) {
        id = 10958;
    }
    return id == 0 ? QString() : model::clsLanguage().LoadLanguageStringX(id);
}

// Decides how extension units are treated: with the option on they get rows of their own, with it
// off they follow the ticked state of the panel they are attached to.
bool ExtensionUnitsStandAlone() {
    return model::clsRegistry().LoadTavoraUserSpecificOption(
        model::enumTreatExtUnitsAsStandAloneDevice);
}

void SetOrClear(std::int32_t& mask, std::int32_t bit, bool set) {
    if (set) {
        editor::SetBit(mask, bit);
    } else {
        editor::ClearBit(mask, bit);
    }
}
} // namespace

frmLockPanels::frmLockPanels(editor::ProjectCreationHost host, editor::EditorState& state,
                             QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_state(state) {
    setObjectName(QStringLiteral("frmLockPanels"));
    // Texts starting with "@" are placeholders for language numbers. Load has them translated, so
    // it must run before the dialog is shown.
    setWindowTitle(QStringLiteral("@10774"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* label = new QLabel(QStringLiteral("@10775"), this);
    label->setWordWrap(true);
    lstLockPanels = new QTreeWidget(this);
    lstLockPanels->setObjectName(QStringLiteral("lstLockPanels"));
    lstLockPanels->setColumnCount(4);
    lstLockPanels->setRootIsDecorated(false);
    lstLockPanels->setHeaderHidden(true);
    lstLockPanels->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cmdOK = new QPushButton(QStringLiteral("@100"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("@101"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstLockPanels);
    layout->addLayout(buttons);
    setFixedSize(420, 320);
    connect(cmdOK, &QPushButton::clicked, this, &frmLockPanels::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns a device address into the panel number that is also the panel's bit in PanelLockGroup. The
// keyword array is indexed by the channel itself, not by channel minus one; a channel outside 1 to
// 4 passes an empty keyword instead of indexing the array.
std::int32_t frmLockPanels::PanelNumber(std::int32_t address, std::int32_t channel) const {
    const auto& keywords = m_state.gudtProject.Data.strLinkConnector;
    const QString keyword =
        channel >= 1 && channel <= 4 ? keywords[static_cast<std::size_t>(channel)] : QString();
    return editor::ConvertDeviceAddress2QNTRPanelNumberEx(keyword, address);
}

// Walks the rows one by one and returns null for a new key, which is how AddChannelPanelsToList
// recognises a panel number that is already listed.
QTreeWidgetItem* frmLockPanels::FindKey(const QString& key) const {
    for (int i = 0; i < lstLockPanels->topLevelItemCount(); ++i) {
        if (lstLockPanels->topLevelItem(i)->data(0, KeyRole).toString() == key) {
            return lstLockPanels->topLevelItem(i);
        }
    }
    return nullptr;
}

bool frmLockPanels::Load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    m_view = nullptr;
    // Without an active connector the result is false and m_view stays null, which also makes
    // OK_Click do nothing.
    if (!m_host.GrabActiveLinkConnector || m_host.GrabActiveLinkConnector(m_view) <= 0 ||
        m_view == nullptr) {
        m_view = nullptr;
        return false;
    }
    m_record = m_view->GetZukPanelViewerInfoByDeviceAddress(m_DeviceAddress);
    lstLockPanels->clear();
    for (int channel = 1; channel <= m_state.gudtProject.Data.lngLinkConnectors; ++channel) {
        AddChannelPanelsToList(channel);
    }
    for (int i = 0; i < lstLockPanels->topLevelItemCount(); ++i) {
        lstLockPanels->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    // Bit positions 0 to 16 are matched against the panel number column: if bits 2 and 5 are set,
    // the rows numbered 2 and 5 get ticked. A set bit without a matching row is kept in m_record.
    for (int bit = 0; bit <= 16; ++bit) {
        if (!editor::IsBitSet(m_record.PanelLockGroup, bit)) {
            continue;
        }
        for (int i = 0; i < lstLockPanels->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lstLockPanels->topLevelItem(i);
            if (item->text(ColPanelNumber).toInt() == bit) {
                item->setCheckState(0, Qt::Checked);
            }
        }
    }
    return true;
}

// Returns 0 when the channel was read, 2 for channel 0, and 1 for a channel outside 1 to 3 or one
// without a view. Load ignores the result, so a channel without a view just adds no rows.
std::int32_t frmLockPanels::AddChannelPanelsToList(std::int32_t channel) {
    if (channel == 0) {
        return 2;
    }
    if (channel < 1 || channel > 3 || !m_host.Channel) {
        return 1;
    }
    editor::SystemViewAccess* view = m_host.Channel(channel);
    if (view == nullptr) {
        return 1;
    }
    const bool standAlone = ExtensionUnitsStandAlone();
    const QString keyword = view->LinkConnector();
    for (std::int32_t address = 1; address <= view->Panels(); ++address) {
        const auto info = view->GetZukPanelViewerInfoByDeviceAddress(address);
        // The edited panel is left out of its own list. The channel is compared as well, so a
        // panel with the same address on another channel still gets a row.
        if (info.lngVextraPortNumber == m_DeviceAddress && channel == m_LinkConnectorNumber) {
            continue;
        }
        if (!standAlone && info.DeviceType == 2) {
            continue;
        }
        const std::int32_t number = PanelNumber(info.lngVextraPortNumber, channel);
        const QString key = QStringLiteral("QNTR%1").arg(number);
        // Two units with one panel number (a second unit on an INTERN or BSLINK channel, or two
        // channels mapping to one number) share one bit: the first stands for both, and the
        // units after it are still listed.
        if (FindKey(key) != nullptr) {
            continue;
        }
        auto* item = new QTreeWidgetItem(lstLockPanels);
        item->setText(ColLinkConnector, LinkConnectorText(keyword));
        item->setText(ColPanelType, info.PanelType);
        item->setText(ColDeviceAddress, QString::number(info.lngVextraPortNumber));
        item->setText(ColPanelNumber, QString::number(number));
        item->setData(0, KeyRole, key);
        // OK_Click needs the channel again to find the view that holds this row's panel.
        item->setData(0, TagRole, channel);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    return 0;
}

void frmLockPanels::OK_Click() {
    if (m_view == nullptr) {
        return;
    }
    const bool standAlone = ExtensionUnitsStandAlone();
    // Working on a copy keeps m_record as loaded if the write is refused. Bits that belong to no
    // row and no attached unit pass through unchanged.
    systemview::udtTAVPanelViewer_PanelInfo record = m_record;
    for (int i = 0; i < lstLockPanels->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstLockPanels->topLevelItem(i);
        const bool ticked = item->checkState(0) == Qt::Checked;
        SetOrClear(record.PanelLockGroup, item->text(ColPanelNumber).toInt(), ticked);
        if (standAlone) {
            continue;
        }
        const int channel = item->data(0, TagRole).toInt();
        editor::SystemViewAccess* view = m_host.Channel ? m_host.Channel(channel) : nullptr;
        if (view == nullptr) {
            continue;
        }
        const auto unit =
            view->GetZukPanelViewerInfoByDeviceAddress(item->text(ColDeviceAddress).toInt());
        // Attached units share the tick of their panel: if row 3 is ticked and its attached unit
        // maps to number 4, bits 3 and 4 are both set. A connector holding 0 has nothing attached.
        for (int k = 1; k <= 4; ++k) {
            const std::int32_t attached = unit.ExtConnector(k)->lngConnectedPanel;
            if (attached != 0) {
                SetOrClear(record.PanelLockGroup, PanelNumber(attached, channel), ticked);
            }
        }
    }
    // A nonzero result means the record was not stored; the dialog stays open and the project
    // flags are left alone.
    if (m_view->SetZukPanelViewerInfoByDeviceAddress(m_DeviceAddress, record) != 0) {
        return;
    }
    m_record = record;
    for (int k = 1; k <= 4; ++k) {
        const std::int32_t attached = record.ExtConnector(k)->lngConnectedPanel;
        if (attached != 0) {
            m_view->UpdatePanelLockGroup_ExtensionUnit(attached);
        }
    }
    // A changed lock group makes the project unsaved and its last compilation out of date.
    m_state.gudtProject.Data.blnModified = editor::kTrue;
    m_state.gudtProject.Data.blnCompiled = editor::kFalse;
    if (m_host.UpdateProjectNameInCaption) {
        m_host.UpdateProjectNameInCaption();
    }
    accept();
}

} // namespace tav::editordialogs
