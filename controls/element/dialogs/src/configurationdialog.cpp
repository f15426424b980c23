/*
 * Runs the modal dialog that edits one element: press and release code sequences for four layers,
 * an LED function per layer and a note. ShowConfigurationDialog puts the element into
 * EditingState(), the constructor registers the dialog there too, and load() then fills the tabs.
 * A code sequence lives twice, as text in a grid cell and as codes in the element's buffer, so the
 * commands change both. OK applies the texts, Cancel puts the saved definition back, and both end
 * in done(), which stops key capture, stores the geometry and unregisters the dialog.
 */
#include "dialogs/configurationdialog.h"

#include "dialogs/asciicharactertable.h"
#include "dialogs/nonstandardscancodes.h"
#include "dialogs/restrictedcombobox.h"
#include "dialogs/specialipckey.h"
#include "dialogs/specialwindowskey.h"
#include "uiservices.h"

#include "element/codetables.h"
#include "element/ctltavbaseelement.h"
#include "element/directinput.h"
#include "element/helpscale.h"
#include "element/scancodebuffers.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tav::element {

namespace {

// Text numbers of the dialog.
constexpr int TextOK = 153;
constexpr int TextCancel = 154;
constexpr int TextHelp = 155;
constexpr int TextCopy = 159;
constexpr int TextPaste = 160;
constexpr int TextButtonTitle = 2001;
constexpr int TextHeaderLayer = 2002;
constexpr int TextHeaderPress = 2003;
constexpr int TextHeaderRelease = 2004;
constexpr int TextCaptionKey = 2005;
constexpr int TextCaptionLed = 2006;
constexpr int TextTabCodes = 2007;
constexpr int TextCodeTypeFrame = 2008;
constexpr int TextTabLed = 2014;
constexpr int TextStatusUnicode = 2017;
constexpr int TextStatusAnsi = 2018;
constexpr int TextLedTitle = 2101;
constexpr int TextTabNote = 2107;
constexpr int TextNoteLabel = 2108;
constexpr int TextNoteCounter = 2109;
constexpr int TextPopupAscii = 2400;
constexpr int TextPopupWindowsKey = 2401;
constexpr int TextPopupSpecialKey = 2402;
constexpr int TextCodeTypeMakeBreak = 2700;
constexpr int TextCodeTypeMake = 2701;
constexpr int TextCodeTypeBreak = 2702;
constexpr int TextCaptureOnFailed = 5822;
constexpr int TextCaptureOffFailed = 5823;
constexpr int TextCaptureTitle = 6001;
constexpr int TextPopupNonStandard = 10814;
constexpr int TextGridToolTip = 10956;

constexpr std::int32_t White = 0x00FFFFFF;

// Builds a placeholder from a text number, so at(153) gives "@153". The controls are created with
// these, and load() later runs ui::Translate over the whole dialog.
QString at(int id) {
    return QStringLiteral("@") + QString::number(id);
}

// Red sits in the lowest byte and blue in the third, the reverse of the usual RGB order:
// 0x00FF8000 gives red 0, green 128, blue 255. The top byte is dropped, and the unsigned cast
// keeps the shifts well defined for a negative number.
QColor fromBgr(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A stored number of twips: decimal text, with "." or "," as the decimal sign. nullopt when it
// is not a finite number.
std::optional<double> parseTwips(const QString& text) {
    // With the comma turned into a point, "1,5" reads as 1.5 on a system of any locale. A text
    // with both signs, such as "1.234,5", becomes "1.234.5" and is refused.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The conversion accepts words such as "inf" and "nan" as numbers, so a successful parse alone
    // does not make the value usable as a coordinate.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A registry that cannot be read is treated like a malformed number. Callers see nullopt in both
// cases and fall back to the centred position or the default column width.
std::optional<double> storedPosition(model::enumZukPosition which) {
    try {
        return parseTwips(model::clsRegistry().ZukWinPositions(which));
    } catch (const model::RegistryError&) {
        return std::nullopt;
    }
}

// The special LEDs a target system may drive, in the order they are offered, by device
// interface mode.
struct LedQuery {
    enumLedType function;
    // A plain function pointer is enough because the lambdas in the two tables capture nothing.
    // FillLedLists offers the function when the answer is exactly 1.
    std::int32_t (*support)(const model::clsTargetSystem&, const QString&);
};

// Used when the element reports HPXEnabled(). Hard disk and power appear in the plain table as
// well, while the user and temperature LEDs are found there alone.
const std::array<LedQuery, 12>& hpxLedQueries() {
    static const std::array<LedQuery, 12> queries = {{
        {HarddiskLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.HDDLEDSupport(s); }},
        {PowerLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.PowerLEDSupport(s); }},
        {CapsLockLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.CapsLockLEDSupport(s); }},
        {NumLockLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.NumLockLEDSupport(s); }},
        {Layer1Led,
         [](const model::clsTargetSystem& t, const QString& s) { return t.Layer1LEDSupport(s); }},
        {Layer2Led,
         [](const model::clsTargetSystem& t, const QString& s) { return t.Layer2LEDSupport(s); }},
        {Layer3Led,
         [](const model::clsTargetSystem& t, const QString& s) { return t.Layer3LEDSupport(s); }},
        {Layer4Led,
         [](const model::clsTargetSystem& t, const QString& s) { return t.Layer4LEDSupport(s); }},
        {PanelLockedLed, [](const model::clsTargetSystem& t,
                            const QString& s) { return t.PanelLockLEDSupport(s); }},
        {ScrollLockLed, [](const model::clsTargetSystem& t,
                           const QString& s) { return t.ScrollLockLEDSupport(s); }},
        {AlarmLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.AlarmLEDSupport(s); }},
        {RunLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.RunLEDSupport(s); }},
    }};
    return queries;
}

const std::array<LedQuery, 4>& plainLedQueries() {
    static const std::array<LedQuery, 4> queries = {{
        {UserLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.UserLEDSupport(s); }},
        {TemperatureLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.TEMPLEDSupport(s); }},
        {HarddiskLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.HDDLEDSupport(s); }},
        {PowerLed,
         [](const model::clsTargetSystem& t, const QString& s) { return t.PowerLEDSupport(s); }},
    }};
    return queries;
}

// The length of a note as stored: a line break is CR LF.
int storedLengthOf(const QString& plain) {
    // Expects breaks as a single '\n' and counts each one twice: "ab\ncd" has 5 characters and a
    // stored length of 6. A CR LF pair left in the text would be counted as 3, so longer texts are
    // normalised first.
    return static_cast<int>(plain.size() + plain.count(u'\n'));
}

} // namespace

// --- ScanCodeGrid ------------------------------------------------------------------------------

