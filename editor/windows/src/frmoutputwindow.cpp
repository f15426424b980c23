/*
 * Builds a tool window with three tabs: a grid of the four layers' key definitions, a read-only
 * text listing and a free text box. The controls lie over empty tab pages, so a tab change runs
 * through SelectTab to showTab, which decides what is visible. Sizes are computed in twips and
 * turned into pixels only when a control is placed, with tighter margins when the window is
 * docked. DebugOutput and SetListingText fill the listing, and the right-click menu searches it
 * onward from the caret, so each of them leaves the caret where the next search will start. The
 * grid's cells must exist before ShowKeyDefinition can write to them; the constructor sees to
 * that.
 */
#include "editorwindows/frmoutputwindow.h"

#include "editorwindows/sharedroutines.h"

#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <platform/dialogs.h>
#include <platform/menus.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tav::editor {

namespace {

// Numbers of language texts: they are either passed to LoadLanguageStringX or written after "@"
// for TranslateAllTexts to pick up.
constexpr std::int32_t TextWindowCaption = 5850;
constexpr std::int32_t TextTitle = 6001;
// These three are the texts searched for in the listing, not the captions of the menu entries that
// start the search.
constexpr std::int32_t TextNextLinkConnector = 5538;
constexpr std::int32_t TextNextDevice = 5601;
constexpr std::int32_t TextNextLayer = 5604;
constexpr std::int32_t TextSearchFromStart = 10908;
constexpr std::int32_t TextNotFound = 10909;

// Design size of the window and the grid's column widths, in twips.
constexpr int DesignWidth = 12420;
constexpr int DesignHeight = 4230;
constexpr int ColumnWidths[4] = {1000, 4000, 4000, 4000};
constexpr int GridMaxHeight = 1280;
// Equals the sum of ColumnWidths (1000 + 3 * 4000), so a changed column width needs this changed
// with it.
constexpr int GridMaxWidth = 13000;

double tppX() {
    return tav::element::TwipsPerPixelX();
}
double tppY() {
    return tav::element::TwipsPerPixelY();
}
// Rounds to the nearest pixel. At 15 twips a pixel, 1000 gives 67 and 4000 gives 267, so widths
// rounded one by one can add up to more than their rounded sum; LayoutControls allows for this.
int pxX(double twips) {
    return static_cast<int>(std::nearbyint(twips / tppX()));
}
int pxY(double twips) {
    return static_cast<int>(std::nearbyint(twips / tppY()));
}

// The style hint steers Qt to a similar font where the named family is not installed.
QFont designFont(const char* family, QFont::StyleHint hint) {
    QFont font{QLatin1String(family)};
    font.setStyleHint(hint);
    font.setPointSizeF(8.25);
    return font;
}

// The tab pictures: the grid, a page of lines and a page with a pen.
QIcon tabPicture(int tab) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 11);
    if (tab == 0) {
        for (int y = 5; y < 13; y += 3) {
            p.drawLine(1, y, 14, y);
        }
        p.drawLine(5, 2, 5, 13);
    } else {
        p.setPen(QColor(40, 90, 170));
        for (int y = 5; y < 12; y += 2) {
            // The lines stop at 8 on the third picture to leave room for the pen stroke drawn
            // below.
            p.drawLine(3, y, tab == 1 ? 12 : 8, y);
        }
        if (tab == 2) {
            p.setPen(QPen(QColor(180, 120, 20), 2));
            p.drawLine(9, 12, 14, 5);
        }
    }
    return QIcon(picture);
}

} // namespace

