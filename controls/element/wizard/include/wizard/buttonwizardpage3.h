// Page 3 of the button wizard, the closing page: OK keeps what the earlier pages wrote into the
// element and makes it report the project as modified; Back returns to the page that showed it;
// Cancel puts back the definition the element had when its editing opened.
#pragma once

#include "wizard/buttonwizardpage.h"

class QPushButton;

namespace tav::element {

class frmButtonWizardPage3 : public ButtonWizardPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = 2003;

    // Loads the page at the wizard's position.
    explicit frmButtonWizardPage3(QWidget* owner = nullptr);

    // The position kept, the saved definition back into the element, the back mark cleared.
    // 0, or 1 when there was no element to restore.
    int CancelWizard();

    QPushButton* cmdBack = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    // The user's cancel: Cancel, Esc and the close box.
    void reject() override;

private:
    void Ok();
    void Back();
};

} // namespace tav::element