ScanCodeGrid::ScanCodeGrid(QWidget* parent)
    : QTableWidget(Rows - 1, Columns - 1, parent), m_cornerColour(0, 0, 0) {
    // Callers address the grid from 0 with row 0 and column 0 as fixed cells. Those fixed cells
    // are Qt's own headers, which is why the table itself is created with one row and one column
    // fewer than Rows and Columns.
    setObjectName(QStringLiteral("msgScanCodes"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell is shown by its frame (and, during key capture, by its colour).
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab then leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    const int rowHeight = fontMetrics().height() + 4;
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setHighlightSections(false);
    rows->setSectionsClickable(false);
    QHeaderView* columns = horizontalHeader();
    // Lets a column be dragged down to one pixel, the same lower limit that SetColumnWidth
    // applies.
    columns->setMinimumSectionSize(1);
    columns->setDefaultAlignment(Qt::AlignCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    // A stretched last column would report a width that nobody chose, and SaveDialogPosition would
    // then store it.
    columns->setStretchLastSection(false);
    // Every header and data cell gets its item here, so Cell() can hand out items without creating
    // them later. The table takes ownership of the items.
    for (int r = 0; r < Rows - 1; ++r) {
        auto* header = new QTableWidgetItem;
        header->setTextAlignment(Qt::AlignCenter);
        header->setForeground(QColor(0, 0, 0));
        setVerticalHeaderItem(r, header);
        for (int c = 0; c < Columns - 1; ++c) {
            auto* item = new QTableWidgetItem;
            // Enabled but neither selectable nor editable: a cell can still become the current
            // one, which is all the commands need.
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(QColor(255, 255, 255));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    for (int c = 0; c < Columns - 1; ++c) {
        auto* header = new QTableWidgetItem;
        header->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, header);
    }
    SetColumnWidth(0, m_layerWidth);
    // The corner of the two headers carries the Layer title.
    if (QWidget* corner = cornerButton())
        corner->installEventFilter(this);
}

// Qt has no accessor for the corner of a table view, so it is looked up as a direct child that is
// a button. A second button placed directly on the grid could be found in its stead. The result
// may be null, and callers test it before use.
QWidget* ScanCodeGrid::cornerButton() const {
    return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Paints the corner in place of Qt, since it belongs to neither header and has no item that could
// hold a text or a colour. Other events of the corner take the normal path.
bool ScanCodeGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == cornerButton()) {
        auto* corner = static_cast<QWidget*>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = m_cornerText;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        // Styles draw header text in the ButtonText role, so this is where a colour set through
        // SetCellForeColor(0, 0, ...) takes effect.
        option.palette.setColor(QPalette::ButtonText, m_cornerColour);
        QStylePainter painter(corner);
        painter.drawControl(QStyle::CE_Header, option);
        // Returning true keeps the button from painting itself over the title just drawn.
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

// Gives 0 when there is no current cell, because Qt reports -1 then. Code that needs a data cell
// must therefore expect 0 here and in Column().
int ScanCodeGrid::Row() const {
    return currentRow() + 1;
}

int ScanCodeGrid::Column() const {
    return currentColumn() + 1;
}

// Fixed cells and positions outside the grid are ignored without a report, and the current cell
// stays as it was.
void ScanCodeGrid::SetCurrentCell(int row, int column) {
    if (row >= 1 && row < Rows && column >= 1 && column < Columns)
        setCurrentCell(row - 1, column - 1);
}

// Translates the dialog's addressing to Qt's: Cell(2, 1) is the table item (1, 0) and Cell(0, 2)
// is the horizontal header item 1. The corner and anything out of range give null, so the text and
// colour methods deal with the corner before they come here.
QTableWidgetItem* ScanCodeGrid::Cell(int row, int column) const {
    if (row < 0 || row >= Rows || column < 0 || column >= Columns || (row == 0 && column == 0))
        return nullptr;
    if (row == 0)
        return horizontalHeaderItem(column - 1);
    if (column == 0)
        return verticalHeaderItem(row - 1);
    return item(row - 1, column - 1);
}

QString ScanCodeGrid::CellText(int row, int column) const {
    if (row == 0 && column == 0)
        return m_cornerText;
    const QTableWidgetItem* cell = Cell(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void ScanCodeGrid::SetCellText(int row, int column, const QString& text) {
    if (row == 0 && column == 0) {
        m_cornerText = text;
        // The corner has no item whose change would trigger a repaint, so it has to be asked for
        // one.
        if (QWidget* corner = cornerButton())
            corner->update();
    } else if (QTableWidgetItem* cell = Cell(row, column)) {
        cell->setText(text);
    }
}

void ScanCodeGrid::SetCellForeColor(int row, int column, const QColor& colour) {
    if (row == 0 && column == 0) {
        m_cornerColour = colour;
        if (QWidget* corner = cornerButton())
            corner->update();
    } else if (QTableWidgetItem* cell = Cell(row, column)) {
        cell->setForeground(colour);
    }
}

void ScanCodeGrid::SetCellBackColor(int row, int column, const QColor& colour) {
    // The fixed cells keep the colour of headers.
    if (row >= 1 && column >= 1)
        if (QTableWidgetItem* cell = Cell(row, column))
            cell->setBackground(colour);
}

// The rectangle is in the coordinates of the grid widget, not of its viewport, so it must be
// mapped with the grid's own mapToGlobal. Scrolling is taken into account, which means that a cell
// scrolled out of view yields a place outside the visible area.
QRect ScanCodeGrid::CellRect(int row, int column) const {
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return {};
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    const int left =
        column == 0 ? rows->x() : columns->x() + columns->sectionViewportPosition(column - 1);
    const int width = column == 0 ? rows->width() : columns->sectionSize(column - 1);
    // With the row header starting at y 21 and rows 18 pixels high, row 3 is section 2 at viewport
    // position 36, so its top is 57.
    const int top = row == 0 ? columns->y() : rows->y() + rows->sectionViewportPosition(row - 1);
    const int height = row == 0 ? columns->height() : rows->sectionSize(row - 1);
    return {left, top, width, height};
}

int ScanCodeGrid::ColumnWidth(int column) const {
    if (column == 0)
        return m_layerWidth;
    return column > 0 && column < Columns ? columnWidth(column - 1) : 0;
}

// Widths below one pixel are raised to one. updateGeometry() is needed because sizeHint() adds up
// these widths and the layout would otherwise go on using the old sum.
void ScanCodeGrid::SetColumnWidth(int column, int pixels) {
    if (column == 0) {
        m_layerWidth = std::max(1, pixels);
        verticalHeader()->setFixedWidth(m_layerWidth);
        updateGeometry();
    } else if (column > 0 && column < Columns) {
        setColumnWidth(column - 1, std::max(1, pixels));
        updateGeometry();
    }
}

QSize ScanCodeGrid::sizeHint() const {
    int width = 2 * frameWidth() + m_layerWidth;
    for (int c = 0; c < Columns - 1; ++c)
        width += columnWidth(c);
    int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height();
    for (int r = 0; r < Rows - 1; ++r)
        height += rowHeight(r);
    // Never wider than the screen: the data cells then scroll beside the fixed ones, and the
    // scroll bar takes room of its own.
    if (const QScreen* area = screen()) {
        // On a screen 1920 pixels wide the limit is 1728. Past it the height grows by one scroll
        // bar, so that the bar does not cover the last row.
        const int widest = area->availableGeometry().width() * 9 / 10;
        if (width > widest) {
            width = widest;
            height += horizontalScrollBar()->sizeHint().height();
        }
    }
    return {width, height};
}

// Equal to the preferred size, so a layout cannot squeeze the grid. load() relies on this when it
// derives the dialog's fixed size from minimumSizeHint().
QSize ScanCodeGrid::minimumSizeHint() const {
    return sizeHint();
}

void ScanCodeGrid::keyPressEvent(QKeyEvent* event) {
    // The grid copies nothing to the system clipboard; the dialog has its own clipboard.
    if (event->matches(QKeySequence::Copy)) {
        // The base view would put the current cell's text on the system clipboard. The dialog's
        // event filter sees the key before this method and handles Ctrl+C there.
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// The base class is not called for the right button, so the current cell does not move to the
// clicked one. The pop-up menu acts on the cell that was current before the click.
void ScanCodeGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightButtonPressed(event->globalPosition().toPoint());
        return;
    }
    QTableWidget::mousePressEvent(event);
}

// --- NoteBox -----------------------------------------------------------------------------------

NoteBox::NoteBox(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("txtButtonNotes"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would insert a tab character and the keyboard could not leave the note.
    setTabChangesFocus(true);
}

QString NoteBox::storedText() const {
    // The raw text keeps what the plain text would change (a no-break space stays one, a line
    // separator stays one); a paragraph break is a line break of the stored note.
    const QString raw = document()->toRawText();
    // A note the user leaves as it was goes back exactly as it came, whatever it holds.
    if (raw == m_loadedRaw)
        return m_loaded;
    // The document separates paragraphs with U+2029. A typed "a", Enter, "b" is therefore three
    // raw characters and goes out as "a\r\nb", which counts as 4.
    QString stored = raw;
    stored.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return stored;
}

// Remembers the text as given together with the raw form the document makes of it. While the raw
// form stays the same, storedText() returns the original, so a lone '\n' in a stored note survives
// until the user edits something.
void NoteBox::setStoredText(const QString& text) {
    m_loaded = text;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
    // Must be read back after setPlainText(), since the comparison in storedText() is with what
    // the document holds and not with what was passed in.
    m_loadedRaw = document()->toRawText();
}

// Measured on the stored form, where a line break typed by the user takes two characters, so it
// can exceed the number of characters in the box.
int NoteBox::storedLength() const {
    return static_cast<int>(storedText().size());
}

// The stored length of the selection is given back, since an insertion replaces it. A note 3 short
// of MaxLength with 5 characters selected has room for 8. The result is negative when a loaded
// note was already longer than MaxLength.
int NoteBox::roomFor(int replaced) const {
    return MaxLength - (storedLength() - replaced);
}

void NoteBox::keyPressEvent(QKeyEvent* event) {
    QString typed = event->text();
    // The event text of Enter is a carriage return, which storedLengthOf would count as one
    // character. As '\n' it gets its real cost of two.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    // Backspace, Delete and the arrow keys have no printable text, and shortcuts carry a modifier.
    // They skip the length test, so a full note can still be shortened and navigated.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == u"\n") &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (inserts) {
        // A selection reports its line breaks as U+2029, which storedLengthOf does not know. They
        // are turned into '\n' before counting.
        const int replaced = storedLengthOf(textCursor().selectedText().replace(u'\u2029', u'\n'));
        if (storedLengthOf(typed) > roomFor(replaced)) {
            // Accepting the event swallows the key, so it neither reaches the text nor travels on
            // to the dialog. With one character of room left a letter still fits, but Enter is
            // dropped.
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted and dropped text comes through here. Unlike a typed key it is not refused as a whole: the
// longest beginning that fits goes in.
void NoteBox::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText())
        return;
    const int replaced = storedLengthOf(textCursor().selectedText().replace(u'\u2029', u'\n'));
    int room = roomFor(replaced);
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString fitting;
    for (const QChar c : text) {
        // With room for 4, "ab\nc" costs 1, 1 and 2, which uses up the room, so "ab\n" is inserted
        // and the "c" is left out. A break is never split into half of its CR LF.
        const int cost = c == u'\n' ? 2 : 1;
        if (cost > room)
            break;
        fitting += c;
        room -= cost;
    }
    // Inserted as plain text in place of the selection, whose length was already credited in the
    // room above.
    textCursor().insertText(fitting);
}

// Composed text goes in whole or not at all, since it is committed as a unit. During composition
// the commit string is empty and costs nothing, so the preview is shown as long as the room is not
// negative.
void NoteBox::inputMethodEvent(QInputMethodEvent* event) {
    const int replaced = storedLengthOf(textCursor().selectedText().replace(u'\u2029', u'\n'));
    if (storedLengthOf(event->commitString()) > roomFor(replaced)) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// --- frmConfigurationDialog ------------------------------------------------------------------

frmConfigurationDialog::frmConfigurationDialog(QWidget* owner) : QDialog(owner) {
    // The LED lists start as "no function". For an element without an LED nothing overwrites this,
    // so ShownLedFunction() and AnyLEDDefined() answer correctly there too.
    m_shownLed.fill(LedNotEnabled);
    buildControls();
    // The buffer operations and the syntax check reach the grid through the editing state while
    // the dialog loads.
    EditingState().frmConfigurationDialog = this;
    // The handlers keep just the text. The message is shown further down, after the dialog has
    // left EditingState(), so nothing that runs during the message box can reach a half-loaded
    // dialog through it.
    QString failure;
    try {
        load();
        // Set as the last step, so an exception anywhere in load() leaves it false.
        // ShowConfigurationDialog asks for it before running the dialog.
        m_loaded = true;
    } catch (const std::exception& e) {
        failure = ui::FailureText(e);
    } catch (...) {
        failure = ui::UnknownFailureText();
    }
    if (!m_loaded) {
        // A failure inside the loading (the element's LED question, for one) ends it: the user
        // is told, and the dialog unloads without having written to the element.
        EditingState().frmConfigurationDialog = nullptr;
        ui::Message(this, QString(), failure);
        // Makes later calls of reject() and done() return at once, so no saved definition is
        // written back for a dialog that was never used.
        m_closing = true;
        try {
            SaveDialogPosition();
        } catch (...) {
            // Writing the values reports nothing.
        }
    }
}

frmConfigurationDialog::~frmConfigurationDialog() {
    // done() has normally cleared the registration already. The comparison keeps the destructor
    // from removing another dialog that has registered since.
    if (EditingState().frmConfigurationDialog == this)
        EditingState().frmConfigurationDialog = nullptr;
}

// Asked for again at each use and not kept in a member. It can be null, and the callers in this
// class test for that.
ctlTAVBaseElement* frmConfigurationDialog::element() const {
    return EditingState().gctlActualBaseElement.data();
}

// Creates controls, layouts and connections without reading the element or the registry; load()
// does that afterwards. Texts are still placeholders here. The event filters are installed at the
// end because they go on the children that exist at that moment.
void frmConfigurationDialog::buildControls() {
    setObjectName(QStringLiteral("frmConfigurationDialog"));
    setModal(true);
    // A small tool window with a close box only.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::SetHelpContext(this, HelpContext);

    sstScanCode = new QTabWidget(this);
    sstScanCode->setObjectName(QStringLiteral("sstScanCode"));

    // Tab 0: the codes.
    auto* codesPage = new QWidget;
    fraButton = new QGroupBox(codesPage);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    fraButton->setFlat(true);
    auto* buttonIcon = new QLabel(fraButton);
    buttonIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16));
    labButtonTitel = new QLabel(at(TextButtonTitle), fraButton);
    labButtonTitel->setObjectName(QStringLiteral("labButtonTitel"));
    msgScanCodes = new ScanCodeGrid(fraButton);
    fraCodeType = new QGroupBox(at(TextCodeTypeFrame), fraButton);
    fraCodeType->setObjectName(QStringLiteral("fraCodeType"));
    // The order fixes the meaning of the index that SelectedCodeType() returns: 0 is make and
    // break, 1 make alone, 2 break alone.
    const int codeTypeTexts[3] = {TextCodeTypeMakeBreak, TextCodeTypeMake, TextCodeTypeBreak};
    auto* codeTypeLayout = new QHBoxLayout(fraCodeType);
    codeTypeLayout->setContentsMargins(6, 0, 6, 0);
    codeTypeLayout->setSpacing(12);
    for (int i = 0; i < 3; ++i) {
        optCodeType[i] = new QRadioButton(at(codeTypeTexts[i]), fraCodeType);
        optCodeType[i]->setObjectName(QStringLiteral("optCodeType%1").arg(i));
        codeTypeLayout->addWidget(optCodeType[i]);
    }
    codeTypeLayout->addStretch(1);
    optCodeType[0]->setChecked(true);
    cmdFocusCatcher = new QPushButton(QStringLiteral("Focus"), fraButton);
    cmdFocusCatcher->setObjectName(QStringLiteral("cmdFocusCatcher"));
    cmdFocusCatcher->setAutoDefault(false);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(buttonIcon);
    titleRow->addWidget(labButtonTitel, 1);
    auto* buttonLayout = new QVBoxLayout(fraButton);
    buttonLayout->setContentsMargins(4, 2, 4, 2);
    buttonLayout->setSpacing(2);
    buttonLayout->addLayout(titleRow);
    buttonLayout->addWidget(msgScanCodes, 1);
    buttonLayout->addWidget(fraCodeType);
    auto* codesLayout = new QVBoxLayout(codesPage);
    codesLayout->setContentsMargins(2, 2, 2, 2);
    codesLayout->addWidget(fraButton);
    sstScanCode->addTab(codesPage, at(TextTabCodes));

    // Tab 1: the LED functions per layer.
    auto* ledPage = new QWidget;
    fraLed = new QGroupBox(ledPage);
    fraLed->setObjectName(QStringLiteral("fraLed"));
    fraLed->setFlat(true);
    auto* ledIcon = new QLabel(fraLed);
    ledIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16));
    labLedTitel = new QLabel(at(TextLedTitle), fraLed);
    labLedTitel->setObjectName(QStringLiteral("labLedTitel"));
    auto* ledGrid = new QGridLayout;
    ledGrid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QStringLiteral("Layer %1:").arg(i + 1), fraLed);
        cmbLEDTypes[i] = new RestrictedComboBox(fraLed);
        cmbLEDTypes[i]->setObjectName(QStringLiteral("cmbLEDTypes%1").arg(i));
        cmbLEDTypes[i]->setSorted(true);
        cmdDeleteLED[i] = new QPushButton(fraLed);
        cmdDeleteLED[i]->setObjectName(QStringLiteral("cmdDeleteLED%1").arg(i));
        cmdDeleteLED[i]->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        cmdDeleteLED[i]->setAutoDefault(false);
        ledGrid->addWidget(label, i, 0);
        ledGrid->addWidget(cmbLEDTypes[i], i, 1);
        ledGrid->addWidget(cmdDeleteLED[i], i, 2);
        // Clears what the list shows and leaves the element untouched, so Cancel has nothing extra
        // to undo. The index is captured by value because the loop variable is gone when the
        // button is clicked.
        connect(cmdDeleteLED[i], &QPushButton::clicked, this,
                [this, i] { ShowLedFunction(i, LedNotEnabled); });
    }
    ledGrid->setColumnStretch(1, 1);
    auto* ledTitleRow = new QHBoxLayout;
    ledTitleRow->addWidget(ledIcon);
    ledTitleRow->addWidget(labLedTitel, 1);
    auto* fraLedLayout = new QVBoxLayout(fraLed);
    fraLedLayout->setContentsMargins(4, 2, 4, 2);
    fraLedLayout->setSpacing(2);
    fraLedLayout->addLayout(ledTitleRow);
    fraLedLayout->addLayout(ledGrid);
    fraLedLayout->addStretch(1);
    auto* ledLayout = new QVBoxLayout(ledPage);
    ledLayout->setContentsMargins(2, 2, 2, 2);
    ledLayout->addWidget(fraLed);
    sstScanCode->addTab(ledPage, at(TextTabLed));

    // Tab 2: the note.
    auto* notePage = new QWidget;
    auto* noteIcon = new QLabel(notePage);
    noteIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16));
    Label1 = new QLabel(at(TextNoteLabel), notePage);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtButtonNotes = new NoteBox(notePage);
    StatusBar1 = new QStatusBar(notePage);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* noteTitleRow = new QHBoxLayout;
    noteTitleRow->addWidget(noteIcon);
    noteTitleRow->addWidget(Label1, 1);
    auto* noteLayout = new QVBoxLayout(notePage);
    noteLayout->setContentsMargins(4, 2, 4, 0);
    noteLayout->setSpacing(2);
    noteLayout->addLayout(noteTitleRow);
    noteLayout->addWidget(txtButtonNotes, 1);
    noteLayout->addWidget(StatusBar1);
    sstScanCode->addTab(notePage, at(TextTabNote));

    cmdOK = new QPushButton(at(TextOK), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(at(TextCancel), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(at(TextHelp), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    // Enter belongs to the grid (it switches key capture on), never to a default button.
    for (QPushButton* button : {cmdOK, cmdCancel, cmdHelp})
        button->setAutoDefault(false);
    stbStatusBar = new QStatusBar(this);
    stbStatusBar->setObjectName(QStringLiteral("stbStatusBar"));
    stbStatusBar->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(3);
    layout->addWidget(sstScanCode, 1);
    layout->addLayout(buttons);
    layout->addWidget(stbStatusBar);

    // The grid's pop-up menu.
    MNU_POPUP = new QMenu(this);
    MNU_POPUP->setObjectName(QStringLiteral("MNU_POPUP"));
    MNU_POPUP_ASCII = MNU_POPUP->addAction(at(TextPopupAscii));
    MNU_SPECIALKEY = MNU_POPUP->addAction(at(TextPopupSpecialKey));
    MNU_POPUP_WINDOWSKEY = MNU_POPUP->addAction(at(TextPopupWindowsKey));
    MNU_POPUP_NONSTANDARDCODE = MNU_POPUP->addAction(at(TextPopupNonStandard));
    MNU_DUMMY = MNU_POPUP->addSeparator();
    MNU_POPUP_COPY = MNU_POPUP->addAction(at(TextCopy));
    MNU_POPUP_PASTE = MNU_POPUP->addAction(at(TextPaste));
    connect(MNU_POPUP_ASCII, &QAction::triggered, this, [this] { InsertASCIICharacter(); });
    connect(MNU_SPECIALKEY, &QAction::triggered, this, [this] { ShowSpecialFunctionPicker(); });
    connect(MNU_POPUP_WINDOWSKEY, &QAction::triggered, this,
            [this] { ShowWindowsShortcutPicker(); });
    connect(MNU_POPUP_NONSTANDARDCODE, &QAction::triggered, this,
            [this] { ShowNonStandardCodePicker(); });
    connect(MNU_POPUP_COPY, &QAction::triggered, this, [this] { CopyScanCodes(); });
    connect(MNU_POPUP_PASTE, &QAction::triggered, this, [this] { PasteScanCodes(); });

    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfigurationDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    connect(txtButtonNotes, &QPlainTextEdit::textChanged, this, [this] { UpdateNoteCounter(); });
    // Capture ends before the menu opens, so its commands start with capture off and the highlight
    // removed.
    connect(msgScanCodes, &ScanCodeGrid::rightButtonPressed, this, [this](const QPoint& position) {
        StopDirectInput();
        ShowPopupMenu(position);
    });
    connect(msgScanCodes, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                // Qt reports -1 when the current cell disappears, and there is nothing to mark
                // then.
                if (row < 0 || column < 0)
                    return;
                // During capture the coloured mark has to follow the current cell. The click that
                // moved it also gave the focus to the grid, so the focus goes back to the button
                // that holds it while keys are captured.
                if (EditingState().gblnDirectInputActive) {
                    ResetGridHighlight();
                    highlightCurrentCell();
                    cmdFocusCatcher->setFocus();
                }
            });
    connect(sstScanCode, &QTabWidget::tabBarClicked, this, [this] { StopDirectInput(); });

    // The dialog sees every key first (it never consumes one) and the mouse on the grid and tabs.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Double clicks arrive at the viewport and not at the grid itself. findChildren() is recursive
    // and has already reached it, but a filter installed twice on the same object still runs once.
    msgScanCodes->viewport()->installEventFilter(this);
}

// The order of the steps matters: the position comes before the column widths, which are checked
// against the screen at that position, and the LED lists are filled before ShowLedTypes() looks
// for entries in them. Exceptions are left to the constructor, which reports them.
void frmConfigurationDialog::load() {
    ctlTAVBaseElement* ctl = element();

    // 1. The help file F1 opens.
    SetApplicationHelpFile(HelpFilePath().value_or(QString()));
    // 2. The platform's key name path.
    CheckOSPlatform();
    stbStatusBar->showMessage(
        ui::Text(EditingState().glngUnicodeKeyNames == 0 ? TextStatusAnsi : TextStatusUnicode));
    // 3.-5.
    RestoreDialogPosition();
    InitScanCodeGrid();
    PlaceFocusCatcher();
    // 6.
    FillLedLists();
    // 7. The clipboard of an earlier opening is gone.
    EditingState().gudtClipboard.Valid = false;
    // Stays disabled until CopyScanCodes() has filled the clipboard in this opening of the dialog.
    MNU_POPUP_PASTE->setEnabled(false);
    // 8.
    ui::Translate(this);
    // 9.
    msgScanCodes->setToolTip(ui::Text(TextGridToolTip));
    // This fires textChanged, but the counter text is still empty at this point, so
    // UpdateNoteCounter() returns without showing a bare number.
    if (ctl != nullptr)
        txtButtonNotes->setStoredText(ctl->ButtonNotes());
    // 10. What the element has decides the tabs.
    switch (ctl != nullptr ? ctl->ElementType() : 0) {
    // An element that is just an LED has no codes, so the code tab is hidden and its cells stay
    // empty.
    case Led:
        setWindowTitle(ui::Text(TextCaptionLed));
        sstScanCode->setTabVisible(0, false);
        ShowLedTypes();
        sstScanCode->setCurrentIndex(1);
        break;
    // Keys without an LED lose the LED tab. Their four lists keep the "no function" set in the
    // constructor.
    case Oval:
    case Rect:
        setWindowTitle(ui::Text(TextCaptionKey));
        sstScanCode->setTabVisible(1, false);
        ShowKeyStrings();
        sstScanCode->setCurrentIndex(0);
        break;
    // These have both codes and LEDs, so no tab is hidden and both loaders run.
    case OvalLed:
    case RectLed:
        setWindowTitle(ui::Text(TextCaptionKey));
        ShowKeyStrings();
        ShowLedTypes();
        sstScanCode->setCurrentIndex(0);
        break;
    default:
        break;
    }
    // 11. The fixed size (larger only where this platform's controls need more room).
    // The grid asks for the room its column widths need, so the stored widths decide.
    const QSize designed(ui::TwipsToPixels(WidthTwips), ui::TwipsToPixels(HeightTwips));
    // Not shown yet, the controls have not passed their new hints up: every cached size is
    // dropped, so the hints are gathered afresh.
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    // Layouts cache sizes of their own. Without dropping them, minimumSizeHint() could still
    // answer with the grid's width from before the stored columns were applied.
    for (QLayout* inner : findChildren<QLayout*>())
        inner->invalidate();
    // Takes the larger value in each direction: a design of 400 by 300 and a minimum of 460 by 280
    // give 460 by 300.
    setFixedSize(designed.expandedTo(minimumSizeHint()));
    // The dialog may have grown since RestoreDialogPosition() placed it, so it is pushed back
    // inside the screen once more. Null means the screen is looked up from the current position.
    keepOnScreen(nullptr);
    // 12.-13.
    m_escapeIsCancel = true;
    // From here on GridRow() and GridColumn() name a real code cell. Before this there is no
    // current cell and both would give 0.
    msgScanCodes->SetCurrentCell(1, 1);
    // 14.
    m_counterText = ui::Text(TextNoteCounter);
    // Has to follow the assignment of the counter text, as the method does nothing while that text
    // is empty.
    UpdateNoteCounter();
    // 15.
    CheckScanCodeSyntax();
    // With the focus in the grid, the keys of handleGridKey() work as soon as the dialog opens.
    if (sstScanCode->currentIndex() == 0)
        msgScanCodes->setFocus();
}

void frmConfigurationDialog::RestoreDialogPosition() {
    const QSize designed(ui::TwipsToPixels(WidthTwips), ui::TwipsToPixels(HeightTwips));
    // Comes first because centring uses this size and keepOnScreen() reads width() and height().
    resize(designed);
    const std::optional<double> top = storedPosition(model::ConfigDialogTop);
    const std::optional<double> left = storedPosition(model::ConfigDialogLeft);

    QScreen* screen = nullptr;
    QPoint position;
    // Both coordinates must be present. The bound rejects absurd values before they are turned
    // into integer pixels.
    if (top && left && std::abs(*top) < 1e9 && std::abs(*left) < 1e9) {
        position = QPoint(ui::TwipsToPixels(*left), ui::TwipsToPixels(*top));
        // Null when the stored point lies on no screen, for instance after a monitor was removed.
        // The place then counts as unusable and the dialog is centred.
        screen = QGuiApplication::screenAt(position);
    }
    if (screen == nullptr) {
        // No usable stored place: centred over the owner, else on the primary screen.
        const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        screen = owner != nullptr && owner->screen() != nullptr ? owner->screen()
                                                                : QGuiApplication::primaryScreen();
        // A hidden owner has no place worth centring over, so the free area of the screen is used
        // in its stead.
        const QRect around = owner != nullptr && owner->isVisible()
                                 ? owner->frameGeometry()
                                 : (screen != nullptr ? screen->availableGeometry() : QRect());
        // With a centre at (960, 540) and a size of 400 by 300 the corner lands at (760, 390).
        position = around.center() - QPoint(designed.width() / 2, designed.height() / 2);
    }
    move(position);
    keepOnScreen(screen);
}

// Shifts the dialog as little as needed to bring it inside the free area of a screen. If no screen
// can be found it stays where it is.
void frmConfigurationDialog::keepOnScreen(const QScreen* screen) {
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // right() is the last pixel inside the area, hence the + 1: on an area from 0 to 1919 a dialog
    // 400 wide may start at 1520 at most, and 1700 becomes 1520. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires, so a dialog too wide for
    // the screen starts at the left edge.
    move(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - width())),
         std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
}

void frmConfigurationDialog::InitScanCodeGrid() {
    // Although named after rows, these values hold the widths of grid columns 0 to 2, in that
    // order.
    const model::enumZukPosition widths[3] = {model::ConfigDialogMsFlexGridRow0Width,
                                              model::ConfigDialogMsFlexGridRow1Width,
                                              model::ConfigDialogMsFlexGridRow2Width};
    const QScreen* screen = QGuiApplication::screenAt(pos());
    // Without a screen at the dialog's position a width of 1920 pixels serves as the upper limit
    // for stored columns.
    const int screenWidthTwips =
        ui::PixelsToTwips(screen != nullptr ? screen->availableGeometry().width() : 1920);
    for (int c = 0; c < ScanCodeGrid::Columns; ++c) {
        const std::optional<double> stored = storedPosition(widths[c]);
        int twips = DefaultColumnWidthTwips[c];
        // A stored width counts if it is at least 1 twip and no wider than the screen. Anything
        // else, a missing value included, leaves the default.
        if (stored && *stored >= 1 && *stored <= screenWidthTwips)
            twips = static_cast<int>(std::nearbyint(*stored));
        // The exact twips are kept beside the grid because a pixel width cannot always be
        // converted back to them. SaveDialogPosition() compares the two.
        m_columnWidthTwips[c] = twips;
        msgScanCodes->SetColumnWidth(c, ui::TwipsToPixels(twips));
    }
    // Column 0 carries the layer numbers, so the row number passed to the element's layer methods
    // is the one the user sees.
    for (int r = 1; r < GridRows(); ++r)
        SetCellText(r, 0, QString::number(r));
    const int headers[3] = {TextHeaderLayer, TextHeaderPress, TextHeaderRelease};
    for (int c = 0; c < ScanCodeGrid::Columns; ++c)
        SetCellText(0, c, ui::Text(headers[c]));
}

void frmConfigurationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The layout has placed the grid now.
    PlaceFocusCatcher();
}

void frmConfigurationDialog::PlaceFocusCatcher() {
    // Behind the grid, at its top-left corner: it holds the focus while keys are captured.
    cmdFocusCatcher->setFocusPolicy(Qt::NoFocus);
    // The button and the grid share the same parent, so the grid's geometry can be used as it
    // stands. Its policy keeps Tab and clicks away, while an explicit setFocus() still works. Four
    // pixels are enough, since it is not meant to be seen.
    cmdFocusCatcher->setGeometry(QRect(msgScanCodes->geometry().topLeft(), QSize(4, 4)));
    cmdFocusCatcher->lower();
}

// Asks the target system about each function of the table that fits the element's mode and adds
// the supported ones to the lists. It does not select anything; ShowLedTypes() does that later.
void frmConfigurationDialog::FillLedLists() {
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr)
        return;
    const bool hpx = ctl->HPXEnabled();
    const model::clsTargetSystem targetSystem;
    // Generic because the two tables are arrays of different length and so of different type.
    auto offer = [&](const auto& queries) {
        for (const LedQuery& query : queries) {
            // Caught per query, so one malformed flag costs one entry and the remaining functions
            // are still asked for. Other exceptions leave the method and end the loading.
            try {
                if (query.support(targetSystem, ctl->TargetSystem()) == 1)
                    AddLedToLists(query.function);
            } catch (const model::TypeMismatchError&) {
                // A flag that is not a number counts as not offered.
            }
        }
    };
    if (hpx)
        offer(hpxLedQueries());
    else
        offer(plainLedQueries());
    // Outside HPX mode layer 1 alone can be changed. The other lists are filled all the same and
    // can show a function the element already has.
    for (int i = 1; i < 4; ++i)
        cmbLEDTypes[i]->setEnabled(hpx);
    cmbLEDTypes[0]->setEnabled(true);
}