// The tab control is the parent of the other three controls, and members are initialised in the
// order the class declares them, so it has to be declared before them.
frmOutputWindow::frmOutputWindow(QWidget* parent)
    : QWidget(parent), m_sstOutputWindow(new QTabWidget(this)),
      m_MSFlexGrid1(new QTableWidget(5, 4, m_sstOutputWindow)),
      m_txtDebugWindow(new QPlainTextEdit(m_sstOutputWindow)),
      m_txtTestWindow(new QPlainTextEdit(m_sstOutputWindow)) {
    setObjectName(QStringLiteral("frmOutputWindow"));
    setWindowTitle(QStringLiteral("@%1").arg(TextWindowCaption));
    setFont(designFont("Tahoma", QFont::SansSerif));
    resize(pxX(DesignWidth), pxY(DesignHeight));

    // The three controls lie on the tab control and are shown by the tab chosen; the tab
    // pages themselves stay empty.
    m_sstOutputWindow->setObjectName(QStringLiteral("sstOutputWindow"));
    m_sstOutputWindow->setTabPosition(QTabWidget::South);
    m_sstOutputWindow->setToolTip(QStringLiteral("@7018"));
    const int captions[3] = {5301, 5304, 5305};
    for (int tab = 0; tab < 3; ++tab) {
        // addTab takes ownership of the empty page. The first tab added becomes current and emits
        // currentChanged, which is not connected yet, so nothing reacts while the controls are
        // still being set up.
        m_sstOutputWindow->addTab(new QWidget, tabPicture(tab),
                                  QStringLiteral("@%1").arg(captions[tab]));
    }

    m_MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_MSFlexGrid1->horizontalHeader()->hide();
    m_MSFlexGrid1->verticalHeader()->hide();
    m_MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    m_MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    for (int column = 0; column < 4; ++column) {
        m_MSFlexGrid1->setColumnWidth(column, pxX(ColumnWidths[column]));
    }
    // The grid's greatest size holds exactly its five rows and four columns, as on the original;
    // rows are fitted to it (as long as the font allows) and the grid draws no frame of its own, so
    // at that size all four layers show without scroll bars.
    m_MSFlexGrid1->setFrameShape(QFrame::NoFrame);
    const int textHeight = m_MSFlexGrid1->fontMetrics().height() + 2;
    m_MSFlexGrid1->verticalHeader()->setMinimumSectionSize(textHeight);
    // At 15 twips a pixel the greatest height is 85 pixels, or 17 for each of the five rows. A
    // font that needs 20 wins over that; the rows then take 100 pixels and the grid has to scroll.
    m_MSFlexGrid1->verticalHeader()->setDefaultSectionSize(
        std::max(textHeight, pxY(GridMaxHeight) / m_MSFlexGrid1->rowCount()));

    m_txtDebugWindow->setObjectName(QStringLiteral("txtDebugWindow"));
    m_txtDebugWindow->setReadOnly(true);
    m_txtDebugWindow->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtDebugWindow->setFont(designFont("Courier New", QFont::TypeWriter));
    // Read-only, but the caret stays visible: the search places it.
    m_txtDebugWindow->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    m_txtDebugWindow->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse presses in a scrolling text box arrive at its viewport, so the filter has to sit there
    // and not on the box itself.
    m_txtDebugWindow->viewport()->installEventFilter(this);

    m_txtTestWindow->setObjectName(QStringLiteral("txtTestWindow"));
    m_txtTestWindow->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtTestWindow->setFont(designFont("Arial", QFont::SansSerif));

    // The menu is no child of the window, so its captions are looked up here.
    const tav::model::clsLanguage language;
    m_MNU_CONTEXT.setObjectName(QStringLiteral("MNU_CONTEXT"));
    struct Item {
        QAction* frmOutputWindow::*action;
        const char* name;
        std::int32_t caption;
        std::int32_t searched;
    };
    // Each entry names the member that keeps its action, the action's object name, its caption and
    // the text it searches for.
    for (const Item& item :
         {Item{&frmOutputWindow::m_MNU_CONTEXT_GOTONEXTLINKCONNECTOR,
               "MNU_CONTEXT_GOTONEXTLINKCONNECTOR", 10905, TextNextLinkConnector},
          Item{&frmOutputWindow::m_MNU_CONTEXT_GOTONEXTDEVICE, "MNU_CONTEXT_GOTONEXTDEVICE", 10906,
               TextNextDevice},
          Item{&frmOutputWindow::m_MNU_GOTO_NEXTLAYER, "MNU_GOTO_NEXTLAYER", 10907,
               TextNextLayer}}) {
        QAction* action = m_MNU_CONTEXT.addAction(language.LoadLanguageStringX(item.caption));
        action->setObjectName(QLatin1String(item.name));
        this->*item.action = action;
        // The number is captured by value because the list of items is gone by the time the action
        // is triggered. The text is looked up at each click, whereas the caption was fixed when
        // the menu was built.
        connect(action, &QAction::triggered, this, [this, searched = item.searched] {
            FindNextInOutput(tav::model::clsLanguage().LoadLanguageStringX(searched));
        });
    }

    connect(m_sstOutputWindow, &QTabWidget::currentChanged, this, &frmOutputWindow::SelectTab);

    // Loading: each step stands alone.
    try {
        // Needs the "@" captions and tool tip set above to be in place already.
        language.TranslateAllTexts(this, QStringLiteral("@"));
    } catch (const std::exception&) {
    }
    try {
        LayoutControls();
    } catch (const std::exception&) {
    }
    try {
        fillFixedCells();
    } catch (const std::exception&) {
    }
    // While loading, the window's events wait: it is being put together inside the main
    // window's load.
    m_sstOutputWindow->setCurrentIndex(0);
    // Tab 0 has been current since it was added, so setting it again emits no signal and the
    // controls must be shown directly. Going through SelectTab would also process events in the
    // middle of loading.
    showTab(0);
}

frmOutputWindow::~frmOutputWindow() = default;

