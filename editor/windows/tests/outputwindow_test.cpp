// The output window: its grid and tabs, the output text, the search through it, and its layout.
#include "windowstestsupport.h"

#include <element/helpscale.h>

#include <QApplication>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>

#include <optional>

namespace tav::editor::testing {
namespace {

class OutputWindowTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // At 96 dpi one pixel is 1440 / 96 = 15 twips. The expected widths below divide by 15 and
        // would fail on a screen with another scale.
        tav::element::OverrideScreenDpi(96);
    }
    void TearDown() override {
        // An empty override gives the real screen value back, so the fixed one does not leak into
        // other tests.
        tav::element::OverrideScreenDpi(std::nullopt);
        WindowsTest::TearDown();
    }
    static int caret(const frmOutputWindow& w) {
        // A found line is selected, and then the cursor's position is the end of it; the start of
        // the selection is the place of the match.
        return w.txtDebugWindow()->textCursor().selectionStart();
    }
};

TEST_F(OutputWindowTest, LoadsWithTheGridShown) {
    frmOutputWindow w;
    EXPECT_EQ(w.windowTitle(), text(5850));
    ASSERT_EQ(w.sstOutputWindow()->count(), 3);
    EXPECT_EQ(w.sstOutputWindow()->tabText(0), text(5301));
    EXPECT_EQ(w.sstOutputWindow()->tabText(1), text(5304));
    EXPECT_EQ(w.sstOutputWindow()->tabText(2), text(5305));
    EXPECT_EQ(w.sstOutputWindow()->toolTip(), text(7018));
    QTableWidget* grid = w.MSFlexGrid1();
    ASSERT_EQ(grid->rowCount(), 5);
    ASSERT_EQ(grid->columnCount(), 4);
    const int headings[4] = {2002, 2003, 2004, 2000};
    // The widths are in twips: 1000 / 15 rounds to 67 pixels and 4000 / 15 to 267.
    const int widths[4] = {1000, 4000, 4000, 4000};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(grid->item(0, column)->text(), text(headings[column])) << column;
        EXPECT_EQ(grid->columnWidth(column), qRound(widths[column] / 15.0)) << column;
    }
    // Row 0 holds the headings, so the rows numbered 1 to 4 match their own index.
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(grid->item(row, 0)->text(), QString::number(row));
        EXPECT_EQ(grid->item(row, 3)->textAlignment(), int(Qt::AlignCenter));
    }
    // The window is not shown in this test, so isVisible() would be false for every control;
    // isHidden() tells what the window itself has switched off.
    EXPECT_FALSE(w.MSFlexGrid1()->isHidden());
    EXPECT_TRUE(w.txtDebugWindow()->isHidden());
    EXPECT_TRUE(w.txtTestWindow()->isHidden());
    EXPECT_TRUE(w.txtDebugWindow()->isReadOnly());
    EXPECT_FALSE(w.txtTestWindow()->isReadOnly());
    // The font found on the machine may not report a fixed pitch, so the typewriter hint is
    // accepted as well.
    EXPECT_TRUE(w.txtDebugWindow()->font().fixedPitch() ||
                w.txtDebugWindow()->font().styleHint() == QFont::TypeWriter);
}

TEST_F(OutputWindowTest, TabsShowOneControlEach) {
    frmOutputWindow w;
    const struct {
        int tab;
        bool grid, debug, test;
    } cases[] = {{1, false, true, false}, {2, false, false, true}, {0, true, false, false}};
    for (const auto& c : cases) {
        w.sstOutputWindow()->setCurrentIndex(c.tab);
        EXPECT_EQ(!w.MSFlexGrid1()->isHidden(), c.grid) << c.tab;
        EXPECT_EQ(!w.txtDebugWindow()->isHidden(), c.debug) << c.tab;
        EXPECT_EQ(!w.txtTestWindow()->isHidden(), c.test) << c.tab;
    }
}

TEST_F(OutputWindowTest, DebugOutputAppendsLinesAndShowsTheEnd) {
    frmOutputWindow w;
    w.DebugOutput(QStringLiteral("first"));
    w.DebugOutput(QStringLiteral("second"));
    // The line break is written before each line, so the first output leaves an empty line on top.
    EXPECT_EQ(w.txtDebugWindow()->toPlainText(), QStringLiteral("\nfirst\nsecond"));
    const QTextCursor cursor = w.txtDebugWindow()->textCursor();
    EXPECT_EQ(cursor.selectedText(), QStringLiteral("d")) << "the last character is selected";
    // The build hands its whole listing over in CR LF lines.
    w.SetListingText(QStringLiteral("\r\na\r\nb"));
    // The listing replaces the earlier lines instead of following them, and each CR LF pair
    // becomes one line break.
    EXPECT_EQ(w.txtDebugWindow()->toPlainText(), QStringLiteral("\na\nb"));
    w.SelectListingTab();
    EXPECT_EQ(w.sstOutputWindow()->currentIndex(), 1);
}