void frmConfigurationDialog::AddLedToLists(enumLedType function) {
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr)
        return;
    for (int layer = 1; layer <= 4; ++layer) {
        const bool used = ctl->CheckIfLedIsAlreadyDefined(function, layer);
        // A function reported as already defined is not offered again, except in the list of the
        // layer that has it. Without that exception ShowLedFunction() would find no entry for the
        // element's present choice.
        if (used && ctl->LEDTypeLayer(layer) != function)
            continue;
        // The number travels as the entry's data, so ShownLedFunction() can read the choice back
        // without comparing translated names.
        cmbLEDTypes[layer - 1]->addEntry(GetLedTypeText(function), static_cast<int>(function));
    }
}

QString frmConfigurationDialog::GetLedTypeText(enumLedType function) const {
    // Values outside the named range, and the value for no function, give an empty text.
    if (function < HarddiskLed || function > RunLed || function == LedNotEnabled)
        return {};
    return LedTypeToName(function);
}

void frmConfigurationDialog::ShowLedFunction(int list, enumLedType type) {
    if (list < 0 || list > 3)
        return;
    RestrictedComboBox* combo = cmbLEDTypes[list];
    // A function without a name (a value outside the table, from a property bag) shows nothing
    // and reads back as no function, as its empty name would.
    const QString name = LedTypeToName(type);
    m_shownLed[list] = name.isEmpty() ? LedNotEnabled : type;
    // findData() also gives -1 when the list does not offer the function, so the index alone
    // cannot tell that case from "no function".
    const int index = type == LedNotEnabled ? -1 : combo->findData(static_cast<int>(type));
    // A function that has a name but no entry is shown as placeholder text with nothing selected.
    // Together with m_shownLed this keeps the element's function when the target system does not
    // offer it, as long as the user picks nothing else.
    combo->setPlaceholderText(index >= 0 ? QString() : name);
    combo->setCurrentIndex(index);
}

