// frmSelectConnectedTargetSystem: when both a local panel and a Windows CE panel were found at
// start-up, the user chooses which one transfers go to. Two options (the CE panel first and
// selected, then the local panel), a note and OK; no Cancel and no close box, so a choice is
// always made.
#pragma once

#include "editorstate/projectstate.h"

#include <QDialog>

class QRadioButton;

namespace tav::editor {

class frmSelectConnectedTargetSystem : public QDialog {
    Q_OBJECT
public:
    // Captions from `connection` (translated, "@" marker); OK writes the choice back into it.
    frmSelectConnectedTargetSystem(udtConnectionInfo& connection, QWidget* parent = nullptr);

    QRadioButton* optCESystem() const { return m_optCE; }
    QRadioButton* optLocalSystem() const { return m_optLocal; }

    void accept() override;
    // Without Cancel, Escape does not close the dialog.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    udtConnectionInfo& m_connection;
    QRadioButton* m_optCE = nullptr;
    QRadioButton* m_optLocal = nullptr;
};

// Shows the dialog modal over `parent` (through the dialog seam) and applies the choice.
void ChooseConnectedTargetSystem(udtConnectionInfo& connection, QWidget* parent);

} // namespace tav::editor
