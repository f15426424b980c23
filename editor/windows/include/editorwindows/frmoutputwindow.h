// The output window of the dock "DEBUGWINDOW": three tabs at its foot, the grid of the key last
// reported (press and release codes and LED function of each layer), the output text where the
// build, the transfer and the project loading write their lines, and a free test text. It is the
// build's listing box. User-interface thread only.
#pragma once

#include <compiler/compilerinterfaces.h>

#include <QMenu>
#include <QWidget>

#include <cstdint>

class QAction;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace tav::editor {

class frmOutputWindow : public QWidget, public tav::compiler::CompilerListing {
    Q_OBJECT
public:
    explicit frmOutputWindow(QWidget* parent = nullptr);
    ~frmOutputWindow() override;

    QTabWidget* sstOutputWindow() const { return m_sstOutputWindow; }
    QTableWidget* MSFlexGrid1() const { return m_MSFlexGrid1; }
    QPlainTextEdit* txtDebugWindow() const { return m_txtDebugWindow; }
    QPlainTextEdit* txtTestWindow() const { return m_txtTestWindow; }
    QMenu& MNU_CONTEXT() { return m_MNU_CONTEXT; }

    // Appends CR LF and the line to the output text and scrolls to its end. Unbounded: a writer
    // that needs a cap keeps its own.
    void DebugOutput(const QString& line);
    // Fills columns 1 to 3 of rows 1 to 4: press, release and the LED function's name. 0, or 1
    // after a failure.
    std::int32_t ShowKeyDefinition(const QString (&press)[4], const QString (&release)[4],
                                   const std::int32_t (&ledTypes)[4]);
    // Searches the output text for `text` without regard to case, from one character after the
    // caret; asks whether to go on from the start when nothing follows (text 10908), and says
    // when the text is nowhere (text 10909).
    void FindNextInOutput(const QString& text);
    // Shows tab 0 (grid), 1 (output text) or 2 (test text).
    void SelectTab(int tab);
    // The dock window's state value the layout follows (0 docked; 1 floating, 2 hidden); 0 when
    // the window is in no dock.
    int DockState() const;
    // Lays the tabs, the texts and the grid out for the window's size.
    void LayoutControls();

    // The build's listing box.
    void SelectListingTab() override;
    void SetListingText(const QString& text) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFixedCells();
    void showTab(int tab);
    void showContextMenu(const QPoint& globalPos);

    QTabWidget* m_sstOutputWindow;
    QTableWidget* m_MSFlexGrid1;
    QPlainTextEdit* m_txtDebugWindow;
    QPlainTextEdit* m_txtTestWindow;
    QMenu m_MNU_CONTEXT;
    QAction* m_MNU_CONTEXT_GOTONEXTLINKCONNECTOR = nullptr;
    QAction* m_MNU_CONTEXT_GOTONEXTDEVICE = nullptr;
    QAction* m_MNU_GOTO_NEXTLAYER = nullptr;
};

} // namespace tav::editor