void frmConfigurationDialog::ShowLedTypes() {
    // Layers count from 1 and the lists from 0, so layer 3 is shown in list 2.
    if (ctlTAVBaseElement* ctl = element())
        for (int i = 0; i < 4; ++i)
            ShowLedFunction(i, static_cast<enumLedType>(ctl->LEDTypeLayer(i + 1)));
}

void frmConfigurationDialog::ShowKeyStrings() {
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr)
        return;
    // Column 1 shows what is sent on press and column 2 what is sent on release, with the layer as
    // the row. currentSequence() depends on the same assignment.
    for (int layer = 1; layer <= 4; ++layer)
        SetCellText(layer, 1, ctl->PressKeyDefLayer(layer));
    for (int layer = 1; layer <= 4; ++layer)
        SetCellText(layer, 2, ctl->ReleaseKeyDefLayer(layer));
}

// Shows the characters left, not those used. A line break lowers the number by two, and a loaded
// note longer than the limit gives a negative number.
void frmConfigurationDialog::UpdateNoteCounter() {
    if (m_counterText.isEmpty())
        return;
    StatusBar1->showMessage(m_counterText +
                            QString::number(NoteBox::MaxLength - txtButtonNotes->storedLength()));
}

// Judges what the lists show at this moment, not what the element holds, so unsaved choices count.
bool frmConfigurationDialog::AnyLEDDefined() const {
    for (int i = 0; i < 4; ++i)
        if (ShownLedFunction(i) != LedNotEnabled)
            return true;
    return false;
}

