/*
 * Builds the menus, tool bars, status panels, documents and dock windows of a QMainWindow from the
 * command and bar tables, and keeps their state in a text layout file. The constructor makes the
 * commands before the bars, because a bar can only show actions that already exist. User actions
 * leave as signals, most often with the command key. Before a document or dock is hidden at the
 * user's wish, a signal carries the address of a local cancel flag, so receivers must be connected
 * directly and answer before emit returns. Showing, hiding and resizing lead to retile, which
 * shares the work area among the documents that are not hidden.
 */
#include "editorshell/dockingcontrol.h"

#include "editorshell/commandtable.h"
#include "editorshell/pictures.h"

#include <platform/dialogs.h>
#include <platform/files.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <system_error>

namespace tav::editor {

namespace {

// The text id wins over the literal: 108 gives "@108", a reference to the text and not the text
// itself, while the Help menu with id 0 shows its literal "?".
QString captionOf(std::int32_t textId, const char* literal) {
    return textId != 0 ? QStringLiteral("@%1").arg(textId) : QString::fromUtf8(literal);
}

// The layout file: "[SECTION]" lines and "Name=Value" lines, UTF-8; ';' starts a comment.
constexpr const char* kLayoutSection = "LAYOUT";
// parseLayout turns section names into upper case before comparing, so these constants must stay
// in upper case.
constexpr const char* kCheckedSection = "CHECKED";
constexpr const char* kRecentSection = "RECENTFILES";
// A file with another number is refused as a whole, so raising this value discards the layouts
// users have stored.
constexpr int kLayoutVersion = 1;
// Larger files are not layout files; reading stops there.
constexpr std::size_t kMaxLayoutBytes = 1 << 20;

// Collects the whole file before anything is applied, so that a refused file leaves the window as
// it was.
struct LayoutFile {
    QByteArray mainWindowState;
    // 0 means tabs, and it also stands for a file without an Arrangement line.
    int arrangement = 0;
    QHash<QString, bool> checked;
    QStringList recentFiles;
};

// Strict about the form, lenient about the content: a line without "=" makes the whole file
// invalid, while an unknown name or section is skipped. Section names, and the names under LAYOUT,
// may be in any case.
std::optional<LayoutFile> parseLayout(const QString& text) {
    LayoutFile layout;
    QString section;
    bool versionSeen = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        // Drops the carriage return of a file with Windows line ends, which would otherwise become
        // part of a recent file's path.
        const QString line = rawLine.endsWith(QLatin1Char('\r')) ? rawLine.chopped(1) : rawLine;
        // A comment needs its ';' in the first column; after a leading space the line is read as
        // an entry.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        // Only the first "=" separates, so "File1=/a/b=c.tvp" keeps the value "/a/b=c.tvp", and
        // the "=" padding of the Base64 state survives as well.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // 0 is refused along with -1, since a line that starts with "=" has no name.
        if (eq <= 0) {
            return std::nullopt;
        }
        const QString name = line.left(eq).trimmed();
        // The value is not trimmed here because blanks at the end of a path belong to it; the
        // other sections trim for themselves.
        const QString value = line.mid(eq + 1);
        if (section == QLatin1String(kLayoutSection)) {
            if (name.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
                // A text that is not a number reads as 0 and is refused like a foreign version.
                if (value.trimmed().toInt() != kLayoutVersion) {
                    return std::nullopt;
                }
                versionSeen = true;
            } else if (name.compare(QLatin1String("MainWindowState"), Qt::CaseInsensitive) == 0) {
                layout.mainWindowState = QByteArray::fromBase64(value.trimmed().toLatin1());
            } else if (name.compare(QLatin1String("Arrangement"), Qt::CaseInsensitive) == 0) {
                layout.arrangement = value.trimmed().toInt();
            }
        } else if (section == QLatin1String(kCheckedSection)) {
            // Only "1" means checked. Whether the name is a command at all is tested later, in
            // loadLayout.
            layout.checked.insert(name, value.trimmed() == QLatin1String("1"));
        } else if (section == QLatin1String(kRecentSection)) {
            // The names File1, File2 and so on are not evaluated; the order of the lines is the
            // order of the list.
            if (!value.isEmpty()) {
                layout.recentFiles.append(value);
            }
        }
    }
    // The version may follow other entries but must be there, so an empty file is refused too.
    if (!versionSeen) {
        return std::nullopt;
    }
    return layout;
}

} // namespace

// --- DocumentWindow ---------------------------------------------------------------------------

