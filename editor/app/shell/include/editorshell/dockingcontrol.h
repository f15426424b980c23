// The docking and command bar control of the main window, over Qt's own main window parts: the
// menus, tool bars and status bar built from the command table, commands as QActions found by
// key, the channel documents as windows of a QMdiArea, the hardware tree and output window as
// QDockWidgets, the zoom box, the recent-files list and the layout file that keeps the user's
// arrangement. Captions are set as "@<text number>" and translated by the main window's load.
//
// Numbers the editor passes: document arrangement 0 tabs, 4 tiled vertically (side by side), 5
// tiled horizontally (one above the other); dock placing 0 left, 3 bottom; dock state 0 docked,
// 1 floating, 2 hidden; tool bar and dock window styles 0 to 4 (colours only).
//
// User-interface thread only. Everything handed out is owned by the main window.
#pragma once

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QDockWidget;
class QMainWindow;
class QMdiArea;
class QMenu;
class QToolBar;

namespace tav::editor {

class DockingControl;

// A document window: the frame of one channel window inside the main window's work area.
class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    DocumentWindow(DockingControl& owner, const QString& key, QWidget* form);

    QString key() const { return m_key; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The hosted form.
    QWidget* form() const { return widget(); }
    // Shows the window and makes it the active document.
    void activate();

    // 0: the window has no minimise button (it is always a full window, tile or tab); any other
    // number gives it the usual frame buttons.
    void setDisplaySetting(int setting);
    int displaySetting() const { return m_displaySetting; }

    // Hides the window unless a handler of DockingControl::documentHiding cancels; true when
    // it was hidden.
    bool requestHide();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DockingControl& m_owner;
    QString m_key;
    int m_tag = 0;
    int m_displaySetting = 1;
};

// The zoom box of the zoom tool bar: a list of levels that the user picks from; no typed key
// reaches it, so that keys cannot change the level behind the commands' back.
class ZoomBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZoomBox(QWidget* parent = nullptr);
    // Appends an entry.
    void addEntry(const QString& text, int value);
    // The text shown (an entry's text selects that entry).
    void setShownText(const QString& text);
    // The value of the selected entry; -1 when none is selected.
    int selectedValue() const;

signals:
    // An entry was chosen with the pointer.
    void entryClicked(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A status bar panel: a small picture and a text.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    StatusPanel(const QString& key, QWidget* parent);
    void setText(const QString& text);
    QString text() const;
    // The picture by key; "" shows none.
    void setPicture(const QString& pictureKey);
    QString picture() const { return m_picture; }

private:
    QLabel* m_icon;
    QLabel* m_text;
    QString m_picture;
};

class DockingControl : public QObject {
    Q_OBJECT
public:
    // Builds the whole frame into `window`: menus, tool bars, status bar, the work area and the
    // dock windows "HARDWARETREEVIEW" and "DEBUGWINDOW" in their built-in arrangement.
    explicit DockingControl(QMainWindow& window);
    ~DockingControl() override;

    QMainWindow& window() const { return m_window; }

    // --- Commands, bars, panels (nullptr for a key that is not defined) ---
    QAction* command(const QString& key) const;
    QToolBar* toolbar(const QString& key) const;
    QMenu* menu(const QString& key) const;
    StatusPanel* statusPanel(const QString& key) const;
    ZoomBox* zoomBox() const { return m_zoomBox; }
    // Every command key, in table order.
    QStringList commandKeys() const;
    // Gives a command the picture with that key (pictures.h); an unknown key removes it.
    void setCommandPicture(const QString& commandKey, const QString& pictureKey);
    // The tool bars' customise dialog: which bars are shown. Runs through the dialog seam;
    // the bars change only when it is accepted.
    void showCustomizeDialog(QWidget* parent);

    // --- Documents ---
    DocumentWindow* addDocument(const QString& key, const QString& caption, QWidget* form);
    QList<DocumentWindow*> documents() const;
    DocumentWindow* document(const QString& key) const;
    // The active document; nullptr when none is (all hidden, or none activated yet).
    DocumentWindow* activeDocument() const;
    // Arranges the visible documents beside the first one: 0 tabs, 4 side by side, 5 one above
    // the other; any other number changes nothing.
    void arrange(int mode);
    int arrangement() const { return m_arrangement; }
    QMdiArea* workArea() const { return m_workArea; }

