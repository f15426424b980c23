/*
 * Runs the editor's main window: it builds three channel documents, binds and enables the
 * commands, and decides whether the window may close. Load does the set-up once in a fixed order,
 * with the docking control first because command lookup, view settings and command states all go
 * through m_docking. Afterwards a document activation recomputes the command states for its
 * channel, and a command click runs a built-in action or a handler from m_parts. Project data
 * comes from the shared editorState(). Closing passes through QueryUnload, which may refuse, and
 * then Unload.
 */
#include "editorshell/frmmain.h"

#include "editorshell/commandtable.h"
#include "editorshell/pictures.h"

#include <editorstate/projectstate.h>
#include <editorstate/tempfolder.h>
#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <platform/folders.h>
#include <platform/launcher.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPainter>
#include <QToolBar>

#include <cmath>
#include <exception>
#include <sys/stat.h>

namespace tav::editor {

namespace {

using tav::model::clsLanguage;
using tav::model::clsRegistry;

// The design size of the main window, for a stored size that is not usable.
constexpr int kDesignWidthTwips = 11670;
constexpr int kDesignHeightTwips = 7080;

int toTwips(int pixels, double twipsPerPixel) {
    return static_cast<int>(std::nearbyint(pixels * twipsPerPixel));
}

int toPixels(int twips, double twipsPerPixel) {
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

// The document form when no channel window is given: the channel's empty work space.
class EmptyChannel : public ChannelView {
public:
    // The form is created without a parent and this class never deletes it; the document that
    // receives it in InitDockingWindows holds it, and frmMain::Unload deletes it from there. A
    // plain child widget shows its parent's background unless autoFillBackground is set, so the
    // palette colour needs that flag.
    EmptyChannel() {
        m_form = new QWidget;
        m_form->setAutoFillBackground(true);
        QPalette palette = m_form->palette();
        palette.setColor(QPalette::Window, workSpaceColour());
        m_form->setPalette(palette);
    }
    QWidget* form() override { return m_form; }
    // Zero panels has an effect in SetGUIState: the link and device family tests apply from one
    // panel upwards, so an empty channel named explicitly leaves insert, delete, copy and cut
    // enabled.
    std::int32_t Panels() const override { return 0; }
    QString LinkConnector() const override { return {}; }
    QString TargetSystem() const override { return {}; }
    bool PositionLocked() const override { return false; }
    // -1 is the value SetGUIState reads as no selected unit, so no panel information is asked for.
    std::int32_t ActualSelectedDeviceAddress() const override { return -1; }
    tav::systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t) const override {
        return {};
    }
    std::int32_t SetNoDeviceSelected() override { return 0; }

private:
    // The user's work-space colour, a decimal colour 0x00BBGGRR; grey when not usable.
    static QColor workSpaceColour() {
        bool ok = false;
        const qlonglong value =
            clsRegistry()
                .LoadTavoraUserSpecificParameters(tav::model::enumWorkSpaceColor)
                .trimmed()
                .toLongLong(&ok);
        // Empty or non-numeric text leaves ok false and gives grey, as does a number that needs
        // more than 24 bits.
        if (!ok || value < 0 || value > 0xFFFFFF) {
            return QColor(128, 128, 128);
        }
        // Red sits in the lowest byte. 16711680 is 0xFF0000, which splits into red 0, green 0 and
        // blue 255, so it shows as blue.
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    }

    QWidget* m_form;
};

} // namespace

// Only names, title and font are set here. Documents, commands and project state wait for Load, so
// until then m_docking and the command pointers must be expected to be null.
frmMain::frmMain(MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent), m_parts(std::move(parts)) {
    setObjectName(QLatin1String(kWindowName));
    // The title is a text number behind "@", the same prefix that Load hands to TranslateAllTexts.
    // UpdateProjectNameInCaption later builds the real caption from text 6002.
    setWindowTitle(QStringLiteral("@6002"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    m_timOnlineMode.setObjectName(QStringLiteral("timOnlineMode"));
}

// Covers a window destroyed without an accepted close. After a normal close, or when Load never
// ran, Unload returns at once.
frmMain::~frmMain() {
    Unload();
}

// Uses the catalogue that Load read once. While there is none, before Load or when no catalogue
// could be had, each call looks the text up separately, so callers need not care which case holds.
QString frmMain::text(std::int32_t id) const {
    return m_texts ? m_texts->text(id) : clsLanguage().LoadLanguageStringX(id);
}

// No separator is added between folder and file name, so the folder string has to end with one.
// InitDockingWindows reads this file and QueryUnload writes it.
QString frmMain::UserLayoutFile() {
    return QFile::decodeName(tav::folders::userAppDataFolder().c_str()) +
           QStringLiteral("ORV.TAV.Layout.dsl");
}

// The numbered steps depend on their order, and one catch covers them all: an exception in step 7,
// for example, also skips steps 8 to 16. Code that runs later therefore has to cope with partly
// finished set-up.
void frmMain::Load() {
    if (m_loaded) {
        return;
    }
    // Set before the work starts, so a nested or repeated call returns at once, even after a
    // failed attempt. onDocumentActivated also tests this flag and so already reacts while the
    // steps below are running.
    m_loaded = true;
    if (const auto path = clsLanguage::CataloguePath()) {
        m_texts = tav::model::LanguageCatalogue::load(*path);
    }
    EditorState& state = editorState();
    try {
        InitDockingWindows();                                       // 1
        InitCommandObjects();                                       // 2
        clsLanguage().TranslateAllTexts(this, QStringLiteral("@")); // 3
        // Disables the project commands before any user event is handled. Step 8 must come later,
        // because this call also turns off New, Open, Help and the recent files, which are needed
        // when no project is open.
        SetGUIState(0, -1, -1);                                     // 4
        if (m_parts.clearClipboard) {                               // 5
            m_parts.clearClipboard();
        }
        if (m_commands.m_objViewOnlineMode) { // 6
            m_commands.m_objViewOnlineMode->setChecked(false);
        }
        ReadViewSettings(); // 7
        for (QAction* action : {m_commands.m_objFileNewProject, m_commands.m_objFileOpenProject,
                                m_commands.m_objHelpHelp, m_commands.m_objFileRecentFiles}) {
            if (action) { // 8
                action->setEnabled(true);
            }
        }
        // Waiting events are handled here, so slots of this window can run in the middle of Load.
        // By now the commands are bound and their start state is set.
        QApplication::processEvents();         // 9
        if (m_commands.m_objViewShowAllKeys) { // 10
            const bool on =
                clsRegistry().LoadTavoraUserSpecificOption(tav::model::enumShowXPermanent);
            m_commands.m_objViewShowAllKeys->setEnabled(on);
        }
        if (const auto help = tav::element::HelpFilePath()) { // 11
            tav::element::SetApplicationHelpFile(*help);
        }
        CreateProjectTempFolder();   // 12
        if (m_parts.detectDevices) { // 13
            m_parts.detectDevices(*this);
        }
        // The choice is offered only when a CE connection exists beside a local or HPX one. With
        // CE alone, or with local and HPX but no CE, there is no call. It comes before
        // UpdateStatusBar so that the panel shows the connection state left by the choice.
        const udtConnectionInfo& connection = state.gudtProject.Connection;
        if ((connection.blnLocalSystem == kTrue || connection.blnHPXConnection == kTrue) &&
            connection.blnCEConnection == kTrue && m_parts.chooseConnectedSystem) { // 14
            m_parts.chooseConnectedSystem(*this);
        }
        UpdateStatusBar(); // 15
        EmptyTempFolder(); // 16
    } catch (const std::exception&) {
        // The window opens with what was done so far.
    }
}

// Creates the docking control and fills it. The signals are connected before the documents are
// added, so an activation can arrive while m_commands is still empty; the slots and SetGUIState
// test their pointers for that reason.
void frmMain::InitDockingWindows() {
    m_docking = new DockingControl(*this);
    connect(m_docking, &DockingControl::documentActivated, this, &frmMain::onDocumentActivated);
    connect(m_docking, &DockingControl::commandClicked, this, &frmMain::onCommandClicked);
    connect(m_docking, &DockingControl::recentFileClicked, this,
            [this](const QString& path) {
                if (m_parts.openRecentFile) {
                    m_parts.openRecentFile(*this, path);
                } else {
                    OpenProject(path);
                }
            });
    // The layout has to be loaded before the dock windows are looked up by key in step 4.
    m_docking->loadLayout(UserLayoutFile()); // 1: a missing or broken file keeps the built-in one
    restoreWindowPosition();                 // 2
    // Channel numbers run from 1 to 3 and the arrays from 0, so channel n lives at n - 1. A
    // missing factory and a factory that returns null both end in an EmptyChannel, so each slot is
    // filled after the loop.
    for (int n = 1; n <= 3; ++n) {           // 3
        std::unique_ptr<ChannelView> channel;
        if (m_parts.createChannel) {
            channel = m_parts.createChannel(n);
        }
        if (!channel) {
            channel = std::make_unique<EmptyChannel>();
        }
        DocumentWindow* document =
            m_docking->addDocument(QStringLiteral("SYSTEMCREATOR%1").arg(n),
                                   QStringLiteral("Document%1").arg(n), channel->form());
        // The tag is the only link from a document back to its channel: onDocumentActivated and
        // SetGUIState pass it to channel(). It must stay equal to the array position plus one.
        document->setTag(n);
        m_documents[n - 1] = document;
        // The channel is moved only after its form has been handed to addDocument; the local
        // pointer is null from here on.
        m_channels[n - 1] = std::move(channel);
    }
    for (DocumentWindow* document : m_documents) {
        document->setDisplaySetting(0);
    }
    // Applies the current arrangement again, now that there are documents for it to act on.
    m_docking->arrange(m_docking->arrangement());
    // A dock window whose key is not found comes back as null. The form is then not created at
    // all, because the factory is called only inside the test, so no widget is left without an
    // owner.
    m_dockHardwareTree = m_docking->dockWindow(QStringLiteral("HARDWARETREEVIEW")); // 4
    if (m_dockHardwareTree && m_parts.createHardwareTree) {
        m_docking->hostForm(m_dockHardwareTree, m_parts.createHardwareTree());
    }
    m_dockDebug = m_docking->dockWindow(QStringLiteral("DEBUGWINDOW"));
    if (m_dockDebug && m_parts.createOutputWindow) {
        m_docking->hostForm(m_dockDebug, m_parts.createOutputWindow());
    }
    if (m_documents[0]) {
        m_docking->workArea()->setActiveSubWindow(m_documents[0]);
    }
    // Runs last, so the callback finds documents, channels and dock windows in place. The command
    // pointers are still unset at this point, since InitCommandObjects follows in Load.
    if (m_parts.connectDocking) {
        m_parts.connectDocking(*this);
    }
}

// Turns the stored twips into pixels with the current screen scale, so a window keeps its design
// size when the scale changes. The size is set before the state, which gives a maximised window a
// normal size to return to.
void frmMain::restoreWindowPosition() {
    std::int32_t left = 0, top = 0, width = 0, height = 0, windowState = 2, position = 0;
    clsRegistry().ReadWindowPosition(QLatin1String(kWindowName), left, top, width, height,
                                     windowState, position);
    const double tx = tav::element::TwipsPerPixelX();
    const double ty = tav::element::TwipsPerPixelY();
    // If either side is unusable, both are replaced, so the proportions stay those of the design.
    // At 15 twips per pixel the fallback is 11670 / 15 = 778 by 7080 / 15 = 472 pixels.
    if (width <= 0 || height <= 0) {
        width = kDesignWidthTwips;
        height = kDesignHeightTwips;
    }
    resize(toPixels(width, tx), toPixels(height, ty));
    switch (windowState) {
    case 2:
        move(toPixels(left, tx), toPixels(top, ty));
        setWindowState(Qt::WindowMaximized);
        break;
    // State 1 is what saveWindowPosition writes for a minimised window. It is not restored as
    // such: the window opens maximised from the top left corner, so the editor never starts hidden
    // in the task bar.
    case 1:
        move(0, 0);
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        move(toPixels(left, tx), toPixels(top, ty));
        setWindowState(Qt::WindowNoState);
        break;
    }
}

// Writes what restoreWindowPosition reads, under the same window name and with the same state
// numbers: 0 normal, 1 minimised, 2 maximised.
void frmMain::saveWindowPosition() {
    const double tx = tav::element::TwipsPerPixelX();
    const double ty = tav::element::TwipsPerPixelY();
    const Qt::WindowStates states = windowState();
    // A window can be minimised and maximised at once, because Qt keeps both flags. Minimised is
    // tested first, so such a window is stored as 1.
    const std::int32_t stateNumber = states.testFlag(Qt::WindowMinimized)   ? 1
                                     : states.testFlag(Qt::WindowMaximized) ? 2
                                                                            : 0;
    // A maximised or minimised window stores its normal geometry, not the size it has on screen.
    // For a normal window pos() and size() are the counterparts of move() and resize(); taking the
    // position from geometry() would shift the window by its frame at each start.
    const QRect normal = stateNumber == 0 ? QRect(pos(), size()) : normalGeometry();
    clsRegistry().SaveWindowPosition(QLatin1String(kWindowName), toTwips(normal.x(), tx),
                                     toTwips(normal.y(), ty), toTwips(normal.width(), tx),
                                     toTwips(normal.height(), ty), stateNumber, 0);
}

// Needs m_docking, so it must follow InitDockingWindows.
void frmMain::ReadViewSettings() {
    EditorState& state = editorState();
    // A missing, zero or out-of-range zoom would reach divisions by the zoom: 100 instead.
    bool ok = false;
    const int zoom = clsRegistry()
                         .LoadTavoraUserSpecificParameters(tav::model::enumZoomFactor)
                         .trimmed()
                         .toInt(&ok);
    // The range is checked before the cast to 16 bits, so a large number cannot wrap into a valid
    // zoom. "85" stays 85, while "5", "250" and an empty text become 100.
    state.gintZoomFactor = static_cast<std::int16_t>(ok && zoom >= 10 && zoom <= 200 ? zoom : 100);
    if (ZoomBox* box = m_docking->zoomBox()) {
        box->clear();
        // The list holds 20 steps, 10% to 200%. The shown text is set separately because the
        // stored zoom need not be one of them: 85 shows as "85%" without having an entry.
        for (int level = 10; level <= 200; level += 10) {
            box->addEntry(QStringLiteral("%1%").arg(level), level);
        }
        box->setShownText(QStringLiteral("%1%").arg(state.gintZoomFactor));
    }
    const auto theme = clsRegistry().ReadValue(tav::model::HKEY_CURRENT_USER,
                                               QLatin1String(clsRegistry::KeyOptions),
                                               QStringLiteral("UseThemeColors"));
    const QString value = theme.value_or(QString()).left(256).trimmed();
    // Theme colours are on only for a value that reads as the number 1. A missing value, "0" and a
    // word such as "true", which toInt turns into 0, all switch them off.
    m_docking->setThemeColors(!value.isEmpty() && value.toInt() == 1);
}

// Looks up each command, status panel and toolbar by key and stores the pointer in m_commands. The
// first key not found shows one message and ends the method, so that member and those after it
// stay null. Each use of a member must therefore test it first.
void frmMain::InitCommandObjects() {
    struct Binding {
        const char* key;
        QAction* CommandObjects::*member;
    };
    // Key and member names do not always match: "ProjectCreate" fills m_objProjectBuildAll and
    // "FileSaveAsProject" fills m_objFileSaveProjectAs. The keys must equal those known to the
    // docking control; a wrong one stops the binding at that row.
    static const Binding bindings[] = {
        {"FileNew", &CommandObjects::m_objFileNewProject},
        {"FileOpenProject", &CommandObjects::m_objFileOpenProject},
        {"FileCloseProject", &CommandObjects::m_objFileCloseProject},
        {"FileSaveProject", &CommandObjects::m_objFileSaveProject},
        {"FileSaveAsProject", &CommandObjects::m_objFileSaveProjectAs},
        {"FileSaveAsTemplate", &CommandObjects::m_objFileSaveasTemplate},
        {"FileOpenExplorer", &CommandObjects::m_objFileOpenExplorer},
        {"MRUFileList1", &CommandObjects::m_objFileRecentFiles},
        {"FileClose", &CommandObjects::m_objFileClose},
        {"EditAlignTop", &CommandObjects::m_objEditAlignTop},
        {"EditCopy", &CommandObjects::m_objEditCopy},
        {"EditPaste", &CommandObjects::m_objEditPaste},
        {"EditCut", &CommandObjects::m_objEditCut},
        {"EditFitTogether", &CommandObjects::m_objEditFitTogether},
        {"EditAlignBottom", &CommandObjects::m_objEditAlignBottom},
        {"EditLockPosition", &CommandObjects::m_objEditLockPosition},
        {"EditDeleteDisplayUnit", &CommandObjects::m_objEditDelete},
        {"ViewMagnifier", &CommandObjects::m_objViewMagnifier},
        {"ViewZoomPlus", &CommandObjects::m_objViewZoomPlus},
        {"ViewZoomMinus", &CommandObjects::m_objViewZoomMinus},
        {"ViewZoom", &CommandObjects::m_objViewZoomMenu},
        {"ViewFitToPage", &CommandObjects::m_objViewZoomFitAll},
        {"ViewFitToHeight", &CommandObjects::m_objViewZoomFitHeight},
        {"ViewFitToWidth", &CommandObjects::m_objViewZoomFitWidth},
        {"ViewOnlineMode", &CommandObjects::m_objViewOnlineMode},
        {"ViewVextraport", &CommandObjects::m_objViewVextra},
        {"ViewToolbarsCustomize", &CommandObjects::m_objViewToolbarCustomize},
        {"ViewToolbarsStandard", &CommandObjects::m_objViewToolbarStandard},
        {"ViewToolbarsDraw", &CommandObjects::m_objViewToolbarDraw},
        {"ViewToolbarsZoom", &CommandObjects::m_objViewToolbarZoom},
        {"ViewHardwareTree", &CommandObjects::m_objViewHardwareTreeButton},
        {"ViewDebugWindow", &CommandObjects::m_objViewDebugWindowButton},
        {"ViewShowAllKeys", &CommandObjects::m_objViewShowAllKeys},
        {"ViewDeviceOverviewTabbed", &CommandObjects::m_objViewDeviceOverviewTabbed},
        {"ViewDeviceOverviewHorizontal", &CommandObjects::m_objViewDeviceOverviewHorizontal},
        {"ViewDeviceOverviewVertical", &CommandObjects::m_objViewDeviceOverviewVertical},
        {"InsertNewDisplayunit", &CommandObjects::m_objInsertNewDisplayUnit},
        {"DeviceExportLegendStrip", &CommandObjects::m_objDeviceExportLegendStrips},
        {"DeviceDefineLockedDevices", &CommandObjects::m_objDeviceDefineLockedDevices},
        {"ProjectCreate", &CommandObjects::m_objProjectBuildAll},
        {"ProjectTransfer", &CommandObjects::m_objProjectTransfer},
        {"ProjectSettings", &CommandObjects::m_objProjectSettings},
        {"ProjectSetup", &CommandObjects::m_objProjectSetupDisk},
        {"ProjectExportEmptyFile", &CommandObjects::m_objProjectExportEmptyFile},
        {"ExtrasOptionen", &CommandObjects::m_objExtrasOptionen},
        {"ExtrasAddDisplayUnitToHardwarelibrary", &CommandObjects::m_objExtrasAddHWCFile},
        {"ExtrasImportTargetSystemFile", &CommandObjects::m_objExtrasImportTSYFile},
        {"HelpHelp", &CommandObjects::m_objHelpHelp},
        {"HelpOrvInternet", &CommandObjects::m_objHelpORVAtTheWeb},
        {"HelpAbout", &CommandObjects::m_objHelpAbout},
        {"cmbZoom", &CommandObjects::m_objZoomCombo},
    };
    // Clears all pointers first, so after an early return the unbound members are null rather than
    // left over from an earlier call.
    m_commands = CommandObjects{};
    auto missing = [this] { tav::dialogs::critical(this, text(6001), text(10951)); };
    for (const Binding& binding : bindings) {
        QAction* action = m_docking->command(QLatin1String(binding.key));
        if (!action) {
            missing();
            return;
        }
        m_commands.*binding.member = action;
    }
    for (int level = 10; level <= 200; level += 10) {
        QAction* action = m_docking->command(ZoomCommandKey(level));
        if (!action) {
            missing();
            return;
        }
        // Level 10 goes to index 0 and level 200 to index 19, so the array needs 20 places.
        m_commands.m_objViewZoom[static_cast<std::size_t>(level / 10 - 1)] = action;
    }
    struct PanelBinding {
        const char* key;
        StatusPanel* CommandObjects::*member;
    };
    for (const PanelBinding& binding :
         {PanelBinding{"Panel_TargetSystem", &CommandObjects::m_objPanelTargetSystem},
          PanelBinding{"Panel_ConnectedSystem", &CommandObjects::m_objPanelConnectedSystem}}) {
        StatusPanel* panel = m_docking->statusPanel(QLatin1String(binding.key));
        if (!panel) {
            missing();
            return;
        }
        m_commands.*binding.member = panel;
    }
    struct BarBinding {
        const char* key;
        QToolBar* CommandObjects::*member;
    };
    for (const BarBinding& binding :
         {BarBinding{"ToolBar_Standard", &CommandObjects::m_objToolbarStandard},
          BarBinding{"Toolbar_Draw", &CommandObjects::m_objToolbarDraw},
          BarBinding{"ToolBar_Zoom", &CommandObjects::m_objToolbarZoom}}) {
        QToolBar* toolbar = m_docking->toolbar(QLatin1String(binding.key));
        if (!toolbar) {
            missing();
            return;
        }
        m_commands.*binding.member = toolbar;
    }
}

// Returns 0 on success and 1 when an exception stopped it, in which case the old title stays. A
// modified project named Demo gives the text 6002 followed by " - Demo*"; without a project name
// there is no star either, even if the modified flag is set.
std::int32_t frmMain::UpdateProjectNameInCaption() {
    try {
        const udtProjectData& data = editorState().gudtProject.Data;
        QString caption = text(6002);
        if (!data.strProjectName.isEmpty()) {
            caption += QStringLiteral(" - ") + data.strProjectName;
            if (data.blnModified == kTrue) {
                caption += QLatin1Char('*');
            }
        }
        setWindowTitle(caption);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// Either panel may be null after an incomplete InitCommandObjects, and the target panel is still
// updated when only the other is missing.
void frmMain::UpdateStatusBar() {
    const udtProject& project = editorState().gudtProject;
    if (StatusPanel* target = m_commands.m_objPanelTargetSystem) {
        target->setText(project.Settings.strTargetSystem.isEmpty()
                            ? text(5499)
                            : project.Settings.strTargetSystem);
    }
    StatusPanel* connected = m_commands.m_objPanelConnectedSystem;
    if (!connected) {
        return;
    }
    const udtConnectionInfo& connection = project.Connection;
    QString system;
    // The order of the tests decides which name is shown when several connections exist: CE before
    // local before HPX. With CE and local both set, the panel names the CE system.
    if (connection.blnCEConnection == kTrue) {
        system = connection.strCESystem;
    } else if (connection.blnLocalSystem == kTrue) {
        system = connection.strLocalSystem;
    } else if (connection.blnHPXConnection == kTrue) {
        system = connection.strHPXSystem;
    } else {
        connected->setPicture(QLatin1String(kPictureNotConnected));
        connected->setText(text(5498));
        return;
    }
    connected->setPicture(QLatin1String(kPictureConnected));
    // A connection without a system name keeps the connected picture but shows text 5498, the same
    // text as in the unconnected case.
    connected->setText(system.isEmpty() ? text(5498) : system + QLatin1Char(' ') + text(10692));
}

DocumentWindow* frmMain::gobjDocWindowSystemCreatorChannel(int channel) const {
    // The range test comes before the index is formed, so 0, -1 or 4 gives null instead of a read
    // outside the array.
    return channel >= 1 && channel <= 3 ? m_documents[static_cast<std::size_t>(channel - 1)]
                                        : nullptr;
}

ChannelView* frmMain::channel(int channel) const {
    // Also null after Unload, which resets the channels. Callers must test the result, even for a
    // number from 1 to 3.
    return channel >= 1 && channel <= 3 ? m_channels[static_cast<std::size_t>(channel - 1)].get()
                                        : nullptr;
}

// bEnable -1 works out each command from the project, connection and selected unit; 0 disables the
// project commands. Another value is only stored and changes no command. The two further arguments
// name a channel and a unit, with -1 for not given.
void frmMain::SetGUIState(std::int32_t bEnable, std::int32_t lngLinkConnector,
                          std::int32_t lngDeviceAddress) {
    // Stored before the docking test, so the state is remembered even when there is nothing to
    // switch yet.
    m_guiState = bEnable;
    if (!m_docking) {
        return;
    }
    // Redrawing is held back while many commands change. The catch below swallows standard
    // exceptions, so the matching setRedraw(true) at the end is still reached after one.
    m_docking->setRedraw(false);
    CommandObjects& c = m_commands;
    // Skips commands that InitCommandObjects could not bind.
    auto set = [](QAction* action, bool on) {
        if (action) {
            action->setEnabled(on);
        }
    };
    auto setAll = [&](std::initializer_list<QAction*> actions, bool on) {
        for (QAction* action : actions) {
            set(action, on);
        }
    };
    try {
        const EditorState& state = editorState();
        const udtProjectData& data = state.gudtProject.Data;
        const udtProjectSettings& settings = state.gudtProject.Settings;
        const udtConnectionInfo& connection = state.gudtProject.Connection;

        // 2: the channel and the unit.
        ChannelView* view = nullptr;
        std::int32_t address = -1;
        // One missing argument is enough to use the active document and its own selection instead.
        // A call with channel 2 and address -1 thus looks at the active document, not at channel 2
        // by number; only when both are given are they taken as they are.
        if (lngDeviceAddress == -1 || lngLinkConnector == -1) {
            if (DocumentWindow* active = m_docking->activeDocument()) {
                view = channel(active->tag());
            }
            if (view) {
                address = view->ActualSelectedDeviceAddress();
            }
        } else {
            view = channel(lngLinkConnector);
            address = lngDeviceAddress;
        }
        tav::systemview::udtTAVPanelViewer_PanelInfo unit;
        bool unitKnown = false;
        if (view && address != -1) {
            unit = view->GetZukPanelViewerInfoByDeviceAddress(address);
            // The lookup always returns a structure, so a port number of 0 is the sign that no
            // unit was found. The rules 3.8 and 3.9 depend on this flag.
            unitKnown = unit.lngVextraPortNumber != 0;
        }

        if (bEnable == -1) {
            // 3.1
            setAll({c.m_objFileNewProject, c.m_objFileCloseProject, c.m_objFileSaveProject,
                    c.m_objFileSaveProjectAs, c.m_objFileOpenExplorer},
                   true);
            // 3.2
            if (lngLinkConnector == -1 || !view) {
                set(c.m_objInsertNewDisplayUnit, true);
                // Without a channel number or a view there is no unit to act on, so only inserting
                // is offered.
                setAll({c.m_objEditDelete, c.m_objEditCopy, c.m_objEditCut}, false);
            } else {
                const std::int32_t panels = view->Panels();
                const QString link = view->LinkConnector();
                bool unitCommands = true;
                // These rules apply only from one panel upwards; an empty channel keeps
                // unitCommands true. With one panel, "BSLINK" switches the four commands off, and
                // "INTERN" does so only for a fixed panel.
                if (panels >= 1 &&
                    (link == QLatin1String("BSLINK") ||
                     (link == QLatin1String("INTERN") && data.blnFixedPanel == kTrue))) {
                    unitCommands = false;
                } else if (panels >= 1) {
                    // Asked only when the link has not already decided. Device families 9 and 10
                    // take no unit commands, others do.
                    const std::int32_t family =
                        tav::model::clsTargetSystem().DeviceFamilySupport(view->TargetSystem());
                    unitCommands = family != 9 && family != 10;
                }
                setAll({c.m_objInsertNewDisplayUnit, c.m_objEditDelete, c.m_objEditCopy,
                        c.m_objEditCut},
                       unitCommands);
            }
            // 3.3
            if (m_parts.clipboardValid && m_parts.clipboardValid()) {
                set(c.m_objEditPaste, true);
            }
            // 3.4
            setAll({c.m_objProjectBuildAll, c.m_objEditLockPosition, c.m_objZoomCombo,
                    c.m_objViewZoomPlus, c.m_objViewZoomMinus, c.m_objProjectSetupDisk,
                    c.m_objViewZoomMenu, c.m_objProjectSettings, c.m_objProjectExportEmptyFile,
                    c.m_objFileSaveasTemplate, c.m_objFileOpenProject, c.m_objHelpHelp,
                    c.m_objViewShowAllKeys, c.m_objFileRecentFiles, c.m_objViewVextra,
                    c.m_objViewMagnifier, c.m_objViewZoomFitHeight, c.m_objViewZoomFitWidth},
                   true);
            if (m_docking->zoomBox()) {
                m_docking->zoomBox()->setEnabled(true);
            }
            // 3.5
            setAll({c.m_objViewDeviceOverviewTabbed, c.m_objViewDeviceOverviewHorizontal,
                    c.m_objViewDeviceOverviewVertical},
                   data.lngLinkConnectors >= 2);
            // 3.6
            if (connection.blnLocalSystem == kTrue || connection.blnHPXConnection == kTrue) {
                // A local or HPX connection allows both transfer and online mode. Otherwise online
                // mode is off, and transfer needs a CE connection together with lngHPXEnabled
                // equal to 1.
                setAll({c.m_objProjectTransfer, c.m_objViewOnlineMode}, true);
            } else {
                set(c.m_objViewOnlineMode, false);
                set(c.m_objProjectTransfer,
                    connection.blnCEConnection == kTrue && settings.lngHPXEnabled == 1);
            }
            // 3.7
            const ChannelView* first = channel(1);
            // The lock is read from channel 1 whichever document is active. A channel that does
            // not exist counts as not locked.
            const bool locked = first && first->PositionLocked();
            setAll({c.m_objEditAlignTop, c.m_objEditAlignBottom, c.m_objEditFitTogether,
                    c.m_objViewZoomFitAll},
                   !locked);
            // 3.8
            bool lockedDevices = false;
            // The cheap tests come first, so the registry and the target system are consulted only
            // for a known unit in a project with HPX enabled and a lock time above 0.
            if (settings.lngHPXEnabled == 1 && settings.lngPanelLockTime > 0 && unitKnown) {
                const bool standalone = clsRegistry().LoadTavoraUserSpecificOption(
                    tav::model::enumTreatExtUnitsAsStandAloneDevice);
                // The target must support more than one panel. A unit of DeviceType 2 also needs
                // the stand-alone option: with it off the command stays disabled, with it on the
                // unit is treated like the other types.
                lockedDevices =
                    tav::model::clsTargetSystem().MultiPanelSupport(settings.strTargetSystem) > 1 &&
                    !(unit.DeviceType == 2 && !standalone);
            }
            set(c.m_objDeviceDefineLockedDevices, lockedDevices);
            // 3.9
            set(c.m_objDeviceExportLegendStrips, unitKnown && !unit.LegendStrips.isEmpty());
        } else if (bEnable == 0) {
            // Close, About and the toolbar toggles are not in this list, so they keep their state
            // and the window can still be closed from its menu.
            setAll({c.m_objFileNewProject,
                    c.m_objFileOpenProject,
                    c.m_objFileCloseProject,
                    c.m_objFileSaveProject,
                    c.m_objFileSaveProjectAs,
                    c.m_objFileSaveasTemplate,
                    c.m_objFileOpenExplorer,
                    c.m_objEditDelete,
                    c.m_objEditAlignTop,
                    c.m_objEditAlignBottom,
                    c.m_objEditLockPosition,
                    c.m_objEditFitTogether,
                    c.m_objEditCopy,
                    c.m_objEditPaste,
                    c.m_objEditCut,
                    c.m_objViewZoomFitHeight,
                    c.m_objViewZoomFitWidth,
                    c.m_objViewZoomFitAll,
                    c.m_objViewOnlineMode,
                    c.m_objViewZoomPlus,
                    c.m_objViewZoomMinus,
                    c.m_objViewZoomMenu,
                    c.m_objViewShowAllKeys,
                    c.m_objViewMagnifier,
                    c.m_objInsertNewDisplayUnit,
                    c.m_objProjectBuildAll,
                    c.m_objProjectTransfer,
                    c.m_objProjectSetupDisk,
                    c.m_objProjectSettings,
                    c.m_objProjectExportEmptyFile,
                    c.m_objZoomCombo,
                    c.m_objHelpHelp,
                    c.m_objFileRecentFiles,
                    c.m_objDeviceDefineLockedDevices,
                    c.m_objDeviceExportLegendStrips,
                    c.m_objViewDeviceOverviewTabbed,
                    c.m_objViewDeviceOverviewHorizontal,
                    c.m_objViewDeviceOverviewVertical},
                   false);
            // The zoom box is a widget apart from the zoom command and has to be switched
            // separately.
            if (m_docking->zoomBox()) {
                m_docking->zoomBox()->setEnabled(false);
            }
            set(c.m_objViewVextra, data.blnVextraPortView == kTrue);
        }
    } catch (const std::exception&) {
        // The commands not yet handled keep their state.
    }
    m_docking->setRedraw(true);
}

// Keeps the hardware tree and the command states in step with the document in front. It does
// nothing before Load, or for a document whose channel no longer exists, as after Unload.
void frmMain::onDocumentActivated(DocumentWindow* document) {
    // Qt does not support exceptions that leave a slot, so they end here.
    try {
        if (!document || !m_loaded) {
            return;
        }
        const int n = document->tag();
        ChannelView* view = channel(n);
        if (!view) {
            return;
        }
        if (m_commands.m_objViewHardwareTreeButton &&
            m_commands.m_objViewHardwareTreeButton->isChecked()) {
            if (m_parts.selectTreeChannel) {
                m_parts.selectTreeChannel(*this, n);
            }
            // Clears the unit selection in the view while the tree is shown. It has to happen
            // before the address is read below, so that SetGUIState receives the selection as it
            // is afterwards.
            view->SetNoDeviceSelected();
        }
        // While everything is disabled the activation changes no command: running the disable
        // again would take back the direct enables of New, Open, Help and the recent files that
        // follow it (Qt activates the first document only when the window is first shown, after
        // the load).
        if (GetGUIState() != 0) {
            SetGUIState(GetGUIState(), n, view->ActualSelectedDeviceAddress());
        }
    } catch (const std::exception&) {
    }
}

// The two keys handled here are tested first, so an entry for them in commandHandlers is never
// called. A key without a handler, or with an empty one, is ignored.
void frmMain::onCommandClicked(const QString& key) {
    if (key == QLatin1String("FileClose")) {
        // close() runs closeEvent, which may unload the window, so nothing else is done after it.
        close();
        return;
    }
    if (key == QLatin1String("FileOpenExplorer")) {
        FileOpenExplorer();
        return;
    }
    if (const auto handler = m_parts.commandHandlers.find(key);
        handler != m_parts.commandHandlers.end() && handler.value()) {
        handler.value()(*this);
    }
}

void frmMain::FileOpenExplorer() {
    // The folder goes to the desktop's file manager as an address, never inside a command.
    const QString path = editorState().gudtProject.Data.strProjectPath;
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Both searches give -1 for a path without a separator, such as that of an unnamed project, so
    // there is no folder to show.
    if (cut < 0) {
        return;
    }
    tav::launcher::openDocument(path.left(cut + 1));
}

// Does nothing when no opener was supplied. It is also the fallback for a recent file that has no
// handler of its own.
void frmMain::OpenProject(const QString& path) {
    if (m_parts.openProject) {
        m_parts.openProject(*this, path);
    }
}

// Returns true when the window may close. The refusals for online mode and the Vextra port view
// come first, before anything is saved or changed; the first is silent, the second shows a
// message.
bool frmMain::QueryUnload() {
    const udtProjectData& data = editorState().gudtProject.Data;
    if (data.blnOnLineMode == kTrue) { // 1
        return false;
    }
    if (data.blnVextraPortView == kTrue) { // 2
        tav::dialogs::information(this, text(6002), text(10713));
        return false;
    }
    // Each of the remaining steps stands alone: a failure in one never skips the save question.
    try { // 3
        // Saved before the project is closed, so the position is kept even if the user then
        // cancels the close.
        saveWindowPosition();
    } catch (const std::exception&) {
    }
    // 4: help pages open in the desktop's browser; closing the editor leaves that alone.
    std::int32_t closed = 0; // 5
    // Codes 4 and 5 keep the window open, and other results let it close. An exception counts as
    // 5, so a failed save never leads to a closed window and lost work.
    try {
        if (m_parts.closeProject) {
            closed = m_parts.closeProject(*this, -1);
        } else if (data.blnProjectOpen == kTrue) {
            // Nothing here can save an open project, so the window stays open.
            closed = 5;
        }
    } catch (const std::exception&) {
        closed = 5;
    }
    if (closed == 4 || closed == 5) {
        return false;
    }
    try { // 6
        // Reached only when nothing can refuse the close any more, so a cancelled close leaves
        // these toggles as the user set them.
        for (QAction* action : {m_commands.m_objEditLockPosition, m_commands.m_objViewVextra,
                                m_commands.m_objViewMagnifier}) {
            if (action) {
                action->setChecked(false);
            }
        }
    } catch (const std::exception&) {
    }
    try { // 7
        const QString layout = UserLayoutFile();
        // stat and chmod take the file name as bytes in the system's encoding, not as a QString.
        const QByteArray native = QFile::encodeName(layout);
        struct stat info {};
        // Adds write permission for the owner to an existing layout file, so that a read-only one
        // can be replaced: mode 0444 becomes 0644. The mask drops the file type bits. If the file
        // does not exist yet, stat fails and the step is skipped.
        if (::stat(native.constData(), &info) == 0) {
            ::chmod(native.constData(), (info.st_mode & 07777) | S_IWUSR);
        }
        // The folder may not exist at the first close, and saving does not have to create it.
        QDir().mkpath(QFileInfo(layout).absolutePath());
        m_docking->saveLayout(layout);
    } catch (const std::exception&) {
    }
    return true;
}

// A refused close must be ignored explicitly, because Qt otherwise goes on to hide the window.
// Unload runs only after the event has been accepted.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Unload();
}

// Can be called more than once: closeEvent and the destructor both do so, and only the first call
// after a Load has an effect. m_loaded stays true, so an unloaded window cannot be loaded again.
void frmMain::Unload() {
    if (m_unloaded || !m_loaded) {
        return;
    }
    m_unloaded = true;
    EmptyTempFolder();
    // The channel windows go first, while their documents and the main window still stand.
    for (auto& view : m_channels) {
        // From here channel() returns null, so an activation signal sent while the forms are being
        // deleted ends early in onDocumentActivated.
        view.reset();
    }
    for (DocumentWindow* document : m_documents) {
        if (document) {
            // The channel objects do not delete their forms, so the widget is deleted here through
            // its document. The document window itself is left in place.
            delete document->widget();
        }
    }
    m_timOnlineMode.stop();
}

} // namespace tav::editor