DocumentWindow::DocumentWindow(DockingControl& owner, const QString& key, QWidget* form)
    : m_owner(owner), m_key(key) {
    setObjectName(key);
    // Closing a document only hides it: the channel windows live as long as the main window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The form becomes a child of this window and is deleted with it.
    setWidget(form);
}

// 0 takes the minimise button away, and any other value shows it.
void DocumentWindow::setDisplaySetting(int setting) {
    m_displaySetting = setting;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowMinimizeButtonHint, setting != 0);
    setWindowFlags(flags);
}

// The order matters: retile gives room only to documents that are not hidden, so show() comes
// first, and the document is made active once it has its place.
void DocumentWindow::activate() {
    show();
    m_owner.retile();
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
    }
}

// Hides the document unless a receiver of documentHiding objects; false means that it is still
// shown. documentClosing is not raised on this way, only by a real close.
bool DocumentWindow::requestHide() {
    bool cancel = false;
    emit m_owner.documentHiding(this, &cancel);
    if (cancel) {
        return false;
    }
    hide();
    // The remaining documents take over the room that has become free.
    m_owner.retile();
    return true;
}

// A close asks twice: documentClosing first, then documentHiding if nobody has objected. Either
// one can keep the document open.
void DocumentWindow::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    emit m_owner.documentClosing(this, &cancel);
    if (!cancel) {
        emit m_owner.documentHiding(this, &cancel);
    }
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    QMdiSubWindow::closeEvent(event);
}

// --- ZoomBox ----------------------------------------------------------------------------------

ZoomBox::ZoomBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cmbZoom"));
    setEditable(false);
    // Without keyboard focus the box leaves the focus in the document while the user picks a
    // level.
    setFocusPolicy(Qt::NoFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from a choice by the user, so setShownText can change the entry without
    // raising entryClicked. Picking the current entry again raises it too.
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit entryClicked(itemData(index).toInt()); });
}

// The value travels as item data; entryClicked and selectedValue read it back, so the text can be
// worded freely.
void ZoomBox::addEntry(const QString& text, int value) {
    addItem(text, value);
}

// Shows a text without a click. If no entry has the text, for example "75%", findText gives -1,
// the selection is cleared and the text appears as placeholder instead.
void ZoomBox::setShownText(const QString& text) {
    const int index = findText(text);
    setCurrentIndex(index);
    if (index < 0) {
        setPlaceholderText(text);
    }
}

// -1 means that no entry is selected, as after setShownText with a text outside the list.
int ZoomBox::selectedValue() const {
    return currentIndex() < 0 ? -1 : currentData().toInt();
}

// No key selects a level: arrows and typed letters would otherwise pick entries.
void ZoomBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void ZoomBox::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent widget, and the level does not change while the
    // user scrolls over the box.
    event->ignore();
}

// --- StatusPanel ------------------------------------------------------------------------------

StatusPanel::StatusPanel(const QString& key, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this)) {
    setObjectName(key);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    m_icon->setFixedSize(16, 16);
    // A hidden label takes no room in the layout, so a panel without a picture starts with its
    // text.
    m_icon->hide();
}

void StatusPanel::setText(const QString& text) {
    m_text->setText(text);
}

QString StatusPanel::text() const {
    return m_text->text();
}

// An empty or unknown key gives a null pixmap, which hides the icon; the key is remembered in
// either case.
void StatusPanel::setPicture(const QString& pictureKey) {
    m_picture = pictureKey;
    const QPixmap pixmap = pictureKey.isEmpty() ? QPixmap() : StatusPicture(pictureKey);
    m_icon->setPixmap(pixmap);
    m_icon->setVisible(!pixmap.isNull());
}

// --- Dock frames ------------------------------------------------------------------------------

class DockingControl::DockFrame : public QDockWidget {
public:
    DockFrame(DockingControl& owner, const QString& key, const QString& caption)
        : QDockWidget(caption, &owner.window()), m_owner(owner) {
        // QMainWindow stores and restores docks by object name, so the key must not change between
        // sessions.
        setObjectName(key);
    }

protected:
    // Handles the user's click on the close button. setDockWindowVisible asks the same question
    // but does not end in dockWindowClosed.
    void closeEvent(QCloseEvent* event) override {
        bool cancel = false;
        emit m_owner.dockWindowHiding(this, &cancel);
        if (cancel) {
            event->ignore();
            return;
        }
        QDockWidget::closeEvent(event);
        // Raised from inside the close event, before Qt hides the dock, so a receiver that tests
        // isHidden() still finds it shown.
        emit m_owner.dockWindowClosed(this);
    }

private:
    DockingControl& m_owner;
};

