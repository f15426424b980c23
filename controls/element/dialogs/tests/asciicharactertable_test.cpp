// The ASCII character table: which code each cell holds, its colour, the preview and the result
// the key configuration dialog reads afterwards.
#include "dialogs/asciicharactertable.h"

#include "element/modconstants.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using tav::element::frmASCIICharacterTable;

namespace {

// The result lives in the shared editing state, not in the table dialog, so it outlasts each
// dialog. Returning a reference lets a test both reset and read it.
std::int16_t& gintASCIICharacterCode() {
    return tav::element::EditingState().gintASCIICharacterCode;
}

// Clicks the middle of a cell. visualItemRect() answers in viewport coordinates, so the click has
// to go to the viewport and not to the grid.
void clickCell(frmASCIICharacterTable& table, int row, int column) {
    QTableWidget* grid = table.msgASCIICodes;
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// 17 rows of 15 columns hold the codes 1 to 255, with code = row * 15 + column + 1; row 4, column
// 5 is 60 + 5 + 1 = 66.
TEST(AsciiCharacterTable, CellsHoldTheirCodeInTheColourOfItsRange) {
    frmASCIICharacterTable table;
    ASSERT_EQ(table.msgASCIICodes->rowCount(), 17);
    ASSERT_EQ(table.msgASCIICodes->columnCount(), 15);
    const QColor windowText = table.msgASCIICodes->palette().color(QPalette::Text);
    struct Case {
        int row, column, code;
        QChar character;
        QColor colour;
    };
    // The rows sit on both sides of each colour border: 32 and 33, 127 and 128, 254 and 255. Codes
    // from 128 on show their Windows-1252 character, so 128 is the euro sign U+20AC. The last cell
    // is expected in the grid's own text colour.
    const Case cases[] = {
        {0, 0, 1, QChar(0x01), QColor(255, 0, 0)},
        {2, 1, 32, QChar(u' '), QColor(255, 0, 0)},
        {2, 2, 33, QChar(u'!'), QColor(0, 0, 0)},
        {4, 5, 66, QChar(u'B'), QColor(0, 0, 0)},
        {8, 6, 127, QChar(0x7F), QColor(0, 0, 0)},
        {8, 7, 128, QChar(0x20AC), QColor(0, 0, 255)},
        {9, 3, 139, QChar(0x2039), QColor(0, 0, 255)},
        {16, 13, 254, QChar(0xFE), QColor(0, 0, 255)},
        {16, 14, 255, QChar(0xFF), windowText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frmASCIICharacterTable::CodeOfCell(c.row, c.column), c.code);
        const QTableWidgetItem* item = table.msgASCIICodes->item(c.row, c.column);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString(c.character)) << c.code;
        EXPECT_EQ(item->foreground().color(), c.colour) << c.code;
        EXPECT_EQ(item->textAlignment(), int(Qt::AlignCenter));
    }
    EXPECT_EQ(table.msgASCIICodes->columnWidth(0), 20); // 300 twips
    EXPECT_EQ(frmASCIICharacterTable::StatusText(65), QStringLiteral("Code:0x41 (65d)"));
    EXPECT_EQ(frmASCIICharacterTable::StatusText(255), QStringLiteral("Code:0xFF (255d)"));
    // The hexadecimal number is not padded: 10 gives 0xA and not 0x0A.
    EXPECT_EQ(frmASCIICharacterTable::StatusText(10), QStringLiteral("Code:0xA (10d)"));
}

// Follows one table from the first click through typed keys and cursor moves, and checks after
// each step that the preview and the stored result change independently: hiding the preview must
// not clear the code.
TEST(AsciiCharacterTable, ChoosingShowsThePreviewOverTheCellAndTheCode) {
    frmASCIICharacterTable table;
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    EXPECT_FALSE(table.txtBigCharacter->isVisible());

    clickCell(table, 4, 5);
    EXPECT_EQ(gintASCIICharacterCode(), 66);
    EXPECT_EQ(table.stbStatus->currentMessage(), QStringLiteral("Code:0x42 (66d)"));
    ASSERT_TRUE(table.txtBigCharacter->isVisible());
    EXPECT_EQ(table.txtBigCharacter->text(), QStringLiteral("B"));
    const QRect cell = table.msgASCIICodes->visualItemRect(table.msgASCIICodes->item(4, 5));
    // The cell's rectangle is relative to the viewport, so it is mapped to the table window before
    // it is compared with the preview's geometry.
    const QPoint cellTopLeft = table.msgASCIICodes->viewport()->mapTo(&table, cell.topLeft());
    const QRect preview = table.txtBigCharacter->geometry();
    EXPECT_EQ(preview.size(), 2 * cell.size());
    EXPECT_EQ(preview.center(), QRect(cellTopLeft, cell.size()).center());
    // The preview never takes the focus from the table, whether or not the window is active.
    EXPECT_EQ(table.focusWidget(), table.msgASCIICodes);

    // A typed character, a control character such as Backspace as well, hides the preview and
    // keeps the result and the current cell.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_X, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}}) {
        // Chosen again in each pass, as the key of the pass before has hidden the preview.
        clickCell(table, 4, 5);
        ASSERT_TRUE(table.txtBigCharacter->isVisible());
        QTest::keyClick(table.msgASCIICodes, key, modifiers);
        EXPECT_FALSE(table.txtBigCharacter->isVisible()) << key;
        EXPECT_EQ(gintASCIICharacterCode(), 66);
        EXPECT_EQ(table.msgASCIICodes->currentRow(), 4);
        EXPECT_EQ(table.msgASCIICodes->currentColumn(), 5);
        EXPECT_TRUE(table.isVisible());
    }

