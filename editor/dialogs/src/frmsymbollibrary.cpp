/*
 * Lists hardware units in a tree and inserts the chosen one into the project through host
 * callbacks. ShowSymbolLibrary sets the connector number, calls Load and runs the dialog; a timer
 * started by Load then fills the tree. The connector number decides which units are listed, how
 * the panel check is made and which callback inserts the unit, so it must be set before the timer
 * fires. Selecting a node shows its details. ApplySelection inserts the unit or, if it has
 * extension options, remembers it, changes the connector number to 10 and has the tree refilled
 * for a second choice.
 */
#include "editordialogs/frmsymbollibrary.h"

#include "clipboard/creationtexts.h"
#include "editordialogs/frmtemplates.h"

#include <editorwindows/sharedroutines.h>
#include <model/clshardwarelib.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tav::editordialogs {

namespace {
constexpr int kMinimumWidthTwips = 7605;
// 1440 twips to the inch at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;
const char* const kImportOption = "ImportDefaultKeyConfiguration";

bool Option(model::enumZukOption option) {
    return model::clsRegistry().LoadTavoraUserSpecificOption(option);
}

// Visits nodes at every level, not just the top one. RefreshHardwareLibraryTree takes a count of
// one or less as a tree with nothing to choose.
int CountNodes(QTreeWidget& tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        ++count;
    }
    return count;
}
} // namespace

// Milliseconds to wait before the tree is filled, both after Load and after the first step of
// ApplySelection. The reference lets a caller change the delay for all instances.
int& frmSymbolLibrary::FillDelay() {
    static int delay = 300;
    return delay;
}

frmSymbolLibrary::frmSymbolLibrary(editor::ProjectCreationHost host, editor::EditorState& state,
                                   QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_state(state) {
    setObjectName(QStringLiteral("frmSymbolLibrary"));
    setWindowTitle(QStringLiteral("@3001"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* intro = new QLabel(QStringLiteral("@3015"), this);
    trvTreeView = new QTreeWidget(this);
    trvTreeView->setObjectName(QStringLiteral("trvTreeView"));
    trvTreeView->setHeaderHidden(true);
    trvTreeView->installEventFilter(this);
    labOrderNumber = new QLabel(this);
    QFont bold = labOrderNumber->font();
    bold.setBold(true);
    labOrderNumber->setFont(bold);
    labDescriptionCaption = new QLabel(QStringLiteral("@10812"), this);
    labDescription = new QLabel(this);
    labDescription->setWordWrap(true);
    labDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    imgPreview = new model::clsPictureBox(this);
    imgPreview->setFixedSize(220, 132);
    labLink = new QLabel(this);
    imgHardwarreLibInfo = new QLabel(this);
    imgHardwarreLibInfo->setAlignment(Qt::AlignCenter);
    chkImportStandardKeyConfiguration = new QCheckBox(QStringLiteral("@10817"), this);
    cmdApply = new QPushButton(QStringLiteral("@3012"), this);
    cmdApply->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("@3013"), this);
    cmdHelp = new QPushButton(QStringLiteral("@103"), this);

    auto* pane = new QVBoxLayout;
    pane->addWidget(labOrderNumber);
    pane->addWidget(labDescriptionCaption);
    pane->addWidget(labDescription);
    pane->addWidget(imgPreview);
    pane->addWidget(imgHardwarreLibInfo, 1);
    pane->addWidget(labLink);
    pane->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(trvTreeView, 1);
    row->addLayout(pane);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkImportStandardKeyConfiguration);
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
    resize(560, 400);

    // Each start gives one fill. Load and ApplySelection start it anew when they need the tree
    // rebuilt.
    timInitialTreeViewUpdate.setSingleShot(true);
    connect(&timInitialTreeViewUpdate, &QTimer::timeout, this,
            &frmSymbolLibrary::timInitialTreeViewUpdate_Timer);
    // itemClicked covers the mouse; key events on the tree go through eventFilter, which can lead
    // to Tree_Click as well.
    connect(trvTreeView, &QTreeWidget::itemClicked, this, &frmSymbolLibrary::Tree_Click);
    // A double click takes the same path as the Apply button, including the first step for units
    // with extension options.
    connect(trvTreeView, &QTreeWidget::itemDoubleClicked, this, &frmSymbolLibrary::ApplySelection);
    connect(labLink, &QLabel::linkActivated, this, &frmSymbolLibrary::Link_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmSymbolLibrary::ApplySelection);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_host.OpenOnlineHelp) {
            m_host.OpenOnlineHelp(kHelpTopic);
        }
    });
}