// --- DockingControl ---------------------------------------------------------------------------

DockingControl::DockingControl(QMainWindow& window) : QObject(&window), m_window(window) {
    m_workArea = new QMdiArea(&m_window);
    m_workArea->setObjectName(QStringLiteral("WorkArea"));
    m_workArea->setDocumentMode(true);
    m_workArea->setTabsClosable(false);
    m_workArea->setTabsMovable(true);
    // The filter watches the viewport because retile measures the viewport, not the area around
    // it.
    m_workArea->viewport()->installEventFilter(this);
    m_window.setCentralWidget(m_workArea);
    m_window.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                            QMainWindow::AllowTabbedDocks);
    // Qt also raises this with a null pointer when no document is active any more; the cast
    // filters that case out.
    connect(m_workArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* document = qobject_cast<DocumentWindow*>(window)) {
            emit documentActivated(document);
        }
    });
    buildCommands();
    buildBars();
    buildDocks();
    arrange(0);
}

DockingControl::~DockingControl() = default;

// Makes one action per command row and files it under its key. Three keys take a way of their own:
// the zoom box, the zoom submenu and the list of recent files.
void DockingControl::buildCommands() {
    for (const CommandDef& def : CommandTable()) {
        const QString key = QString::fromLatin1(def.key);
        if (key.startsWith(QLatin1String("Panel_"))) {
            continue; // status panels are built with the status bar
        }
        m_commandKeys.append(key);
        if (key == QLatin1String("cmbZoom")) {
            // The box sits inside an action so that it can be enabled and placed like any command.
            // It raises no commandClicked; its choices arrive through entryClicked.
            auto* action = new QWidgetAction(&m_window);
            m_zoomBox = new ZoomBox(&m_window);
            m_zoomBox->setToolTip(captionOf(def.textId, def.caption));
            action->setDefaultWidget(m_zoomBox);
            action->setObjectName(key);
            action->setText(captionOf(def.textId, def.caption));
            m_commands.insert(key, action);
            continue;
        }
        if (key == QLatin1String("ViewZoom")) {
            // The zoom submenu is itself a command: its menu action carries the enabled state.
            auto* zoomMenu = new QMenu(captionOf(def.textId, def.caption), &m_window);
            zoomMenu->setObjectName(key);
            zoomMenu->menuAction()->setObjectName(key);
            // Filed before the bars are built, so that fillMenu finds this menu and fills it
            // instead of making a second one whose state nobody sets.
            m_menus.insert(key, zoomMenu);
            m_commands.insert(key, zoomMenu->menuAction());
            continue;
        }
        auto* action = new QAction(captionOf(def.textId, def.caption), &m_window);
        action->setObjectName(key);
        action->setCheckable(def.checkable);
        if (def.shortcut[0] != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
            // Shortcuts reach the commands from every part of the main window, docks included.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QIcon icon = CommandPicture(key);
        if (!icon.isNull()) {
            action->setIcon(icon);
        }
        if (key == QLatin1String("MRUFileList1")) {
            // The list's entries stand in its place; the command carries their enabled state.
            action->setEnabled(true);
            // The handler reads m_recentActions when it runs, so it also reaches entries made
            // after this connection.
            connect(action, &QAction::changed, this, [this, action] {
                for (QAction* entry : m_recentActions) {
                    entry->setEnabled(action->isEnabled());
                }
            });
        } else {
            // triggered comes from a click or a shortcut but not from setChecked, so restoring
            // check marks in loadLayout runs no command.
            connect(action, &QAction::triggered, this, [this, key] { emit commandClicked(key); });
        }
        m_commands.insert(key, action);
        // Adding the action to the window keeps its shortcut working even when no visible bar
        // contains it.
        m_window.addAction(action);
    }
}

// Fills a menu from its bar row and calls itself for submenus. The tests run in a fixed order: a
// name with both a Menu row and a command, such as ViewZoom, must meet the submenu test first. A
// menu must not contain itself, or the recursion would not end.
void DockingControl::fillMenu(QMenu* menu, const char* key) {
    const BarDef* bar = FindBar(QString::fromLatin1(key));
    if (!bar) {
        return;
    }
    for (const char* entry : bar->entries) {
        const QString name = QString::fromLatin1(entry);
        if (name == QLatin1String(kSeparator)) {
            menu->addSeparator();
        } else if (name == QLatin1String(kWindowListKey)) {
            m_windowListMenu = menu;
            m_windowListAnchor = menu->addAction(QStringLiteral("(List of Current Windows)"));
            m_windowListAnchor->setObjectName(name);
            m_windowListAnchor->setVisible(false);
            // The list is rebuilt at each opening, so documents shown or hidden since then need no
            // notice.
            connect(menu, &QMenu::aboutToShow, this, &DockingControl::fillWindowList);
        } else if (const BarDef* sub = FindBar(name); sub && sub->kind == BarKind::Menu) {
            // Reuses a menu made earlier. For the same reason a submenu should be named by one
            // menu only: a second mention would fill the same QMenu again.
            QMenu* submenu = m_menus.value(name);
            if (!submenu) {
                submenu = new QMenu(captionOf(sub->textId, sub->caption), &m_window);
                submenu->setObjectName(name);
                submenu->menuAction()->setObjectName(name);
                m_menus.insert(name, submenu);
            }
            fillMenu(submenu, entry);
            menu->addMenu(submenu);
        } else if (name == QLatin1String("MRUFileList1")) {
            // The entries go where this marker stands; the command itself stays out of the
            // menu, since a hidden action would also read as disabled.
            m_recentMarker = menu->addAction(QString());
            m_recentMarker->setObjectName(name);
            m_recentMarker->setVisible(false);
        } else if (QAction* action = command(name)) {
            // The menu shares the action with the tool bars, so its enabled state, check mark and
            // picture change everywhere at once.
            menu->addAction(action);
        }
    }
}

// Turns each bar row into widgets. It needs the actions of buildCommands, as entries without one
// are left out silently.
void DockingControl::buildBars() {
    for (const BarDef& bar : BarTable()) {
        const QString key = QString::fromLatin1(bar.key);
        switch (bar.kind) {
        case BarKind::MenuBar:
            for (const char* entry : bar.entries) {
                const BarDef* def = FindBar(QString::fromLatin1(entry));
                auto* menu = new QMenu(captionOf(def->textId, def->caption), m_window.menuBar());
                menu->setObjectName(QString::fromLatin1(entry));
                menu->menuAction()->setObjectName(QString::fromLatin1(entry));
                m_menus.insert(QString::fromLatin1(entry), menu);
                fillMenu(menu, entry);
                m_window.menuBar()->addMenu(menu);
            }
            break;
        case BarKind::Toolbar: {
            auto* toolbar = new QToolBar(captionOf(bar.textId, bar.caption), &m_window);
            toolbar->setObjectName(key);
            toolbar->setIconSize(QSize(16, 16));
            for (const char* entry : bar.entries) {
                const QString name = QString::fromLatin1(entry);
                if (name == QLatin1String(kSeparator)) {
                    toolbar->addSeparator();
                } else if (QAction* action = command(name)) {
                    toolbar->addAction(action);
                }
            }
            connect(toolbar, &QToolBar::visibilityChanged, this, [this, key](bool visible) {
                // Minimising or closing the main window hides its bars too: that is not the
                // user closing one.
                if (!visible && m_window.isVisible() && !m_window.isMinimized()) {
                    emit toolbarHidden(key);
                }
            });
            m_window.addToolBar(Qt::TopToolBarArea, toolbar);
            m_toolbars.insert(key, toolbar);
            break;
        }
        case BarKind::StatusBar:
            for (const char* entry : bar.entries) {
                const QString name = QString::fromLatin1(entry);
                auto* panel = new StatusPanel(name, m_window.statusBar());
                // The caption comes from the command table; a panel without a row there stays
                // without text.
                if (const CommandDef* def = FindCommand(name)) {
                    panel->setText(captionOf(def->textId, def->caption));
                }
                if (name == QLatin1String(kDummyPanelKey)) {
                    // The stretch of 1 gives this panel all the spare width, which keeps the
                    // permanent panels at the right end.
                    m_window.statusBar()->addWidget(panel, 1);
                } else {
                    m_window.statusBar()->addPermanentWidget(panel);
                }
                m_panels.insert(name, panel);
            }
            break;
        // Menus are built by the bar or menu that names them, so their own rows need nothing here.
        case BarKind::Menu:
            break;
        }
    }
}

void DockingControl::buildDocks() {
    struct DockDef {
        const char* key;
        std::int32_t textId;
        Qt::DockWidgetArea area;
    };
    for (const DockDef& def : {DockDef{"HARDWARETREEVIEW", 10600, Qt::LeftDockWidgetArea},
                               DockDef{"DEBUGWINDOW", 5850, Qt::BottomDockWidgetArea}}) {
        auto* dock = new DockFrame(*this, QString::fromLatin1(def.key), captionOf(def.textId, ""));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        // Blank until a form is hosted, so that the dock keeps its room.
        auto* blank = new QWidget(dock);
        blank->setAutoFillBackground(true);
        dock->setWidget(blank);
        m_window.addDockWidget(def.area, dock);
        m_docks.insert(QString::fromLatin1(def.key), dock);
    }
    // The built-in sizes: a tree column on the left, a few lines of output at the bottom.
    m_window.resizeDocks({m_docks.value(QStringLiteral("HARDWARETREEVIEW"))}, {240},
                         Qt::Horizontal);
    // Starting sizes only: a window state restored later by loadLayout replaces them.
    m_window.resizeDocks({m_docks.value(QStringLiteral("DEBUGWINDOW"))}, {150}, Qt::Vertical);
}

// Gives nullptr for an unknown key, as the lookups of tool bars, menus, panels and docks below do;
// callers must test the result.
QAction* DockingControl::command(const QString& key) const {
    return m_commands.value(key);
}

QToolBar* DockingControl::toolbar(const QString& key) const {
    return m_toolbars.value(key);
}

QMenu* DockingControl::menu(const QString& key) const {
    return m_menus.value(key);
}

StatusPanel* DockingControl::statusPanel(const QString& key) const {
    return m_panels.value(key);
}

QStringList DockingControl::commandKeys() const {
    return m_commandKeys;
}

// A picture key that PictureByKey does not know gives a null icon and so removes the command's
// picture.
void DockingControl::setCommandPicture(const QString& commandKey, const QString& pictureKey) {
    if (QAction* action = command(commandKey)) {
        action->setIcon(PictureByKey(pictureKey));
    }
}

// Offers one check box per tool bar. The bars change only after OK, so Cancel has nothing to undo.
void DockingControl::showCustomizeDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmCustomizeToolbars"));
    if (const QAction* customize = command(QStringLiteral("ViewToolbarsCustomize"))) {
        // Takes out the "&" that marks the menu's access key, which a window title would show as a
        // character.
        dialog.setWindowTitle(QString(customize->text()).remove(QLatin1Char('&')));
    }
    auto* layout = new QVBoxLayout(&dialog);
    QList<QPair<QToolBar*, QCheckBox*>> boxes;
    for (const BarDef& bar : BarTable()) {
        QToolBar* toolbar =
            bar.kind == BarKind::Toolbar ? this->toolbar(QString::fromLatin1(bar.key)) : nullptr;
        if (!toolbar) {
            continue;
        }
        auto* box = new QCheckBox(toolbar->windowTitle(), &dialog);
        box->setObjectName(QString::fromLatin1(bar.key));
        // isHidden() tells whether the bar itself was hidden; isVisible() would also be false
        // while the main window is not shown.
        box->setChecked(!toolbar->isHidden());
        layout->addWidget(box);
        boxes.append({toolbar, box});
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (tav::dialogs::execDialog(dialog) != QDialog::Accepted) {
        return;
    }
    for (const auto& [toolbar, box] : boxes) {
        // Hiding a bar here raises toolbarHidden as well, just as if the user had closed it.
        toolbar->setVisible(box->isChecked());
    }
}

DocumentWindow* DockingControl::addDocument(const QString& key, const QString& caption,
                                            QWidget* form) {
    auto* document = new DocumentWindow(*this, key, form);
    document->setCaption(caption);
    m_workArea->addSubWindow(document);
    document->setAttribute(Qt::WA_DeleteOnClose, false);
    m_documents.append(document);
    // Shown before retile, so that the new document already counts when the room is shared out.
    document->show();
    retile();
    return document;
}

// Leaves out entries that are null, so callers can use the pointers without a test. Hidden
// documents are included.
QList<DocumentWindow*> DockingControl::documents() const {
    QList<DocumentWindow*> result;
    for (const auto& document : m_documents) {
        if (document) {
            result.append(document);
        }
    }
    return result;
}

DocumentWindow* DockingControl::document(const QString& key) const {
    for (DocumentWindow* document : documents()) {
        if (document->key() == key) {
            return document;
        }
    }
    return nullptr;
}

// The area can still name a document as active after it was hidden; such a document does not count
// here, and the result is nullptr.
DocumentWindow* DockingControl::activeDocument() const {
    auto* active = qobject_cast<DocumentWindow*>(m_workArea->activeSubWindow());
    return active && active->isVisible() ? active : nullptr;
}

// 0 shows tabs, 4 places the documents side by side and 5 one below the other. Any other number,
// for instance from a layout file, leaves the arrangement as it is.
void DockingControl::arrange(int mode) {
    if (mode != 0 && mode != 4 && mode != 5) {
        return;
    }
    m_arrangement = mode;
    m_workArea->setViewMode(mode == 0 ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    retile();
}

void DockingControl::syncTabs() {
    // Only the tabbed view has a tab bar to adjust.
    if (!m_workArea || m_workArea->viewMode() != QMdiArea::TabbedView) {
        return;
    }
    auto* bar = m_workArea->findChild<QTabBar*>();
    if (!bar) {
        return;
    }
    // The area keeps one tab per document in the order they were added.
    const QList<QMdiSubWindow*> windows = m_workArea->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < windows.size() && i < bar->count(); ++i) {
        bar->setTabVisible(i, !windows[i]->isHidden());
    }
}

void DockingControl::retile() {
    syncTabs();
    // In the tabbed view the area itself sizes the documents.
    if (m_arrangement == 0) {
        return;
    }
    QList<DocumentWindow*> visible;
    for (DocumentWindow* document : documents()) {
        if (!document->isHidden()) {
            visible.append(document);
        }
    }
    if (visible.isEmpty()) {
        return;
    }
    const QRect area = m_workArea->viewport()->rect();
    const int n = static_cast<int>(visible.size());
    for (int i = 0; i < n; ++i) {
        QRect cell;
        if (m_arrangement == 4) {
            // Each edge is computed from the full width, so neighbours share it and no pixel is
            // lost to rounding. With a width of 1000 and three documents the cells begin at 0, 333
            // and 666 and are 333, 333 and 334 wide.
            const int left = area.width() * i / n;
            const int right = area.width() * (i + 1) / n;
            cell = QRect(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / n;
            const int bottom = area.height() * (i + 1) / n;
            cell = QRect(0, top, area.width(), bottom - top);
        }
        // A maximised or minimised document must return to its normal state before it can take the
        // cell. This call would also show a hidden one, which is why those were left out above.
        visible[i]->showNormal();
        visible[i]->setGeometry(cell);
    }
}

// The viewport already has its new size when the event arrives, so retile measures correctly. The
// event is not consumed, and the area still handles it.
bool DockingControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_workArea->viewport() && event->type() == QEvent::Resize) {
        retile();
    }
    return QObject::eventFilter(watched, event);
}