// Creates an item for every cell: headings in row 0, layer numbers 1 to 4 in column 0 and empty
// cells elsewhere. ShowKeyDefinition only changes the text of existing items and fails where one
// is missing. The table takes ownership of each item.
void frmOutputWindow::fillFixedCells() {
    const tav::model::clsLanguage language;
    const std::int32_t headings[4] = {2002, 2003, 2004, 2000};
    const QColor fixed = palette().color(QPalette::Button);
    auto fixedItem = [&](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(fixed);
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    for (int column = 0; column < 4; ++column) {
        m_MSFlexGrid1->setItem(0, column,
                               fixedItem(language.LoadLanguageStringX(headings[column])));
    }
    for (int row = 1; row <= 4; ++row) {
        m_MSFlexGrid1->setItem(row, 0, fixedItem(QString::number(row)));
        for (int column = 1; column < 4; ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(column == 3 ? Qt::AlignCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
            m_MSFlexGrid1->setItem(row, column, item);
        }
    }
}

// LayoutControls treats 0 as docked. A window whose parent is no dock widget also gives 0 and so
// fills its whole area; a dock outside a frmMain can only tell floating (1) from not floating (0).
int frmOutputWindow::DockState() const {
    const auto* dock = qobject_cast<const QDockWidget*>(parentWidget());
    if (!dock) {
        return 0;
    }
    auto* main = qobject_cast<frmMain*>(dock->parentWidget());
    if (!main) {
        return dock->isFloating() ? 1 : 0;
    }
    return main->docking().dockWindowState(dock);
}

// Places the tab control in the window, then the text boxes and grid in the tab control's own
// coordinates. For a window 3000 twips high that is not docked, the tabs get 2800; with a tab bar
// of 300, the text boxes get 2380 and the grid, left with 2300, is held to 1280. Sizes are kept
// from going below zero, so a very small window gives empty controls.
void frmOutputWindow::LayoutControls() {
    const double width = this->width() * tppX();
    const double height = this->height() * tppY();
    const bool docked = DockState() == 0;
    // Tabs.
    const double tabLeft = docked ? 0 : 100;
    const double tabWidth = std::max(0.0, docked ? width : width - 200);
    const double tabHeight = std::max(0.0, docked ? height : height - 200);
    m_sstOutputWindow->setGeometry(pxX(tabLeft), pxY(tabLeft), pxX(tabWidth), pxY(tabHeight));
    const double header = m_sstOutputWindow->tabBar()->sizeHint().height() * tppY();
    // Text boxes.
    const double border =
        style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_txtDebugWindow) * tppX();
    const double textLeft = docked ? 0 : 50;
    const double textWidth = std::max(0.0, tabWidth - 2 * border - (docked ? 0 : 100));
    const double textHeight = std::max(0.0, tabHeight - header - (docked ? 20 : 120));
    for (QPlainTextEdit* text : {m_txtDebugWindow, m_txtTestWindow}) {
        text->setGeometry(pxX(textLeft), pxY(textLeft), pxX(textWidth), pxY(textHeight));
    }
    // Grid.
    const double gridHeight = std::clamp(tabHeight - header - 200, 0.0, double(GridMaxHeight));
    const double gridWidth = std::clamp(tabWidth - 200, 0.0, double(GridMaxWidth));
    // At its greatest width the grid is as wide as its columns, each rounded to whole pixels.
    int gridPixels = pxX(gridWidth);
    // At 15 twips a pixel, 13000 rounds to 867 while the columns take 67 + 3 * 267 = 868. Without
    // the sum the grid would be a pixel too narrow and show a horizontal scroll bar.
    if (gridWidth >= GridMaxWidth) {
        gridPixels = 0;
        for (int column = 0; column < m_MSFlexGrid1->columnCount(); ++column) {
            gridPixels += m_MSFlexGrid1->columnWidth(column);
        }
    }
    m_MSFlexGrid1->setGeometry(pxX(100), pxY(100), gridPixels, pxY(gridHeight));
}

void frmOutputWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An exception must not leave an event handler and pass through Qt's event loop.
    try {
        LayoutControls();
    } catch (const std::exception&) {
    }
}

// Serves both callers and the tab control's own signal. SelectTab(1) on tab 0 changes the index,
// the signal calls this again with 1, and that second call finds the index equal and shows the
// control.
void frmOutputWindow::SelectTab(int tab) {
    if (m_sstOutputWindow->currentIndex() != tab) {
        m_sstOutputWindow->setCurrentIndex(tab); // shows it through currentChanged
        return;
    }
    showTab(tab);
    // Lets the new tab be painted before the caller goes on; other pending events are handled here
    // too.
    QApplication::processEvents();
}