// Puts the dialog in its empty state with the information picture showing, restores the saved
// option and starts the timer. The tree is still empty on return, so the window can appear before
// the hardware files are gone through.
void frmSymbolLibrary::Load() {
    labDescription->hide();
    imgPreview->hide();
    labLink->hide();
    labOrderNumber->hide();
    labDescriptionCaption->hide();
    chkImportStandardKeyConfiguration->setEnabled(false);
    imgHardwarreLibInfo->show();
    strMainPanelHWCFile.clear();
    // The information picture, once, at the display's scale.
    const double factor = editor::GetFontDPIScaleFactor();
    imgHardwarreLibInfo->setPixmap(style()
                                       ->standardIcon(QStyle::SP_MessageBoxInformation)
                                       .pixmap(static_cast<int>(48 * factor)));
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    labDescriptionCaption->setText(editor::Text(10812));
    // A label emits linkActivated only for an anchor with an href. The "#" is a filler, as
    // Link_Click takes its target from the tree's current node. The markup is set after
    // translation because it wraps the translated text.
    labLink->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(editor::Text(10813)));
    // 7605 / 15 gives 507 pixels, so the 560 set in the constructor stands unless something has
    // made the dialog narrower.
    const int minimum = kMinimumWidthTwips / kTwipsPerPixel;
    if (width() < minimum) {
        resize(minimum, height());
    }
    // Has to follow the widening, since it freezes whatever size the dialog has at this point.
    setFixedSize(size());
    LoadOptions();
    timInitialTreeViewUpdate.start(FillDelay());
}

// Only "1" checks the box. A missing value turns into an empty string and leaves it unchecked.
void frmSymbolLibrary::LoadOptions() {
    const auto value = model::clsRegistry().ReadValue(
        model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions, QLatin1String(kImportOption));
    QString text = value.value_or(QString()).trimmed();
    // Registry text may carry a terminating NUL, and "1" followed by NUL would not equal "1".
    // Trimming again afterwards removes blanks that stood before the NUL.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        text.truncate(nul);
    }
    chkImportStandardKeyConfiguration->setChecked(text.trimmed() == QLatin1String("1"));
}