QDockWidget* DockingControl::dockWindow(const QString& key) const {
    return m_docks.value(key);
}

void DockingControl::hostForm(QDockWidget* dock, QWidget* form) {
    // Without a form the blank widget from buildDocks stays in place.
    if (dock && form) {
        dock->setWidget(form);
    }
}

// 1 docks at the right, 2 at the top and 3 at the bottom; any other number means left. The dock is
// shown afterwards even if it was hidden or floating before.
void DockingControl::placeDockWindow(QDockWidget* dock, int placing) {
    if (!dock) {
        return;
    }
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    switch (placing) {
    case 1:
        area = Qt::RightDockWidgetArea;
        break;
    case 2:
        area = Qt::TopDockWidgetArea;
        break;
    case 3:
        area = Qt::BottomDockWidgetArea;
        break;
    default:
        break;
    }
    dock->setFloating(false);
    m_window.addDockWidget(area, dock);
    dock->show();
}

// 0 is docked, 1 floating and 2 hidden. Hidden is tested first, so a floating dock that is hidden
// reports 2; a missing dock counts as hidden too.
int DockingControl::dockWindowState(const QDockWidget* dock) const {
    if (!dock || dock->isHidden()) {
        return 2;
    }
    return dock->isFloating() ? 1 : 0;
}