bool frmConfigurationDialog::AnyScanCodeDefined() const {
    // Starts at 1 in both directions because the fixed cells always carry labels and would make
    // every grid look filled.
    for (int r = 1; r < ScanCodeGrid::Rows; ++r)
        for (int c = 1; c < ScanCodeGrid::Columns; ++c)
            if (!CellText(r, c).isEmpty())
                return true;
    return false;
}

// --- OK, Cancel, closing -----------------------------------------------------------------------

void frmConfigurationDialog::ok() {
    // Comes first because it runs the pending events: what they still change in the grid is there
    // before the texts are applied.
    StopDirectInput();
    ApplyKeyStrings(OwnerConfigurationDialog);
    UpdateDefinedMark();
    if (ctlTAVBaseElement* ctl = element()) {
        // Records that the definition was made by hand. This and the project's modified signal
        // happen on OK, not on Cancel.
        ctl->setWizardOptions(ManuallyDefined);
        ctl->RaiseProjectModified();
    }
    done(QDialog::Accepted);
}

// Pasting writes into the element's own buffer while the dialog is open, so Cancel has to undo and
// not merely discard. The whole definition saved in EditingState() is put back. The result is 1
// when there is no element and 0 otherwise.
int frmConfigurationDialog::RestoreKeyDefinition() {
    StopDirectInput();
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr)
        return 1;
    ctl->SetZukBaseElementDefinition(EditingState().gudtSavedBaseElementInfo);
    return 0;
}

