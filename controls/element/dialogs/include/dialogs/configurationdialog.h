// The key configuration dialog: the expert editor of one key element's definition. For the four
// key layers it shows the display strings of the press and release code sequences in a grid, the
// LED function of the element's LED per layer, and the user's note, and lets the user change all
// of them: by capturing key presses, by the pickers of its pop-up menu (ASCII characters, special
// panel functions, Windows shortcuts, non-standard codes), by copying and pasting whole sequences
// and by removing entries.
//
// It edits EditingState().gctlActualBaseElement in place: every command that changes a code
// sequence stores the element's record at once; the grid texts, LED functions and note reach the
// element on OK. Cancel, Esc (while key capture is off) and the close box put back
// EditingState().gudtSavedBaseElementInfo. Its position and grid column widths are kept in the
// user's PARAMETERS settings. While it exists it is registered as EditingState()
// .frmConfigurationDialog, through which the buffer operations and the key capture reach its grid.
// User-interface thread only; shown modally by ShowConfigurationDialog.
#pragma once

#include "dialogs/codecelltarget.h"
#include "element/modconstants.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScreen;
class QStatusBar;
class QTabWidget;

namespace tav::element {

class RestrictedComboBox;

// The code grid: 5 rows × 3 columns, row 0 and column 0 fixed. The fixed row is the grid's column
// header and the fixed column its row header, so they stay in sight however the data cells
// scroll; the header corner holds the Layer title. Its own members address cells as the dialog
// does: row 0 the titles, rows 1-4 the layers, column 0 the layer numbers, column 1 press and
// column 2 release. The current cell is always a data cell. It never edits, copies to the system
// clipboard or searches by typed letters; a right button press leaves the current cell where it
// is. Its size hint is exactly what shows every cell without scrolling.
class ScanCodeGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int Rows = 5;
    static constexpr int Columns = 3;

    explicit ScanCodeGrid(QWidget* parent = nullptr);
    void keyboardSearch(const QString&) override {}

    // The current cell: rows 1-4, columns 1-2 (0 while no cell is current).
    int Row() const;
    int Column() const;
    // Makes a data cell current; other cells are ignored.
    void SetCurrentCell(int row, int column);

    // Any cell: "" / nothing for one outside the grid.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    void SetCellForeColor(int row, int column, const QColor& colour);
    void SetCellBackColor(int row, int column, const QColor& colour);
    // The item behind a cell (the header items for row 0 and column 0); nullptr for the corner
    // and for a cell outside the grid.
    QTableWidgetItem* Cell(int row, int column) const;
    // Where a cell is drawn, in the grid's own coordinates (an empty rectangle outside the grid).
    QRect CellRect(int row, int column) const;

    // Column widths in pixels; column 0 is the layer numbers' width.
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rightButtonPressed(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* cornerButton() const;

    QString m_cornerText;
    QColor m_cornerColour;
    int m_layerWidth = 40;
};

// The note box: typing and pasting stop at the maximum length (a line break counts two
// characters, as the stored note holds CR LF); a note set by the program is never cut.
class NoteBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 1000;
    explicit NoteBox(QWidget* parent = nullptr);
    // The note as stored (line breaks CR LF) and its length in stored characters.
    QString storedText() const;
    void setStoredText(const QString& text);
    int storedLength() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int roomFor(int replaced) const;
    QString m_loaded;
    QString m_loadedRaw;
};