// Takes the numbers dockWindowState returns. State 2 hides the dock without raising
// dockWindowHiding, so nobody can object; use setDockWindowVisible where receivers should be
// asked.
void DockingControl::setDockWindowState(QDockWidget* dock, int state) {
    if (!dock) {
        return;
    }
    switch (state) {
    case 0:
        dock->setFloating(false);
        dock->show();
        break;
    case 1:
        dock->setFloating(true);
        dock->show();
        break;
    case 2:
        dock->hide();
        break;
    default:
        break;
    }
}

// Returns whether the wish was carried out: false for a missing dock or when a receiver refuses
// the hiding. Showing is never refused.
bool DockingControl::setDockWindowVisible(QDockWidget* dock, bool visible) {
    if (!dock) {
        return false;
    }
    if (visible) {
        dock->show();
        return true;
    }
    bool cancel = false;
    emit dockWindowHiding(dock, &cancel);
    if (cancel) {
        return false;
    }
    dock->hide();
    return true;
}

void DockingControl::addRecentFile(const QString& path) {
    // A line break cannot be kept in the layout file; such a path is not listed.
    if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
        return;
    }
    // Removing the path first moves a known file to the front instead of listing it twice: A, B, C
    // becomes C, A, B when C is added.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kMaxRecentFiles) {
        m_recentFiles.removeLast();
    }
    rebuildRecentFiles();
}

