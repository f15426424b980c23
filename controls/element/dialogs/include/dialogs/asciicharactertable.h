// The ASCII character table: a small modal window in which the user picks one character, code 1
// to 255, from a grid of all of them. The key configuration dialog shows it and reads the result
// from EditingState().gintASCIICharacterCode afterwards: the code chosen last (1-255), -1 after
// the table was cancelled, 0 before the table was first used. The table writes it only when a
// character is chosen or it is cancelled.
#pragma once

#include <QColor>
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace tav::element {

class frmASCIICharacterTable : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 17;
    static constexpr int Columns = 15;
    static constexpr int ColumnWidthTwips = 300;
    static constexpr int HelpContext = 2602;

    explicit frmASCIICharacterTable(QWidget* owner = nullptr);

    // The code held by the cell in `row` and `column` (both from 0): row × 15 + column + 1.
    static int CodeOfCell(int row, int column) { return row * Columns + column + 1; }
    // The text colour of a code: red for 1-32, black for 33-127, blue for 128-254, the window
    // text colour for 255.
    static QColor ColourOfCode(int code, const QColor& windowText);
    // "Code:0x41 (65d)" for 65: upper-case hex without leading zeros, then decimal.
    static QString StatusText(int code);

    // Chooses the grid's current cell, as a click on it or Enter in the grid does.
    void ChooseCurrentCell();

    QTableWidget* msgASCIICodes = nullptr;
    QLineEdit* txtBigCharacter = nullptr;
    QStatusBar* stbStatus = nullptr;
    QLabel* labASCIITableTitle = nullptr;
    QLabel* imgASCIITablePic = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillGrid();
    void hidePreview();
};

} // namespace tav::element