    // Enter chooses the current cell like a click; moving away hides the preview again.
    QTest::keyClick(table.msgASCIICodes, Qt::Key_Right);
    // Moving alone keeps the result at 66. Return then takes the cell moved to, row 4 and column
    // 6, which is 67.
    EXPECT_EQ(gintASCIICharacterCode(), 66);
    QTest::keyClick(table.msgASCIICodes, Qt::Key_Return);
    EXPECT_EQ(gintASCIICharacterCode(), 67);
    EXPECT_TRUE(table.txtBigCharacter->isVisible());
    QTest::keyClick(table.msgASCIICodes, Qt::Key_Down);
    EXPECT_FALSE(table.txtBigCharacter->isVisible());
    EXPECT_EQ(gintASCIICharacterCode(), 67);
    EXPECT_TRUE(table.isVisible()); // Enter never closed the table
}

// Runs several tables one after the other to show what the shared result holds after each way of
// closing: 0 when nothing was ever chosen, -1 after a cancel, and the chosen code after OK, which
// a later table confirms again without a new choice.
TEST(AsciiCharacterTable, ResultAcrossShowings) {
    tav::dialogs::ScriptedDialogs script;
    gintASCIICharacterCode() = 0;
    // OK without a choice on first use: 0 (the caller inserts nothing for it).
    script.answerDialog([](QDialog& d) { d.accept(); });
    {
        frmASCIICharacterTable table;
        EXPECT_EQ(tav::dialogs::execDialog(table), QDialog::Accepted);
    }
    EXPECT_EQ(gintASCIICharacterCode(), 0);

    // Choose 65 and cancel: -1.
    script.answerDialog([](QDialog& d) {
        auto& t = static_cast<frmASCIICharacterTable&>(d);
        // Row 4, column 4 is 4 * 15 + 4 + 1 = 65.
        t.msgASCIICodes->setCurrentCell(4, 4);
        t.ChooseCurrentCell();
        EXPECT_EQ(gintASCIICharacterCode(), 65);
        t.cmdCancel->click();
    });
    {
        frmASCIICharacterTable table;
        EXPECT_EQ(tav::dialogs::execDialog(table), QDialog::Rejected);
    }
    EXPECT_EQ(gintASCIICharacterCode(), -1);

    // Choose 65 and OK; the next showing's OK returns it again; the close box cancels.
    script.answerDialog([](QDialog& d) {
        auto& t = static_cast<frmASCIICharacterTable&>(d);
        t.msgASCIICodes->setCurrentCell(4, 4);
        t.ChooseCurrentCell();
        t.cmdOK->click();
    });
    // The second pass of the loop below gets this answer. It presses OK without choosing, so the
    // 65 it reports can only come from the first pass.
    script.answerDialog([](QDialog& d) { static_cast<frmASCIICharacterTable&>(d).cmdOK->click(); });
    for (int i = 0; i < 2; ++i) {
        frmASCIICharacterTable table;
        EXPECT_EQ(tav::dialogs::execDialog(table), QDialog::Accepted);
        EXPECT_EQ(gintASCIICharacterCode(), 65);
        EXPECT_FALSE(table.txtBigCharacter->isVisible()); // each showing starts without preview
    }
    script.answerDialog([](QDialog& d) { d.close(); });
    {
        frmASCIICharacterTable table;
        tav::dialogs::execDialog(table);
    }
    EXPECT_EQ(gintASCIICharacterCode(), -1);
    // True only when each queued answer was used, which shows that the expected number of dialogs
    // really opened.
    EXPECT_TRUE(script.drained());
}

// The recording launcher takes the request in place of a help viewer, so the test can read which
// page was asked for.
TEST(AsciiCharacterTable, HelpOpensItsTopic) {
    tav::launcher::RecordingLauncher launcher;
    frmASCIICharacterTable table;
    table.cmdHelp->click();
    // Has to be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(launcher.opened().size(), 1u);
    EXPECT_TRUE(launcher.opened()[0].toString().contains(QStringLiteral("2602")))
        << launcher.opened()[0].toString().toStdString();
}