void frmConfigurationDialog::reject() {
    // StopDirectInput() runs pending events and could deliver a second Cancel while the dialog is
    // already closing. That call must not restore the old definition over one just applied by OK.
    if (m_closing)
        return;
    RestoreKeyDefinition();
    done(QDialog::Rejected);
}

void frmConfigurationDialog::closeEvent(QCloseEvent* event) {
    // Once closing has begun the event is let through, since ignoring it would hold the window
    // open.
    if (m_closing) {
        event->accept();
        return;
    }
    // The close box acts as Cancel.
    event->ignore();
    // The window is not closed by the event itself. Going through reject() makes sure that the
    // element is restored and the position stored.
    reject();
}

void frmConfigurationDialog::done(int result) {
    if (m_closing)
        return;
    // Set before StopDirectInput(), whose event processing may bring in another click on OK,
    // Cancel or the close box. Such a call finds the flag and returns.
    m_closing = true;
    StopDirectInput();
    // Done while the window still stands at its final place and the grid has its final widths.
    SaveDialogPosition();
    if (EditingState().frmConfigurationDialog == this)
        EditingState().frmConfigurationDialog = nullptr;
    QDialog::done(result);
}

// Writes the three column widths and the position as decimal twips, the form that storedPosition()
// reads on the next opening.
void frmConfigurationDialog::SaveDialogPosition() {
    const model::clsRegistry registry;
    const QString key = QLatin1String(model::clsRegistry::KeyParameters);
    const model::enumZukPosition widths[3] = {model::ConfigDialogMsFlexGridRow0Width,
                                              model::ConfigDialogMsFlexGridRow1Width,
                                              model::ConfigDialogMsFlexGridRow2Width};
    for (int c = 0; c < ScanCodeGrid::Columns; ++c) {
        // A width the screen could not show exactly keeps its stored twips.
        const int pixels = msgScanCodes->ColumnWidth(c);
        // At 15 twips to the pixel, a stored 1000 becomes 66 or 67 pixels, which would convert
        // back to 990 or 1005. Keeping the old number while the pixels still match it stops an
        // untouched width from drifting with each opening.
        const int twips = ui::TwipsToPixels(m_columnWidthTwips[c]) == pixels
                              ? m_columnWidthTwips[c]
                              : ui::PixelsToTwips(pixels);
        registry.WriteValue(model::HKEY_CURRENT_USER, key,
                            model::clsRegistry::PositionValueName(widths[c]),
                            QString::number(twips));
    }
    // pos() includes the window frame, as does the move() in RestoreDialogPosition(), so the
    // window does not creep by the height of its title bar.
    registry.WriteValue(model::HKEY_CURRENT_USER, key,
                        model::clsRegistry::PositionValueName(model::ConfigDialogTop),
                        QString::number(ui::PixelsToTwips(pos().y())));
    registry.WriteValue(model::HKEY_CURRENT_USER, key,
                        model::clsRegistry::PositionValueName(model::ConfigDialogLeft),
                        QString::number(ui::PixelsToTwips(pos().x())));
}

// --- Keys and mouse ----------------------------------------------------------------------------

bool frmConfigurationDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key once: at the control that has the focus in this window.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key press that a control does not accept is passed on to its parents, which carry this
        // filter too. Testing for the focus widget picks the first delivery, so a command does not
        // run twice.
        if (widget == nullptr || widget->window() != this || focusWidget() != widget)
            break;
        if (EditingState().gblnDirectInputActive) {
            // The event of a modifier key may not list that key among its own modifiers. Looking
            // at key() as well recognises Ctrl followed by Shift, and the other way round, at the
            // second press. The combination ends capture; other keys trigger no grid command while
            // capture is on.
            const Qt::KeyboardModifiers m = key->modifiers();
            const bool shift = (m & Qt::ShiftModifier) || key->key() == Qt::Key_Shift;
            const bool ctrl = (m & Qt::ControlModifier) || key->key() == Qt::Key_Control;
            if (shift && ctrl)
                ToggleDirectInput();
        } else if (watched == msgScanCodes) {
            // The result is not used to stop the event: the key goes on to the grid even if a
            // command has run.
            handleGridKey(key);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click switches capture on or off, depending on its present state.
        if (watched == msgScanCodes->viewport())
            ToggleDirectInput();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == sstScanCode || watched == sstScanCode->tabBar())
            StopDirectInput();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the command that belongs to a key pressed in the grid outside capture, and returns true if
