// The project statistics dialog of a channel: its number of display units and of keys. Shown
// modal by the work-space menu's Properties, owned by the system view's ParentWindow.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tav::systemview {

class ctlTAVSystemCreator;

class frmProperties : public QDialog {
    Q_OBJECT
public:
    // Shows the counts of `view` as they are now; the view is not kept.
    explicit frmProperties(const ctlTAVSystemCreator& view, QWidget* parent = nullptr);

    QLabel* labNPanels() const { return m_labNPanels; }
    QLabel* labnButtons() const { return m_labnButtons; }
    QPushButton* cmdOK() const { return m_cmdOK; }

private:
    QTabWidget* m_tab;
    QLabel* m_labNPanels;
    QLabel* m_labnButtons;
    QPushButton* m_cmdOK;
};

// Runs the dialog for `view` through the dialog seam.
void ShowProjectStatistics(const ctlTAVSystemCreator& view);

} // namespace tav::systemview