    // --- Dock windows ---
    QDockWidget* dockWindow(const QString& key) const;
    // Puts the form into the dock window (the dock owns it from then on).
    void hostForm(QDockWidget* dock, QWidget* form);
    // 0 left, 3 bottom, 1 right, 2 top; docks it there and shows it.
    void placeDockWindow(QDockWidget* dock, int placing);
    // 0 docked and shown, 1 floating, 2 hidden.
    int dockWindowState(const QDockWidget* dock) const;
    void setDockWindowState(QDockWidget* dock, int state);
    // Shows or hides a dock window; a hide goes through dockWindowHiding and may be cancelled.
    // True when the dock is in the asked visibility afterwards.
    bool setDockWindowVisible(QDockWidget* dock, bool visible);

    // --- Recent files (at most kMaxRecentFiles; the newest first) ---
    static constexpr int kMaxRecentFiles = 8;
    // Puts the path at the top; a path already listed moves there.
    void addRecentFile(const QString& path);
    QStringList recentFiles() const { return m_recentFiles; }

    // --- The layout file ---
    // Restores the arrangement of tool bars and docks, the document arrangement, the checked
    // commands and the recent files from the file; false (with the frame as it was) when the
    // file is missing or cannot be read.
    bool loadLayout(const QString& path);
    // Writes the layout atomically; false when the file cannot be written.
    bool saveLayout(const QString& path) const;

    // --- The whole control ---
    void setRedraw(bool on);
    void setThemeColors(bool on);
    bool themeColors() const { return m_themeColors; }
    // Numbers outside 0 to 4 change nothing.
    void setToolbarStyle(int style);
    void setDockWindowStyle(int style);
    int toolbarStyle() const { return m_toolbarStyle; }
    int dockWindowStyle() const { return m_dockWindowStyle; }

signals:
    // A command was clicked (a zoom box pick comes as entryClicked of the box).
    void commandClicked(const QString& key);
    // A recent-files entry was chosen.
    void recentFileClicked(const QString& path);
    void documentActivated(tav::editor::DocumentWindow* document);
    // A document is about to close or hide: set *cancel to keep it.
    void documentClosing(tav::editor::DocumentWindow* document, bool* cancel);
    void documentHiding(tav::editor::DocumentWindow* document, bool* cancel);
    // A dock window is about to hide: set *cancel to keep it shown.
    void dockWindowHiding(QDockWidget* dock, bool* cancel);
    // The user closed a dock window (after it was hidden).
    void dockWindowClosed(QDockWidget* dock);
    // The user closed a tool bar.
    void toolbarHidden(const QString& key);

private:
    friend class DocumentWindow;
    class DockFrame;

    void buildCommands();
    void buildBars();
    void buildDocks();
    void fillMenu(QMenu* menu, const char* key);
    void rebuildRecentFiles();
    void fillWindowList();
    void retile();
    // In the tabbed view, a hidden document keeps no tab.
    void syncTabs();
    void applyStyles();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMainWindow& m_window;
    QMdiArea* m_workArea = nullptr;
    ZoomBox* m_zoomBox = nullptr;
    QHash<QString, QPointer<QAction>> m_commands;
    QStringList m_commandKeys;
    QHash<QString, QPointer<QToolBar>> m_toolbars;
    QHash<QString, QPointer<QMenu>> m_menus;
    QHash<QString, QPointer<StatusPanel>> m_panels;
    QHash<QString, QPointer<QDockWidget>> m_docks;
    QList<QPointer<DocumentWindow>> m_documents;
    QList<QAction*> m_recentActions;
    QAction* m_recentMarker = nullptr;
    QMenu* m_windowListMenu = nullptr;
    QAction* m_windowListAnchor = nullptr;
    QStringList m_recentFiles;
    int m_arrangement = 0;
    bool m_themeColors = false;
    int m_toolbarStyle = 0;
    int m_dockWindowStyle = 0;
    int m_redrawOff = 0;
};

} // namespace tav::editor