// Makes the menu entries anew from m_recentFiles, so each change of the list must be followed by
// this call.
void DockingControl::rebuildRecentFiles() {
    QAction* anchor = command(QStringLiteral("MRUFileList1"));
    QMenu* fileMenu = menu(QStringLiteral("File"));
    if (!anchor || !fileMenu || !m_recentMarker) {
        return;
    }
    for (QAction* entry : m_recentActions) {
        fileMenu->removeAction(entry);
        // Deleted later and not at once, because a click on one of these entries can lead here
        // while its signal is still being handled.
        entry->deleteLater();
    }
    // Must be emptied together with the entries, as the handler of the command's enabled state
    // walks this list.
    m_recentActions.clear();
    int number = 1;
    for (const QString& path : m_recentFiles) {
        QString caption = path;
        // A single "&" would be taken as the mark of an access key and vanish from the path shown.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(caption), fileMenu);
        entry->setData(path);
        // New entries take over the current state here; later changes reach them through the
        // handler connected in buildCommands.
        entry->setEnabled(anchor->isEnabled());
        connect(entry, &QAction::triggered, this, [this, path] { emit recentFileClicked(path); });
        // Inserting before the hidden marker keeps the list in its place and the newest file on
        // top.
        fileMenu->insertAction(m_recentMarker, entry);
        m_recentActions.append(entry);
    }
}