// one ran. It works on the current cell.
bool frmConfigurationDialog::handleGridKey(QKeyEvent* key) {
    const Qt::KeyboardModifiers m = key->modifiers();
    switch (key->key()) {
    case Qt::Key_V:
        if (m & Qt::ControlModifier) {
            PasteScanCodes();
            return true;
        }
        break;
    case Qt::Key_C:
        if (m & Qt::ControlModifier) {
            CopyScanCodes();
            return true;
        }
        break;
    case Qt::Key_Delete:
        RemoveFirstEntry();
        return true;
    case Qt::Key_Backspace:
        RemoveLastEntry();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A repeated Enter of the key that opened the dialog must not switch capture on.
        if (!key->isAutoRepeat()) {
            ToggleDirectInput();
            return true;
        }
        break;
    case Qt::Key_F10:
        // Exactly Shift must be held, so Ctrl+Shift+F10 does nothing here. The mask leaves out
        // flags such as the one for the keypad, which would otherwise spoil the comparison.
        if ((m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::ShiftModifier) {
            const QRect cell = msgScanCodes->CellRect(GridRow(), GridColumn());
            ShowPopupMenu(msgScanCodes->mapToGlobal(cell.topLeft()));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Receives the keys that the focused control did not accept. Escape and Enter are accepted in any
// case, since QDialog would otherwise close on Escape or press a default button by itself.
void frmConfigurationDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc is Cancel only while it is bound to it; during key capture it is a key like any.
        if (m_escapeIsCancel && !EditingState().gblnDirectInputActive)
            cmdCancel->click();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button.
        event->accept();
        return;
    case Qt::Key_F1:
        ui::ShowContextHelp(focusWidget());
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmConfigurationDialog::ShowPopupMenu(const QPoint& globalPosition) {
    // popup() returns at once and the chosen command arrives later through its triggered signal,
    // so the caller is not held up inside its event handler.
    MNU_POPUP->popup(globalPosition);
}

// --- Commands ----------------------------------------------------------------------------------

udtZukBaseElement_ZUK_SCANCODE*
frmConfigurationDialog::currentSequence(udtZukBaseElement_ScanCodeInfo& record) const {
    // The pointer leads into the record that was passed in. It is valid as long as that record
    // lives, and a change through it reaches the element only when the caller writes the record
    // back. Column 0, and no current cell, give null.
    const int row = GridRow();
    switch (GridColumn()) {
    case 1:
        return record.PressScanCode(row);
    case 2:
        return record.ReleaseScanCode(row);
    default:
        return nullptr;
    }
}

// Takes the current cell's text and codes into the dialog's own clipboard. An empty cell empties
// the clipboard, so an older sequence cannot be pasted by mistake. The result is 0 on success and
// 1 when nothing was copied.
int frmConfigurationDialog::CopyScanCodes() {
    udtClipboard& clipboard = EditingState().gudtClipboard;
    ctlTAVBaseElement* ctl = element();
    const QString text = CellText(GridRow(), GridColumn());
    if (text.isEmpty() || ctl == nullptr) {
        clipboard.Valid = false;
        return 1;
    }
    udtZukBaseElement_ScanCodeInfo record = ctl->ZukBaseElementScanCodeBuffer();
    const udtZukBaseElement_ZUK_SCANCODE* sequence = currentSequence(record);
    if (sequence == nullptr) {
        clipboard.Valid = false;
        return 1;
    }
    clipboard.VisibleString = text;
    // Copied by value, because the source lies in the local record that ends with this method.
    clipboard.scanCode = *sequence;
    clipboard.Valid = true;
    MNU_POPUP_PASTE->setEnabled(true);
    return 0;
}

// Replaces the current cell's sequence with the one on the clipboard, provided the layer has room.
// The result is 1 without a valid clipboard or an element. A sequence that does not fit changes
// nothing and still gives 0.
int frmConfigurationDialog::PasteScanCodes() {
    const udtClipboard& clipboard = EditingState().gudtClipboard;
    ctlTAVBaseElement* ctl = element();
    if (!clipboard.Valid || ctl == nullptr)
        return 1;
    udtZukBaseElement_ScanCodeInfo record = ctl->ZukBaseElementScanCodeBuffer();
    const int row = GridRow();
    const int column = GridColumn();
    // The sequence that is replaced does not count; the layer's other sequence does.
    const udtZukBaseElement_ZUK_SCANCODE* other =
        column == 1 ? record.ReleaseScanCode(row) : record.PressScanCode(row);
    udtZukBaseElement_ZUK_SCANCODE* target = currentSequence(record);
    // With a limit of 20 bytes and 10 in the other column, a clipboard of 8 fits whatever the cell
    // held before, while one of 12 would make 22 and is left out. Text and codes are replaced
    // under the same condition, so they cannot come apart.
    if (other != nullptr && target != nullptr &&
        clipboard.scanCode.CodeByteCount() + other->CodeByteCount() <=
            EditingState().glngMaxScanCodeBytesPerLayer) {
        SetCellText(row, column, clipboard.VisibleString);
        *target = clipboard.scanCode;
    }
    // Writes the working copy back as a whole. If nothing was pasted, this returns the record to
    // the element as it was read.
    ctl->setZukBaseElementScanCodeBuffer(record);
    ::tav::element::CheckScanCodeSyntax();
    return 0;
}

void frmConfigurationDialog::RemoveFirstEntry() {
    const int row = GridRow();
    const int column = GridColumn();
    // The text loses its first entry here, and DeleteFirstEntry() follows for the codes. The
    // syntax check comes last so that it judges the shortened sequence.
    SetCellText(row, column, TextAfterFirstEntry(CellText(row, column)));
    DeleteFirstEntry();
    ::tav::element::CheckScanCodeSyntax();
}

void frmConfigurationDialog::RemoveLastEntry() {
    const int row = GridRow();
    const int column = GridColumn();
    // The counterpart of RemoveFirstEntry() for the end of the sequence, with the same order of
    // text, codes and check.
    SetCellText(row, column, TextBeforeLastEntry(CellText(row, column)));
    DeleteLastEntry();
    ::tav::element::CheckScanCodeSyntax();
}

void frmConfigurationDialog::InsertASCIICharacter() {
    {
        // The inner block destroys the table window before anything is inserted. The chosen
        // character does not come back as a result but through EditingState().
        frmASCIICharacterTable table(this);
        ui::ExecModal(table);
    }
    const int code = EditingState().gintASCIICharacterCode;
    // Only a character of the table (1-255) is typed; a table never used gives 0.
    if (code < 1 || code > 255)
        return;
    // Left Alt held, the decimal digits on the keypad, Alt released.
    std::vector<std::int32_t> group = {0x11};
    // Each digit is a press followed by its release, where 0xF0 announces the release. Code 65
    // gives Alt, then three values each for 6 and 5, then the two that release Alt: 9 in all. A
    // three-digit code gives 12.
    for (const QChar digit : QString::number(code)) {
        const std::int32_t keypad = GetNumpadDigitCode(QString(digit));
        group.insert(group.end(), {keypad, 0xF0, keypad});
    }
    group.insert(group.end(), {0xF0, 0x11});
    // The releases are already part of the group, so it is added as make codes with an empty break
    // list. If it is refused the cell text stays unchanged, which keeps text and codes in step.
    if (AddScanCodes(group, static_cast<std::int32_t>(group.size()), {}, 0, CodeTypeMakeOnly, 0,
                     OwnerConfigurationDialog) != AddScanCodesDone)
        return;
    AppendToCurrentCellText(QStringLiteral("[ASCII:") + QString::number(code) + QChar(MakeMark) +
                            QChar(BreakMark) + u']');
}

void frmConfigurationDialog::ShowSpecialFunctionPicker() {
    // The dialog is passed in two roles: as the target that takes the picked codes and as the
    // parent window of the picker.
    frmSpecialIPCKey picker(*this, this);
    ui::ExecModal(picker);
}

void frmConfigurationDialog::ShowWindowsShortcutPicker() {
    frmSpecialWindowsKey picker(*this, this);
    ui::ExecModal(picker);
}

void frmConfigurationDialog::ShowNonStandardCodePicker() {
    frmNonStandardScancodes picker(*this, this);
    ui::ExecModal(picker);
}

void frmConfigurationDialog::highlightCurrentCell() {
    bool ok = false;
    // The setting is a decimal BGR number: "255" is red and "65535" yellow. A text that is no
    // number leaves the cell uncoloured, and capture works all the same.
    const std::int32_t colour =
        model::clsRegistry()
            .LoadTavoraUserSpecificParameters(model::enumDirectInputFocusColor)
            .trimmed()
            .toInt(&ok);
    if (ok)
        SetCellBackColor(GridRow(), GridColumn(), colour);
}

// Switches capture to its other state. The flag, the highlight and the meaning of Esc change after
// the switch has succeeded, so on a failure they still describe what is really in force.
void frmConfigurationDialog::ToggleDirectInput() {
    modConstants& state = EditingState();
    if (!state.gblnDirectInputActive) {
        const std::optional<std::int32_t> result =
            SwitchDirectInput(true, OwnerConfigurationDialog);
        // A missing result and a result of 0 both count as failure.
        if (!result || *result == 0) {
            ui::CriticalMessage(this, ui::Text(TextCaptureTitle), ui::Text(TextCaptureOnFailed));
            return;
        }
        state.gblnDirectInputActive = true;
        cmdFocusCatcher->setFocus();
        highlightCurrentCell();
        // Esc has to be capturable like other keys, so it must not cancel the dialog now.
        m_escapeIsCancel = false;
    } else {
        const std::optional<std::int32_t> result =
            SwitchDirectInput(false, OwnerConfigurationDialog);
        if (!result || *result == 0) {
            ui::CriticalMessage(this, ui::Text(TextCaptureTitle), ui::Text(TextCaptureOffFailed));
            // The flag stays set, so the user can try to end capture again.
            return;
        }
        state.gblnDirectInputActive = false;
        ResetGridHighlight();
        m_escapeIsCancel = true;
    }
}

// Ends capture without asking whether it was on and without reporting a failure, so it can be
// called ahead of any command and more than once. The flag goes first: events handled below then
// already see capture as off.
void frmConfigurationDialog::StopDirectInput() {
    EditingState().gblnDirectInputActive = false;
    SwitchDirectInput(false, OwnerConfigurationDialog);
    // May run handlers of this dialog before returning, closing included. Callers must not assume
    // that nothing changed across this call.
    QCoreApplication::processEvents();
    ResetGridHighlight();
}

// --- ConfigurationDialogAccess -----------------------------------------------------------------

QWidget* frmConfigurationDialog::CaptureWindow() const {
    // The method is const, yet callers need a widget they can work with, hence the cast.
    return const_cast<frmConfigurationDialog*>(this);
}

QWidget* frmConfigurationDialog::FocusCatcher() const {
    return cmdFocusCatcher;
}

void frmConfigurationDialog::FocusAfterCapture() {
    msgScanCodes->setFocus();
}

int frmConfigurationDialog::GridRow() const {
    return msgScanCodes->Row();
}

int frmConfigurationDialog::GridColumn() const {
    return msgScanCodes->Column();
}

int frmConfigurationDialog::GridRows() const {
    return ScanCodeGrid::Rows;
}

int frmConfigurationDialog::GridColumns() const {
    return ScanCodeGrid::Columns;
}

QString frmConfigurationDialog::CellText(int row, int column) const {
    return msgScanCodes->CellText(row, column);
}

void frmConfigurationDialog::SetCellText(int row, int column, const QString& text) {
    msgScanCodes->SetCellText(row, column, text);
}

void frmConfigurationDialog::SetCellForeColor(int row, int column, std::int32_t colour) {
    msgScanCodes->SetCellForeColor(row, column, fromBgr(colour));
}

void frmConfigurationDialog::SetCellBackColor(int row, int column, std::int32_t colour) {
    msgScanCodes->SetCellBackColor(row, column, fromBgr(colour));
}

void frmConfigurationDialog::SetGridEnabled(bool enabled) {
    // Only the drawing pauses: taking the grid's input away would move the keyboard focus.
    msgScanCodes->setUpdatesEnabled(enabled);
}

// The index follows the order in which the buttons were created. -1 means that none is checked.
int frmConfigurationDialog::SelectedCodeType() const {
    for (int i = 0; i < 3; ++i)
        if (optCodeType[i]->isChecked())
            return i;
    return -1;
}

QString frmConfigurationDialog::NoteText() const {
    return txtButtonNotes->storedText();
}

enumLedType frmConfigurationDialog::ShownLedFunction(int list) const {
    if (list < 0 || list > 3)
        return LedNotEnabled;
    // An entry carries its function; a name shown without an entry is the one last shown.
    const RestrictedComboBox* combo = cmbLEDTypes[list];
    // A choice made by the user changes the list without touching m_shownLed, so a selected entry
    // takes precedence. The remembered value speaks for functions shown as placeholder text and
    // for a cleared list.
    if (combo->currentIndex() >= 0)
        return static_cast<enumLedType>(combo->itemData(combo->currentIndex()).toInt());
    return m_shownLed[list];
}

// --- CodeCellTarget ----------------------------------------------------------------------------

CodeCellTarget::AppendResult
frmConfigurationDialog::AppendCodes(const std::vector<std::int32_t>& makeCodes,
                                    const std::vector<std::int32_t>& breakCodes, int codeType) {
    // Adds codes to the current cell's sequence on behalf of a picker. Refused means that there is
    // no element or the layer's budget is used up; Failed means that a value is no byte or the
    // sequence has no room. The cell text is not changed here, so the caller has to add its entry
    // separately.
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr)
        return AppendResult::Refused;
    // Both lists count against the budget, even if the code type leaves one of them out later.
    const auto makeCount = static_cast<std::int32_t>(makeCodes.size());
    const auto breakCount = static_cast<std::int32_t>(breakCodes.size());
    // The budget comes first: a refusal is not a failure.
    if (!ScanCodesFit(GridRow(), ctl->ZukBaseElementScanCodeBuffer(), makeCount + breakCount))
        return AppendResult::Refused;
    // Resolved here to find out which lists will be used. AddScanCodes gets the original value.
    const int type = codeType == CodeTypeFromDialog ? GetCodeTypeOption() : codeType;
    auto bytes = [](const std::vector<std::int32_t>& codes) {
        return std::all_of(codes.begin(), codes.end(),
                           [](std::int32_t v) { return v >= 0 && v <= 0xFF; });
    };
    // Only a list that will really be added is checked for byte values. With make codes alone, a
    // break value of 256 does no harm.
    const bool addsMake = type == CodeTypeMakeAndBreak || type == CodeTypeMakeOnly;
    const bool addsBreak = type == CodeTypeMakeAndBreak || type == CodeTypeBreakOnly;
    if ((addsMake && !bytes(makeCodes)) || (addsBreak && !bytes(breakCodes)))
        return AppendResult::Failed;
    // Within the budget, a refusal can only be the sequence's room.
    return AddScanCodes(makeCodes, makeCount, breakCodes, breakCount, codeType, 1,
                        OwnerConfigurationDialog) == AddScanCodesDone
               ? AppendResult::Done
               : AppendResult::Failed;
}

void frmConfigurationDialog::AppendToCurrentCellText(const QString& text) {
    SetCellText(GridRow(), GridColumn(), CellText(GridRow(), GridColumn()) + text);
}

// The qualified name in the body selects the free function. Without it the method would call
// itself without end.
void frmConfigurationDialog::AddEntryToCurrentCell(const QString& name) {
    ::tav::element::AddEntryToCurrentCell(name);
}

// Qualified for the same reason as in AddEntryToCurrentCell().
void frmConfigurationDialog::CheckScanCodeSyntax() {
    ::tav::element::CheckScanCodeSyntax();
}

QString frmConfigurationDialog::TargetSystem() const {
    const ctlTAVBaseElement* ctl = element();
    return ctl != nullptr ? ctl->TargetSystem() : QString();
}

std::int32_t frmConfigurationDialog::DeviceType() const {
    // Without an element the answer is 0, just as TargetSystem() then gives an empty text.
    const ctlTAVBaseElement* ctl = element();
    return ctl != nullptr ? ctl->DeviceType() : 0;
}

// --- The element's hook ------------------------------------------------------------------------

bool ShowConfigurationDialog(ctlTAVBaseElement& element, QWidget* owner) {
    // Must precede the construction of the dialog, because the constructor already loads from this
    // element.
    EditingState().gctlActualBaseElement = &element;
    frmConfigurationDialog dialog(owner);
    // The constructor has told the user about the failure, so the dialog is never shown and the
    // caller just gets false.
    if (!dialog.Loaded())
        return false;
    ui::ExecModal(dialog);
    // True means that the dialog was shown, whether it ended with OK or Cancel.
    return true;
}

} // namespace tav::element
