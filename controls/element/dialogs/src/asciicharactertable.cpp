/*
 * Shows the characters in a grid and turns a click or Enter on a cell into a choice: the code goes
 * into the shared editing state and the status bar, and an enlarged copy of the character is laid
 * over the cell. The grid is filled once, in the constructor, after it is created and before its
 * size is fixed. Moving the current cell, scrolling or typing takes the copy away but leaves the
 * stored code alone. OK only closes the window, since the choice is already stored by then.
 */
#include "dialogs/asciicharactertable.h"

#include "uiservices.h"

#include "element/helpscale.h"
#include "element/modconstants.h"

#include "platform/cp1252.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav::element {

namespace {
constexpr int TextTitle = 2800;
constexpr int TextHeading = 2801;
} // namespace

frmASCIICharacterTable::frmASCIICharacterTable(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmASCIICharacterTable"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    labASCIITableTitle = new QLabel(this);
    labASCIITableTitle->setWordWrap(true);
    imgASCIITablePic = new QLabel(this);
    imgASCIITablePic->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32));

    msgASCIICodes = new QTableWidget(Rows, Columns, this);
    msgASCIICodes->setObjectName(QStringLiteral("msgASCIICodes"));
    msgASCIICodes->horizontalHeader()->hide();
    msgASCIICodes->verticalHeader()->hide();
    msgASCIICodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgASCIICodes->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of stepping through its cells.
    msgASCIICodes->setTabKeyNavigation(false);
    // The filter sees each key before the table's own handling, which would otherwise use Enter
    // and typed letters itself.
    msgASCIICodes->installEventFilter(this);

    txtBigCharacter = new QLineEdit(this);
    txtBigCharacter->setObjectName(QStringLiteral("txtBigCharacter"));
    txtBigCharacter->setReadOnly(true);
    txtBigCharacter->setAlignment(Qt::AlignCenter);
    txtBigCharacter->setFont(QFont(QStringLiteral("Arial"), 24));
    // The preview is for display only; it never keeps the focus.
    txtBigCharacter->setFocusPolicy(Qt::NoFocus);
    // Belongs to no layout: ChooseCurrentCell places it by hand in the dialog's coordinates.
    txtBigCharacter->hide();

    stbStatus = new QStatusBar(this);
    stbStatus->setSizeGripEnabled(false);

    // Enter belongs to the grid (it chooses a cell), not to a default button.
    const ui::OkCancelHelp buttons = ui::MakeOkCancelHelp(this, HelpContext, false);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;

    auto* top = new QHBoxLayout;
    top->addWidget(imgASCIITablePic);
    top->addWidget(labASCIITableTitle, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(msgASCIICodes, 1);
    layout->addLayout(buttons.row);
    layout->addWidget(stbStatus);

    // The current cell changes on the press and hides the old preview; cellClicked follows on the
    // release and shows the new one.
    connect(msgASCIICodes, &QTableWidget::cellClicked, this, [this] { ChooseCurrentCell(); });
    connect(msgASCIICodes, &QTableWidget::currentCellChanged, this, [this] { hidePreview(); });
    // The preview is a child of the dialog, not of the grid's viewport, so it would stay behind
    // when the cells scroll.
    connect(msgASCIICodes->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { hidePreview(); });
    connect(msgASCIICodes->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { hidePreview(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(ui::Text(TextTitle));
    labASCIITableTitle->setText(ui::Text(TextHeading));
    ui::SetHelpContext(this, HelpContext);

    // Must precede the measuring below, because it sets the column widths that are summed there.
    fillGrid();

    // Room for the whole grid without scrolling.
    int width = 2 * msgASCIICodes->frameWidth();
    for (int c = 0; c < Columns; ++c)
        width += msgASCIICodes->columnWidth(c);
    int height = 2 * msgASCIICodes->frameWidth();
    for (int r = 0; r < Rows; ++r)
        height += msgASCIICodes->rowHeight(r);
    msgASCIICodes->setFixedSize(width, height);
    msgASCIICodes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgASCIICodes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QColor frmASCIICharacterTable::ColourOfCode(int code, const QColor& windowText) {
    if (code >= 1 && code <= 32)
        return QColor(0xFF, 0x00, 0x00);
    if (code >= 33 && code <= 127)
        return QColor(0x00, 0x00, 0x00);
    if (code >= 128 && code <= 254)
        return QColor(0x00, 0x00, 0xFF);
    // Reached by 255, the grid's last code, and by any value outside 1-255.
    return windowText;
}

QString frmASCIICharacterTable::StatusText(int code) {
    // Only the digits are put in upper case, so the x stays small: 10 gives "Code:0xA (10d)".
    return QStringLiteral("Code:0x") + QString::number(code, 16).toUpper() + QStringLiteral(" (") +
           QString::number(code) + QStringLiteral("d)");
}

void frmASCIICharacterTable::fillGrid() {
    const QColor windowText = msgASCIICodes->palette().color(QPalette::Text);
    const int columnWidth = ui::TwipsToPixels(ColumnWidthTwips);
    msgASCIICodes->setUpdatesEnabled(false);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // The last cell, row 16 and column 14, gives 16 × 15 + 14 + 1 = 255, so each code fits
            // the byte cast below.
            const int code = CodeOfCell(r, c);
            // The code is a Windows-1252 byte, which differs from Unicode in 128-159, hence the
            // conversion.
            auto* item = new QTableWidgetItem(
                QString(QChar(cp1252::toUnicode(static_cast<std::uint8_t>(code)))));
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(ColourOfCode(code, windowText));
            // The table takes ownership of the item.
            msgASCIICodes->setItem(r, c, item);
        }
    }
    // Has to come before the widths are set: the header's default minimum could otherwise keep the
    // columns wider than asked.
    msgASCIICodes->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < Columns; ++c)
        msgASCIICodes->setColumnWidth(c, columnWidth);
    msgASCIICodes->setUpdatesEnabled(true);
}

void frmASCIICharacterTable::ChooseCurrentCell() {
    const int row = msgASCIICodes->currentRow();
    const int column = msgASCIICodes->currentColumn();
    // Without a current cell, row and column are -1 and there is no item; the stored code then
    // stays as it was.
    QTableWidgetItem* item = msgASCIICodes->item(row, column);
    if (item == nullptr)
        return;
    // The preview is twice the cell's size and centred over it.
    const QRect cell = msgASCIICodes->visualItemRect(item);
    const QPoint cellTopLeft = msgASCIICodes->viewport()->mapTo(this, cell.topLeft());
    const int width = 2 * cell.width();
    const int height = 2 * cell.height();
    // A quarter of the doubled size is half a cell, so the preview overlaps by that much on each
    // side: a cell 20 wide at x = 100 gets a preview from 90 to 130.
    txtBigCharacter->setGeometry(cellTopLeft.x() - width / 4, cellTopLeft.y() - height / 4, width,
                                 height);
    txtBigCharacter->setText(item->text());
    QPalette palette = txtBigCharacter->palette();
    // Takes over the colour fillGrid gave the cell, so the preview shows the same code range.
    palette.setColor(QPalette::Text, item->foreground().color());
    txtBigCharacter->setPalette(palette);
    txtBigCharacter->show();
    txtBigCharacter->raise();

    // Same formula as CodeOfCell: row 4, column 4 gives 65, the letter A.
    const int code = row * Columns + column + 1;
    EditingState().gintASCIICharacterCode = static_cast<std::int16_t>(code);
    stbStatus->showMessage(StatusText(code));
    msgASCIICodes->setFocus();
}

void frmASCIICharacterTable::hidePreview() {
    txtBigCharacter->hide();
}

void frmASCIICharacterTable::reject() {
    // Stored before the base class ends the modal loop, so the caller already finds -1 on return.
    // QDialog sends Esc here too, which discards a character chosen earlier in the same showing.
    EditingState().gintASCIICharacterCode = -1;
    QDialog::reject();
}

bool frmASCIICharacterTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == msgASCIICodes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ChooseCurrentCell();
            return true;
        }
        // Any other typed character (a control character such as Backspace too) hides the
        // preview and does not move the current cell. Tab and Esc stay the window's: focus
        // and Cancel.
        const QString typed = key->text();
        // Arrow, Home and Page keys carry no text, so they pass on to the table; the resulting
        // change of the current cell hides the preview.
        if (!typed.isEmpty() && typed.at(0) != u'\t' && typed.at(0) != u'\x1b' &&
            key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
            key->key() != Qt::Key_Escape) {
            hidePreview();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmASCIICharacterTable::keyPressEvent(QKeyEvent* event) {
    // F1 has no text either, so the grid's filter lets it through to here.
    if (event->key() == Qt::Key_F1) {
        ui::ShowContextHelp(focusWidget());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tav::element