void DockingControl::fillWindowList() {
    if (!m_windowListMenu) {
        return;
    }
    const QList<QAction*> actions = m_windowListMenu->actions();
    const qsizetype anchorAt = actions.indexOf(m_windowListAnchor);
    // Whatever follows the anchor comes from the previous opening and is removed. The window list
    // must therefore be the last entry of its menu, or fixed entries below it would go as well.
    for (qsizetype i = anchorAt + 1; i < actions.size(); ++i) {
        m_windowListMenu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    DocumentWindow* active = activeDocument();
    for (DocumentWindow* document : documents()) {
        if (document->isHidden()) {
            continue;
        }
        QAction* entry = m_windowListMenu->addAction(document->caption());
        entry->setCheckable(true);
        entry->setChecked(document == active);
        connect(entry, &QAction::triggered, this,
                [this, document] { m_workArea->setActiveSubWindow(document); });
    }
}

// Needs the finished bars and docks, since their state is restored by object name. False means
// that the file could not be read or was refused, and then nothing has changed.
bool DockingControl::loadLayout(const QString& path) {
    std::error_code ec;
    const auto bytes =
        tav::files::readAll(QFile::encodeName(path).toStdString(), ec, kMaxLayoutBytes);
    if (!bytes) {
        return false;
    }
    const auto layout =
        parseLayout(QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())));
    if (!layout) {
        return false;
    }
    if (!layout->mainWindowState.isEmpty()) {
        m_window.restoreState(layout->mainWindowState);
    }
    arrange(layout->arrangement);
    for (auto it = layout->checked.begin(); it != layout->checked.end(); ++it) {
        // Skips names that are no longer commands or cannot be checked, so an entry left over from
        // a removed command does no harm.
        if (QAction* action = command(it.key()); action && action->isCheckable()) {
            action->setChecked(it.value());
        }
    }
    m_recentFiles.clear();
    for (const QString& file : layout->recentFiles) {
        // Applies the limit and the ban on duplicates again, because the file may have been edited
        // by hand.
        if (m_recentFiles.size() < kMaxRecentFiles && !m_recentFiles.contains(file)) {
            m_recentFiles.append(file);
        }
    }
    rebuildRecentFiles();
    return true;
}