void frmOutputWindow::showTab(int tab) {
    m_MSFlexGrid1->setVisible(tab == 0);
    m_txtDebugWindow->setVisible(tab == 1);
    m_txtTestWindow->setVisible(tab == 2);
    for (QWidget* control :
         {static_cast<QWidget*>(m_MSFlexGrid1), static_cast<QWidget*>(m_txtDebugWindow),
          static_cast<QWidget*>(m_txtTestWindow)}) {
        // The controls share their parent with the tab control's page area, so they are raised to
        // lie above it; hidden ones stay hidden.
        control->raise();
    }
}

void frmOutputWindow::DebugOutput(const QString& line) {
    try {
        // Appending at the end keeps the cost of a line independent of the text before it.
        QTextCursor cursor(m_txtDebugWindow->document());
        cursor.movePosition(QTextCursor::End);
        QString text = line;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The line break goes in front, so the new text ends the document instead of being
        // followed by an empty line.
        cursor.insertText(QLatin1Char('\n') + text);
        // The last character selected: the box shows the end.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        m_txtDebugWindow->setTextCursor(cursor);
        m_txtDebugWindow->ensureCursorVisible();
        // Keeps the window painting during long output. Events handled here may run other code
        // before this call returns.
        QApplication::processEvents();
    } catch (const std::exception&) {
    }
}

// Writes layer 0 to grid row 1 and so on, with press, release and LED description in columns 1 to
// 3. Returns 0 on success and 1 when a cell is missing or an exception occurs; cells written
// before the failure keep their new text.
std::int32_t frmOutputWindow::ShowKeyDefinition(const QString (&press)[4],
                                                const QString (&release)[4],
                                                const std::int32_t (&ledTypes)[4]) {
    try {
        for (int layer = 0; layer < 4; ++layer) {
            const QString texts[3] = {press[layer], release[layer],
                                      LedType2DescrStr(ledTypes[layer])};
            for (int column = 1; column <= 3; ++column) {
                QTableWidgetItem* item = m_MSFlexGrid1->item(layer + 1, column);
                if (!item) {
                    return 1;
                }
                item->setText(texts[column - 1]);
            }
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// Searches forward from the caret and, when nothing follows, offers to start again from the top.
// An empty text does nothing.
void frmOutputWindow::FindNextInOutput(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QTextDocument* document = m_txtDebugWindow->document();
    const int caret = m_txtDebugWindow->textCursor().selectionStart();
    // The search starts one past the selection's start, so the match found last time is not found
    // again: after a hit at 40, the next search begins at 41.
    const QTextCursor found = document->find(text, caret + 1);
    const tav::model::clsLanguage language;
    if (!found.isNull()) {
        m_txtDebugWindow->setFocus();
        QTextCursor place(document);
        // The anchor stays at the start of the match, so selectionStart gives the match's position
        // to the next search, whether or not the rest of the line is selected.
        place.setPosition(found.selectionStart());
        // To the end of the match's line, when a line end follows it.
        if (found.block().next().isValid()) {
            place.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        m_txtDebugWindow->setTextCursor(place);
        m_txtDebugWindow->ensureCursorVisible();
        return;
    }
    if (caret != 0) {
        const auto answer = tav::dialogs::question(
            this, language.LoadLanguageStringX(TextTitle),
            language.LoadLanguageStringX(TextSearchFromStart), tav::dialogs::Buttons::YesNo);
        if (answer == tav::dialogs::Button::Yes) {
            QTextCursor start(document);
            m_txtDebugWindow->setTextCursor(start);
            // The caret is now at 0, so this second call ends in a hit or in the message below and
            // cannot ask again. Any answer but Yes leaves the caret where it was.
            FindNextInOutput(text);
        }
        return;
    }
    tav::dialogs::information(this, language.LoadLanguageStringX(TextTitle),
                              language.LoadLanguageStringX(TextNotFound));
}

bool frmOutputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtDebugWindow->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            showContextMenu(mouse->globalPosition().toPoint());
            // Consuming the press keeps the text box from acting on it, so the caret from which
            // the menu's search starts is not moved by the click.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmOutputWindow::showContextMenu(const QPoint& globalPos) {
    tav::menus::popup(m_MNU_CONTEXT, globalPos);
}

void frmOutputWindow::SelectListingTab() {
    SelectTab(1);
}

// Replaces the whole listing and puts the caret at its end, so that DebugOutput's lines follow on
// and a search first offers to start from the top.
void frmOutputWindow::SetListingText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_txtDebugWindow->setPlainText(plain);
    QTextCursor end(m_txtDebugWindow->document());
    end.movePosition(QTextCursor::End);
    m_txtDebugWindow->setTextCursor(end);
    m_txtDebugWindow->ensureCursorVisible();
}

} // namespace tav::editor