class frmConfigurationDialog : public QDialog,
                               public ConfigurationDialogAccess,
                               public CodeCellTarget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9345;
    static constexpr int HeightTwips = 3750;
    static constexpr int HelpContext = 2000;
    // Used when a stored value is missing, not a number or would put the dialog off the screen.
    static constexpr int DefaultColumnWidthTwips[3] = {600, 4100, 4100};

    // Loads the dialog for EditingState().gctlActualBaseElement (set by the element's
    // OpenConfigurationDialog) and registers it as the open configuration dialog. Stored settings
    // that cannot be used give the defaults. A failure while loading (the element's LED question
    // failing, for one) is shown in a message box ("<number>, <description>"); the dialog then
    // stores its place, is not registered and is not Loaded().
    explicit frmConfigurationDialog(QWidget* owner = nullptr);
    ~frmConfigurationDialog() override;

    // False when the loading failed; such a dialog is never shown.
    bool Loaded() const { return m_loaded; }

    // True when at least one LED list shows a function other than LedNotEnabled.
    bool AnyLEDDefined() const;
    // True when at least one data cell of the grid holds text.
    bool AnyScanCodeDefined() const;

    // --- Editing commands (also reached by keys, mouse and the pop-up menu) ------------------
    // Copy the current cell: 0, or 1 when the cell is empty (the clipboard is then emptied).
    int CopyScanCodes();
    // Paste into the current cell, replacing its text and sequence when the layer's budget
    // allows: 0, or 1 when the clipboard is empty.
    int PasteScanCodes();
    // Remove the first / last entry of the current cell, text and code group together.
    void RemoveFirstEntry();
    void RemoveLastEntry();
    // Insert a character by Alt + keypad digits (the ASCII character table).
    void InsertASCIICharacter();
    // Show the pickers; each appends to the current cell itself when the user confirms it.
    void ShowSpecialFunctionPicker();
    void ShowWindowsShortcutPicker();
    void ShowNonStandardCodePicker();
    // Key capture on or off (messages 5822 / 5823 when the switch fails).
    void ToggleDirectInput();
    // Key capture off, unconditionally; does not bind Esc to Cancel again.
    void StopDirectInput();
    // Shows the pop-up menu at a global position.
    void ShowPopupMenu(const QPoint& globalPosition);
    // True while Esc acts as Cancel.
    bool EscapeIsCancel() const { return m_escapeIsCancel; }

    // --- ConfigurationDialogAccess -------------------------------------------------------------
    QWidget* CaptureWindow() const override;
    QWidget* FocusCatcher() const override;
    void FocusAfterCapture() override;
    int GridRow() const override;
    int GridColumn() const override;
    int GridRows() const override;
    int GridColumns() const override;
    QString CellText(int row, int column) const override;
    void SetCellText(int row, int column, const QString& text) override;
    void SetCellForeColor(int row, int column, std::int32_t colour) override;
    void SetCellBackColor(int row, int column, std::int32_t colour) override;
    void SetGridEnabled(bool enabled) override;
    int SelectedCodeType() const override;
    QString NoteText() const override;
    enumLedType ShownLedFunction(int list) const override;

    // --- CodeCellTarget (for the pickers) -----------------------------------------------------
    AppendResult AppendCodes(const std::vector<std::int32_t>& makeCodes,
                             const std::vector<std::int32_t>& breakCodes, int codeType) override;
    void AppendToCurrentCellText(const QString& text) override;
    void AddEntryToCurrentCell(const QString& name) override;
    void CheckScanCodeSyntax() override;
    QString TargetSystem() const override;
    std::int32_t DeviceType() const override;

    // Shows `type` in LED list `list` (0-3): the entry of that function, or its name alone.
    void ShowLedFunction(int list, enumLedType type);

    // --- Controls ------------------------------------------------------------------------------
    QTabWidget* sstScanCode = nullptr;
    QGroupBox* fraButton = nullptr;
    QLabel* labButtonTitel = nullptr;
    ScanCodeGrid* msgScanCodes = nullptr;
    QGroupBox* fraCodeType = nullptr;
    std::array<QRadioButton*, 3> optCodeType{};
    QPushButton* cmdFocusCatcher = nullptr;
    QGroupBox* fraLed = nullptr;
    QLabel* labLedTitel = nullptr;
    std::array<RestrictedComboBox*, 4> cmbLEDTypes{};
    std::array<QPushButton*, 4> cmdDeleteLED{};
    QLabel* Label1 = nullptr;
    NoteBox* txtButtonNotes = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QStatusBar* stbStatusBar = nullptr;
    QMenu* MNU_POPUP = nullptr;
    QAction* MNU_POPUP_ASCII = nullptr;
    QAction* MNU_SPECIALKEY = nullptr;
    QAction* MNU_POPUP_WINDOWSKEY = nullptr;
    QAction* MNU_POPUP_NONSTANDARDCODE = nullptr;
    QAction* MNU_DUMMY = nullptr;
    QAction* MNU_POPUP_COPY = nullptr;
    QAction* MNU_POPUP_PASTE = nullptr;

public slots:
    // Cancel: puts the saved definition back and closes.
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void load();
    void RestoreDialogPosition();
    // Moves the dialog so that it lies wholly on `screen` (nullptr: the screen it is on).
    void keepOnScreen(const QScreen* screen);
    void InitScanCodeGrid();
    void PlaceFocusCatcher();
    void FillLedLists();
    void AddLedToLists(enumLedType function);
    QString GetLedTypeText(enumLedType function) const;
    void ShowLedTypes();
    void ShowKeyStrings();
    int RestoreKeyDefinition();
    void SaveDialogPosition();
    void UpdateNoteCounter();
    void ok();
    bool handleGridKey(QKeyEvent* event);
    void highlightCurrentCell();
    ctlTAVBaseElement* element() const;
    udtZukBaseElement_ZUK_SCANCODE* currentSequence(udtZukBaseElement_ScanCodeInfo& record) const;

    QString m_counterText;
    bool m_escapeIsCancel = false;
    bool m_closing = false;
    bool m_loaded = false;
    // The function each LED list shows by name when no entry is current.
    std::array<enumLedType, 4> m_shownLed{};
    std::array<int, 3> m_columnWidthTwips{};
};

// Shows the key configuration dialog modally for `element`, owned by `owner` (may be nullptr),
// and returns when it has closed. The element must be the actual element of the editing state;
// its OpenConfigurationDialog sets it. True when the dialog was shown; false when its loading
// failed (the user has been told).
bool ShowConfigurationDialog(ctlTAVBaseElement& element, QWidget* owner);

} // namespace tav::element