// Writes what parseLayout reads, so a change to one needs the matching change to the other. True
// means that the file was written.
bool DockingControl::saveLayout(const QString& path) const {
    QString text;
    text += QStringLiteral("; Docking layout of the editor: tool bars and dock windows, document\n"
                           "; arrangement, checked commands and the recent files.\n");
    text += QStringLiteral("[%1]\n").arg(QLatin1String(kLayoutSection));
    text += QStringLiteral("Version=%1\n").arg(kLayoutVersion);
    // Base64 puts the binary state on a single line, as the line format requires.
    text += QStringLiteral("MainWindowState=%1\n")
                .arg(QString::fromLatin1(m_window.saveState().toBase64()));
    text += QStringLiteral("Arrangement=%1\n").arg(m_arrangement);
    text += QStringLiteral("[%1]\n").arg(QLatin1String(kCheckedSection));
    for (const QString& key : m_commandKeys) {
        const QAction* action = command(key);
        if (action && action->isCheckable()) {
            text += QStringLiteral("%1=%2\n").arg(key).arg(action->isChecked() ? 1 : 0);
        }
    }
    text += QStringLiteral("[%1]\n").arg(QLatin1String(kRecentSection));
    int number = 1;
    for (const QString& file : m_recentFiles) {
        text += QStringLiteral("File%1=%2\n").arg(number++).arg(file);
    }
    const QByteArray utf8 = text.toUtf8();
    std::error_code ec;
    return tav::files::atomicWrite(QFile::encodeName(path).toStdString(),
                                   std::string_view(utf8.constData(), utf8.size()), ec);
}

// Calls nest: after two calls with false, the first true lowers the count from 2 to 1 and drawing
// stays off; the second brings it to 0 and turns it on.
void DockingControl::setRedraw(bool on) {
    m_redrawOff += on ? -1 : 1;
    // A surplus call with true must not leave a negative count, or the next false would fail to
    // stop the drawing.
    if (m_redrawOff < 0) {
        m_redrawOff = 0;
    }
    m_window.setUpdatesEnabled(m_redrawOff == 0);
}

void DockingControl::setThemeColors(bool on) {
    m_themeColors = on;
    applyStyles();
}

void DockingControl::setToolbarStyle(int style) {
    // The style is an index into the five colours of applyStyles, so only 0 to 4 may be stored;
    // the dock style has the same limits.
    if (style < 0 || style > 4) {
        return;
    }
    m_toolbarStyle = style;
    applyStyles();
}

void DockingControl::setDockWindowStyle(int style) {
    if (style < 0 || style > 4) {
        return;
    }
    m_dockWindowStyle = style;
    applyStyles();
}

void DockingControl::applyStyles() {
    // Bar and dock title colours per style number; with theme colours off every bar keeps the
    // desktop's colours. Palettes, not a style sheet: a sheet on the main window would restyle
    // every widget inside the documents too.
    static const QColor barColours[5] = {QColor(0xec, 0xe9, 0xd8), QColor(0xdb, 0xe5, 0xf1),
                                         QColor(0xe9, 0xec, 0xf2), QColor(0xf0, 0xf0, 0xf0),
                                         QColor(0xd6, 0xdb, 0xe9)};
    static const QColor dockColours[5] = {QColor(0xd4, 0xd0, 0xc8), QColor(0xc5, 0xd3, 0xe8),
                                          QColor(0xdd, 0xe2, 0xea), QColor(0xe6, 0xe6, 0xe6),
                                          QColor(0xb9, 0xc4, 0xdd)};
    auto paint = [this](QWidget* widget, const QColor& colour) {
        if (!widget) {
            return;
        }
        // Starts from the window's palette each time and not from the widget's own, so turning the
        // theme colours off brings the plain colours back.
        QPalette palette = m_window.palette();
        if (m_themeColors) {
            palette.setColor(QPalette::Window, colour);
            palette.setColor(QPalette::Button, colour);
        }
        // A child widget fills its background with the palette colour only when this is set.
        widget->setAutoFillBackground(m_themeColors);
        widget->setPalette(palette);
    };
    paint(m_window.menuBar(), barColours[m_toolbarStyle]);
    for (const auto& toolbar : m_toolbars) {
        paint(toolbar, barColours[m_toolbarStyle]);
    }
    for (const auto& dock : m_docks) {
        paint(dock, dockColours[m_dockWindowStyle]);
        // Must follow the painting of the frame, whose palette would otherwise pass its colours on
        // to the form inside.
        if (dock && dock->widget()) {
            // The dock's form keeps the desktop's colours; only the frame and title change.
            QPalette own = dock->widget()->palette();
            own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
            own.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button));
            dock->widget()->setPalette(own);
        }
    }
}

} // namespace tav::editor