void frmSymbolLibrary::SaveOptions() {
    model::clsRegistry().WriteValue(
        model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions, QLatin1String(kImportOption),
        chkImportStandardKeyConfiguration->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// accept() and reject() both end here, so the option is saved whichever way the dialog closes.
// m_unloaded keeps a repeated call from saving and notifying the host twice. Stopping the timer
// prevents a close within the delay from being followed by a tree fill.
void frmSymbolLibrary::done(int result) {
    if (!m_unloaded) {
        m_unloaded = true;
        timInitialTreeViewUpdate.stop();
        SaveOptions();
        if (m_host.SetGUIState) {
            m_host.SetGUIState(-1, -1, -1);
        }
    }
    QDialog::done(result);
}

// Runs after Load and again after the first step of ApplySelection. With connector -1, a project
// for which CV4InTheProject reports true and the option switched off, it shows text 10969 and
// closes the dialog. In the second step the connector is 10, so that test no longer applies.
void frmSymbolLibrary::timInitialTreeViewUpdate_Timer() {
    timInitialTreeViewUpdate.stop();
    const bool cv4 = m_host.CV4InTheProject && m_host.CV4InTheProject();
    if (m_lngSelectedExtensionConnector == -1 && cv4 && !Option(model::enumShowCV5ifCV4Exists)) {
        editor::ShowText(this, dialogs::Icon::Information, editor::kTitle6002, 10969);
        reject();
        return;
    }
    RefreshHardwareLibraryTree(QString());
    raise();
}

// Callers must pair each true with a false on every way out, early returns included.
void frmSymbolLibrary::Hourglass(bool on) {
    if (m_host.SetHourglass) {
        m_host.SetHourglass(on);
    }
}

// Does not count calls: a single true enables the controls again, however many calls with false
// came before.
void frmSymbolLibrary::EnableControls(bool on) {
    trvTreeView->setEnabled(on);
    cmdApply->setEnabled(on);
    cmdClose->setEnabled(on);
    cmdHelp->setEnabled(on);
}

// Swaps the unit's details and the information picture, so that one of the two fills the pane.
void frmSymbolLibrary::ShowDetails(bool shown) {
    labDescriptionCaption->setVisible(shown);
    labLink->setVisible(shown);
    labOrderNumber->setVisible(shown);
    labDescription->setVisible(shown);
    imgPreview->setVisible(shown);
    imgHardwarreLibInfo->setVisible(!shown);
}

// Rebuilds the tree for the active view and the current connector number, then selects the unit
// with the given order number. An empty number skips the selection and leaves the detail pane as
// it is.
void frmSymbolLibrary::RefreshHardwareLibraryTree(const QString& strOrderNumber) {
    EnableControls(false);
    Hourglass(true);
    editor::SystemViewAccess* view = nullptr;
    // The host hands the view back through the reference, and a result of zero or less means it
    // must not be used. Without a view the list is requested with an empty keyword and a
    // resolution of 0 by 0.
    if (m_host.GrabActiveLinkConnector && m_host.GrabActiveLinkConnector(view) <= 0) {
        view = nullptr;
    }
    const QString keyword = view != nullptr ? view->LinkConnector() : QString();
    std::int32_t xRes = 0;
    std::int32_t yRes = 0;
    if (view != nullptr && view->Panels() > 0) {
        const auto first = view->GetZukPanelViewerInfoOfFirstDeviceInProject();
        xRes = first.DisplayResolutionX;
        yRes = first.DisplayResolutionY;
    }
    // The connector number becomes the type to list: -1 and 10 pass through, while 1 to 4 are
    // looked up on the selected device, so 2 yields the lngType of its second connector. It stays
    // 0 for other numbers, or for 1 to 4 without a view.
    std::int32_t extType = 0;
    const std::int32_t connector = m_lngSelectedExtensionConnector;
    if (connector == -1) {
        extType = -1;
    } else if (connector >= 1 && connector <= 4) {
        if (view != nullptr) {
            const auto unit =
                view->GetZukPanelViewerInfoByDeviceAddress(view->ActualSelectedDeviceAddress());
            extType = unit.ExtConnector(connector)->lngType;
        }
    } else if (connector == 10) {
        extType = 10;
    }
    const bool cv4 = m_host.CV4InTheProject && m_host.CV4InTheProject();
    const bool withoutKeys = Option(model::enumShowPanelsWithNoKeys);
    // strMainPanelHWCFile is empty until the first step of ApplySelection has stored a unit, so it
    // narrows the list in the second step alone.
    model::clsHardwareLib().HardwareLibCheckHWCFiles(
        trvTreeView, m_state.gudtProject.Settings.strTargetSystem, keyword, extType, xRes, yRes,
        view != nullptr && view->CheckResolution(),
        m_host.DebugTextBox ? m_host.DebugTextBox() : nullptr, !cv4, withoutKeys,
        strMainPanelHWCFile);
    // An empty result is explained by the options that may be hiding units: text 10939 for the CV4
    // case, text 10941 when panels without keys are left out. If neither applies, text 10934 is
    // shown instead.
    if (CountNodes(*trvTreeView) <= 1) {
        QString reasons;
        if (cv4 && !Option(model::enumShowCV5ifCV4Exists)) {
            reasons += editor::Text(10939) + QLatin1Char('\n');
        }
        if (!withoutKeys) {
            reasons += editor::Text(10941);
        }
        if (!reasons.isEmpty()) {
            editor::ShowText(this, dialogs::Icon::Information, editor::kTitle6002, 10938,
                             QStringLiteral("\n\n") + reasons);
        } else {
            editor::ShowText(this, dialogs::Icon::Information, editor::kTitle6002, 10934);
        }
    }
    if (!strOrderNumber.isEmpty()) {
        const std::int32_t shown = model::clsHardwareLib().SelectItem(
            trvTreeView, labOrderNumber, labDescription, imgPreview,
            chkImportStandardKeyConfiguration, strOrderNumber);
        // A negative result means there is no unit to describe, so the information picture comes
        // back.
        ShowDetails(shown >= 0);
        if (shown < 0) {
            chkImportStandardKeyConfiguration->show();
        }
    }
    EnableControls(true);
    Hourglass(false);
}

// Clears and shows the fields first, so nothing of the previously selected unit remains if
// SelectItem leaves them alone. Its result then decides about the caption, the link and the
// information picture.
void frmSymbolLibrary::Tree_Click() {
    imgHardwarreLibInfo->hide();
    imgPreview->show();
    labOrderNumber->clear();
    labOrderNumber->show();
    labDescription->clear();
    labDescription->show();
    Hourglass(true);
    const std::int32_t shown =
        model::clsHardwareLib().SelectItem(trvTreeView, labOrderNumber, labDescription, imgPreview,
                                           chkImportStandardKeyConfiguration, QString());
    labDescriptionCaption->setVisible(shown >= 0);
    labLink->setVisible(shown >= 0);
    imgHardwarreLibInfo->setVisible(shown < 0);
    Hourglass(false);
}

bool frmSymbolLibrary::eventFilter(QObject* watched, QEvent* event) {
    // Tree_Click is handed over as the action to run; a true result ends the event here, before
    // the tree sees it.
    if (watched == trvTreeView && FilterUnitTreeKey(event, [this] { Tree_Click(); })) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSymbolLibrary::Link_Click() {
    OpenUnitWebPage(trvTreeView->currentItem(), m_host.OpenORVWebPage);
}

// Decides after a successful insert whether another panel can follow. Any connector other than -1,
// or a target system limited to one panel, closes the dialog. Otherwise it stays open if the unit
// has no extension connectors and permits a further panel, or if the option is on; a unit with two
// connectors therefore closes it while the option is off.
bool frmSymbolLibrary::StaysOpenAfterInsert(const QString& file) const {
    if (m_lngSelectedExtensionConnector != -1 ||
        model::clsTargetSystem().MultiPanelSupport(m_state.gudtProject.Settings.strTargetSystem) <=
            1) {
        return false;
    }
    const model::clsHWCFileParser parser;
    return (parser.CountExtensionConnectorsInHWCFile(file) == 0 &&
            parser.IsFurtherPanelAllowed(file)) ||
           Option(model::enumShowCV5ifCV4Exists);
}

void frmSymbolLibrary::ApplySelection() {
    // With no node selected the tag is empty. The first step is then skipped, and
    // AddDisplayUnitToProject returns 1 without a message.
    const QTreeWidgetItem* node = trvTreeView->currentItem();
    const QString tag = node != nullptr ? model::clsHardwareLib::NodeTag(node) : QString();
    if (!tag.isEmpty() &&
        model::clsHWCFileParser().CountExtensionOptionsInHWCFile(HardwareTvdFolder() + tag) > 0) {
        // First step: the unit's extension options are offered; the next Apply inserts both.
        strMainPanelHWCFile = tag;
        // From here on 10 marks the second step: the tree is filled with type 10, and
        // AddDisplayUnitToProject combines the remembered unit with the one selected next.
        m_lngSelectedExtensionConnector = 10;
        // The refill waits for the timer, so the tree is not rebuilt while its own double-click
        // signal is still being handled.
        timInitialTreeViewUpdate.start(FillDelay());
        labDescriptionCaption->hide();
        labLink->hide();
        labOrderNumber->hide();
        labDescription->hide();
        imgPreview->hide();
        chkImportStandardKeyConfiguration->show();
        imgHardwarreLibInfo->show();
        return;
    }
    EnableControls(false);
    // Paired with the SetGUIState call after the insert, which is reached whether or not the
    // insert succeeded.
    if (m_host.SetGUIState) {
        m_host.SetGUIState(0, -1, -1);
    }
    editor::SystemViewAccess* view = nullptr;
    std::int32_t channel = 0;
    // Fetched before the insert, so the view refreshed at the end is the one that was active when
    // the user applied.
    if (m_host.GrabActiveLinkConnector) {
        channel = m_host.GrabActiveLinkConnector(view);
    }
    QString order;
    // Remains -1 in the closing SetGUIState call if no callback sets an address.
    std::int32_t address = -1;
    bool close = false;
    if (AddDisplayUnitToProject(order, address) == 0) {
        m_state.gudtProject.Data.blnModified = editor::kTrue;
        m_state.gudtProject.Data.blnCompiled = editor::kFalse;
        if (m_host.UpdateProjectNameInCaption) {
            m_host.UpdateProjectNameInCaption();
        }
        // Only noted here and acted on at the end: accept() runs done(), which saves and notifies
        // the host, and the refreshes below should come before that.
        close = !StaysOpenAfterInsert(HardwareTvdFolder() + tag);
        if (!close) {
            // The project has just gained a panel, so the list is built again and the inserted
            // unit is selected anew by its order number.
            RefreshHardwareLibraryTree(order);
        }
    }
    if (m_host.SetGUIState) {
        m_host.SetGUIState(-1, channel > 0 ? channel : -1, address);
    }
    if (m_host.HardwareTreeShown && m_host.HardwareTreeShown() && m_host.TreeViewRefresh) {
        m_host.TreeViewRefresh();
    }
    if (view != nullptr && channel > 0 && m_host.RefreshSystemCreator) {
        m_host.RefreshSystemCreator(*view);
    }
    EnableControls(true);
    if (close) {
        accept();
    }
}

// Returns 0 on success, 1 if nothing is selected or the host refuses another panel, and otherwise
// the insert callback's own code. strOrderNumber is filled on success alone, so callers must check
// the result first.
std::int32_t frmSymbolLibrary::AddDisplayUnitToProject(QString& strOrderNumber,
                                                       std::int32_t& lngDeviceAddress) {
    Hourglass(true);
    const QTreeWidgetItem* node = trvTreeView->currentItem();
    const QString tag = node != nullptr ? model::clsHardwareLib::NodeTag(node) : QString();
    if (tag.isEmpty()) {
        Hourglass(false);
        return 1;
    }
    const QString file = HardwareTvdFolder() + tag;
    std::int32_t limit = 0;
    // The last argument is 1 for connector -1 and 2 for every other connector. Without the
    // callback the insert goes ahead unchecked.
    const std::int32_t allowed =
        m_host.OneMorePanelAllowed
            ? m_host.OneMorePanelAllowed(file, limit, m_lngSelectedExtensionConnector == -1 ? 1 : 2)
            : 0;
    if (allowed != 0) {
        editor::ShowOneMorePanelRefusal(this, allowed);
        Hourglass(false);
        return 1;
    }
    const std::int32_t import = chkImportStandardKeyConfiguration->isChecked() ? 1 : 0;
    // Stays 4 when the callback for the chosen case is unset, so the user gets a refusal message
    // and the caller sees a failure.
    std::int32_t result = 4;
    const std::int32_t connector = m_lngSelectedExtensionConnector;
    if (connector == -1) {
        if (m_host.AddStandardPanel) {
            result = m_host.AddStandardPanel(file, import, lngDeviceAddress);
        }
    } else if (connector == 10) {
        // Needs both files: the unit remembered in the first step as the main one, and the current
        // selection as its option.
        if (m_host.AddPanelWithExtensionOption) {
            result = m_host.AddPanelWithExtensionOption(HardwareTvdFolder() + strMainPanelHWCFile,
                                                        file, import, lngDeviceAddress);
        }
    } else if (m_host.AddExtensionUnit) {
        result = m_host.AddExtensionUnit(-1, file, connector, import, lngDeviceAddress);
    }
    if (result == 0) {
        strOrderNumber = model::clsHWCFileParser().Get_Ordernumber(file);
    } else {
        editor::ShowAddPanelRefusal(this, result, true, m_host.OpenOnlineHelp);
    }
    Hourglass(false);
    return result;
}

// The connector number is set before Load starts the timer, as the timer's handler reads it. The
// timer can fire only once execDialog runs the event loop.
void ShowSymbolLibrary(const editor::ProjectCreationHost& host, QWidget* owner,
                       std::int32_t extensionConnector) {
    frmSymbolLibrary dialog(host, editor::editorState(), owner);
    dialog.m_lngSelectedExtensionConnector = extensionConnector;
    dialog.Load();
    dialogs::execDialog(dialog);
}

} // namespace tav::editordialogs