TEST_F(OutputWindowTest, FindNextWalksTheMatchesAndOffersToStartAgain) {
    frmOutputWindow w;
    w.txtDebugWindow()->setPlainText(
        QStringLiteral("Display unit 1\nkeys\nDISPLAY UNIT 2\nkeys\nlast display unit"));
    w.txtDebugWindow()->setTextCursor(QTextCursor(w.txtDebugWindow()->document()));
    const QString searched = QStringLiteral("display unit");
    // The match at the first character is never found: the search starts one after the caret.
    w.FindNextInOutput(searched);
    // The first line takes 15 characters with its line break and "keys" takes 5, so the third line
    // starts at 15 + 5 = 20.
    EXPECT_EQ(caret(w), 20);
    // The selection runs from the match to the end of its line, and the letter case is ignored.
    EXPECT_EQ(w.txtDebugWindow()->textCursor().selectedText(), QStringLiteral("DISPLAY UNIT 2"));
    w.FindNextInOutput(searched);
    // From 20 the line and its break take 15 and "keys" another 5, which makes 40; "last " adds 5.
    EXPECT_EQ(caret(w), 45);
    EXPECT_EQ(w.txtDebugWindow()->textCursor().selectedText(), QString())
        << "no line end follows: only the caret moves";
    EXPECT_TRUE(dialogs().asked().empty());
    // Nothing follows: Yes starts at the top again (and never finds the first character).
    dialogs().answerMessage(tav::dialogs::Button::Yes);
    w.FindNextInOutput(searched);
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_EQ(dialogs().asked()[0].text, text(10908));
    EXPECT_EQ(dialogs().asked()[0].buttons, tav::dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs().asked()[0].title, text(6001));
    EXPECT_EQ(caret(w), 20);
    // No keeps the caret.
    w.FindNextInOutput(searched);
    dialogs().answerMessage(tav::dialogs::Button::No);
    w.FindNextInOutput(searched);
    EXPECT_EQ(caret(w), 45);
    // A text that is nowhere, searched from the start.
    w.txtDebugWindow()->setTextCursor(QTextCursor(w.txtDebugWindow()->document()));
    // With the caret already at the start there is nothing left to wrap to, so the user is told
    // the text was not found instead of being asked.
    w.FindNextInOutput(QStringLiteral("layer"));
    EXPECT_EQ(dialogs().asked().back().text, text(10909));
    EXPECT_EQ(dialogs().asked().back().icon, tav::dialogs::Icon::Information);
}

TEST_F(OutputWindowTest, TheContextMenuSearchesForItsText) {
    frmOutputWindow w;
    EXPECT_EQ(w.MNU_CONTEXT().actions().size(), 3);
    EXPECT_EQ(w.MNU_CONTEXT().actions()[1]->text(), text(10906));
    // The menu entry searches for text 5601. It is placed after "x" and a line break because a
    // match at the first character would not be found; that puts it at 2.
    w.txtDebugWindow()->setPlainText(QStringLiteral("x\n") + text(5601) + QStringLiteral(" 1\n"));
    w.txtDebugWindow()->setTextCursor(QTextCursor(w.txtDebugWindow()->document()));
    w.MNU_CONTEXT().actions()[1]->trigger();
    EXPECT_EQ(caret(w), 2);
}

TEST_F(OutputWindowTest, TheGridWidthStopsAtZeroAndComesBack) {
    frmOutputWindow w;
    w.show();
    w.resize(10, 300); // 150 twips: less than the 200 the grid keeps free
    EXPECT_EQ(w.MSFlexGrid1()->width(), 0);
    w.resize(600, 300);
    // 600 pixels are 9000 twips; less the 200 kept free, 8800 / 15 rounds to 587.
    EXPECT_EQ(w.MSFlexGrid1()->width(), qRound((600 * 15 - 200) / 15.0));
    w.resize(2000, 300); // at most 13000 twips: the four columns in whole pixels
    // Rounding the limit as a whole would give 867 pixels, but the rounded columns add up to 868.
    // The grid takes the larger sum, which keeps the scroll bar away.
    EXPECT_EQ(w.MSFlexGrid1()->width(), 67 + 3 * 267);
    // The scroll bars settle during event handling, so their state is read after it.
    QApplication::processEvents();
    EXPECT_FALSE(w.MSFlexGrid1()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(w.MSFlexGrid1()->verticalScrollBar()->isVisible());
    EXPECT_LE(w.MSFlexGrid1()->height(), 1280 / 15 + 1);
}

TEST_F(OutputWindowTest, TheMainWindowHostsItInItsDock) {
    frmMain& m = makeMain();
    frmOutputWindow* output = OutputWindow(m);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->DockState(), m.docking().dockWindowState(m.gobjDockWindowDebug()));
    // This is the free function, which finds the window through the main window; the text must
    // arrive as if it were sent to the window directly.
    DebugOutput(m, QStringLiteral("line"));
    EXPECT_EQ(output->txtDebugWindow()->toPlainText(), QStringLiteral("\nline"));
}

} // namespace
} // namespace tav::editor::testing
