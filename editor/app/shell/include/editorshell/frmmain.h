// The editor's main window: the frame of the docking control with the three channel documents,
// the hardware tree and the output window; its load, caption, status bar and shutdown, and the
// commands with the rules that enable them.
//
// Steps that belong to other parts of the editor (device detection, opening and closing
// projects, the internal clipboard, the hardware tree, the output window, the command handlers)
// come in through MainWindowParts; a step whose part is not given is left out, as if that part
// had nothing to do (no device detected, an empty clipboard).
#pragma once

#include "editorshell/channelview.h"
#include "editorshell/dockingcontrol.h"

#include <model/clslanguage.h>

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDockWidget;

namespace tav::editor {

class frmMain;

struct MainWindowParts {
    // The channel form of channel n (1 to 3). Without it the documents host an empty work space.
    std::function<std::unique_ptr<ChannelView>(int channel)> createChannel;
    // The forms of the two dock windows; the dock takes ownership.
    std::function<QWidget*()> createHardwareTree;
    std::function<QWidget*()> createOutputWindow;
    // Load step 13: detect a local device interface, then a CE device; fills
    // gudtProject.Connection.
    std::function<void(frmMain&)> detectDevices;
    // Load step 14: the connected-system choice, when both kinds were detected.
    std::function<void(frmMain&)> chooseConnectedSystem;
    // Opens a project file (a path from the command line or the recent-files list).
    std::function<void(frmMain&, const QString&)> openProject;
    // A recent-files entry chosen (its path); without it the path goes to openProject.
    std::function<void(frmMain&, const QString&)> openRecentFile;
    // Closes the project (argument -1 from shutdown); 4 the user cancelled, 5 saving failed.
    std::function<std::int32_t(frmMain&, std::int32_t)> closeProject;
    // The internal clipboard: whether it holds content, and marking it empty.
    std::function<bool()> clipboardValid;
    std::function<void()> clearClipboard;
    // Selects the hardware tree's node of channel n.
    std::function<void(frmMain&, int)> selectTreeChannel;
    // Click handlers of the commands, by command key.
    QHash<QString, std::function<void(frmMain&)>> commandHandlers;
    // Called once the docking control and its windows are built (load step 1), to connect the
    // parts' handlers of its events (zoom box, tool bars, dock windows).
    std::function<void(frmMain&)> connectDocking;
};

// The main window's command objects, one per command of the command table (zoom levels by
// level).
struct CommandObjects {
    QAction* m_objFileNewProject = nullptr;
    QAction* m_objFileOpenProject = nullptr;
    QAction* m_objFileCloseProject = nullptr;
    QAction* m_objFileSaveProject = nullptr;
    QAction* m_objFileSaveProjectAs = nullptr;
    QAction* m_objFileSaveasTemplate = nullptr;
    QAction* m_objFileOpenExplorer = nullptr;
    QAction* m_objFileRecentFiles = nullptr;
    QAction* m_objFileClose = nullptr;
    QAction* m_objEditAlignTop = nullptr;
    QAction* m_objEditCopy = nullptr;
    QAction* m_objEditPaste = nullptr;
    QAction* m_objEditCut = nullptr;
    QAction* m_objEditFitTogether = nullptr;
    QAction* m_objEditAlignBottom = nullptr;
    QAction* m_objEditLockPosition = nullptr;
    QAction* m_objEditDelete = nullptr;
    QAction* m_objViewMagnifier = nullptr;
    QAction* m_objViewZoomPlus = nullptr;
    QAction* m_objViewZoomMinus = nullptr;
    QAction* m_objViewZoomMenu = nullptr;
    // m_objViewZoom10 ... m_objViewZoom200 at index level / 10 - 1.
    std::array<QAction*, 20> m_objViewZoom{};
    QAction* m_objViewZoomFitAll = nullptr;
    QAction* m_objViewZoomFitHeight = nullptr;
    QAction* m_objViewZoomFitWidth = nullptr;
    QAction* m_objViewOnlineMode = nullptr;
    QAction* m_objViewVextra = nullptr;
    QAction* m_objViewToolbarCustomize = nullptr;
    QAction* m_objViewToolbarStandard = nullptr;
    QAction* m_objViewToolbarDraw = nullptr;
    QAction* m_objViewToolbarZoom = nullptr;
    QAction* m_objViewHardwareTreeButton = nullptr;
    QAction* m_objViewDebugWindowButton = nullptr;
    QAction* m_objViewShowAllKeys = nullptr;
    QAction* m_objViewDeviceOverviewTabbed = nullptr;
    QAction* m_objViewDeviceOverviewHorizontal = nullptr;
    QAction* m_objViewDeviceOverviewVertical = nullptr;
    QAction* m_objInsertNewDisplayUnit = nullptr;
    QAction* m_objDeviceExportLegendStrips = nullptr;
    QAction* m_objDeviceDefineLockedDevices = nullptr;
    QAction* m_objProjectBuildAll = nullptr;
    QAction* m_objProjectTransfer = nullptr;
    QAction* m_objProjectSettings = nullptr;
    QAction* m_objProjectSetupDisk = nullptr;
    QAction* m_objProjectExportEmptyFile = nullptr;
    QAction* m_objExtrasOptionen = nullptr;
    QAction* m_objExtrasAddHWCFile = nullptr;
    QAction* m_objExtrasImportTSYFile = nullptr;
    QAction* m_objHelpHelp = nullptr;
    QAction* m_objHelpORVAtTheWeb = nullptr;
    QAction* m_objHelpAbout = nullptr;
    QAction* m_objZoomCombo = nullptr;
    StatusPanel* m_objPanelTargetSystem = nullptr;
    StatusPanel* m_objPanelConnectedSystem = nullptr;
    QToolBar* m_objToolbarStandard = nullptr;
    QToolBar* m_objToolbarDraw = nullptr;
    QToolBar* m_objToolbarZoom = nullptr;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(MainWindowParts parts = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs the load in its sixteen steps (once); a failing step ends the load silently.
    void Load();
    bool loaded() const { return m_loaded; }

    // --- Caption and status bar ---
    // 0, or 1 after an unexpected failure.
    std::int32_t UpdateProjectNameInCaption();
    void UpdateStatusBar();

    // --- Commands ---
    // Binds every command object; the first key the docking control lacks stops the binding
    // with message 10951 (the rest stay empty).
    void InitCommandObjects();
    // bEnable -1 enables by the rules, 0 disables; channel 1-3 and an address name a unit, -1
    // for either takes the active channel and its selected unit.
    void SetGUIState(std::int32_t bEnable, std::int32_t lngLinkConnector,
                     std::int32_t lngDeviceAddress);
    // The last bEnable given to SetGUIState.
    std::int32_t GetGUIState() const { return m_guiState; }
    // Opens the project's folder in the file manager; nothing without a project path.
    void FileOpenExplorer();
    // Opens a project file through the open part.
    void OpenProject(const QString& path);

    // --- Shutdown ---
    // True when the window may close; runs the close steps (position, project, layout).
    bool QueryUnload();
    // Empties the temp folder, unloads the channel windows and stops the online timer.
    void Unload();

    // --- Parts ---
    DockingControl& docking() { return *m_docking; }
    CommandObjects& commands() { return m_commands; }
    const CommandObjects& commands() const { return m_commands; }
    // The document of channel n (1-3); nullptr before the load or for another number.
    DocumentWindow* gobjDocWindowSystemCreatorChannel(int channel) const;
    // The channel view of channel n (1-3); nullptr when there is none.
    ChannelView* channel(int channel) const;
    QDockWidget* gobjDockWindowHardwareTree() const { return m_dockHardwareTree; }
    QDockWidget* gobjDockWindowDebug() const { return m_dockDebug; }
    QTimer& timOnlineMode() { return m_timOnlineMode; }

    // The user's layout file and the window name under which the position is stored.
    static QString UserLayoutFile();
    static constexpr const char* kWindowName = "frmMain";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitDockingWindows();
    void ReadViewSettings();
    void restoreWindowPosition();
    void saveWindowPosition();
    void onDocumentActivated(DocumentWindow* document);
    void onCommandClicked(const QString& key);
    QString text(std::int32_t id) const;
    // The language catalogue, read once by the load; until then texts come from clsLanguage.
    std::optional<tav::model::LanguageCatalogue> m_texts;

    MainWindowParts m_parts;
    DockingControl* m_docking = nullptr;
    CommandObjects m_commands;
    std::array<DocumentWindow*, 3> m_documents{};
    std::array<std::unique_ptr<ChannelView>, 3> m_channels;
    QDockWidget* m_dockHardwareTree = nullptr;
    QDockWidget* m_dockDebug = nullptr;
    QTimer m_timOnlineMode;
    std::int32_t m_guiState = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace tav::editor
