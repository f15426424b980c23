// Page 2 of the button wizard: the LED function of the element's LED. It offers the functions
// that the element's target system drives (a set of its own for device interface mode) and that
// no other element uses in any of the four layers, sorted by name, or no function; Next writes the
// chosen one to all four layers and shows page 3. Page 1 shows it for keys with an LED; an
// element of type Led starts on it, and there Back ends the wizard as Cancel does.
#pragma once

#include "wizard/buttonwizardpage.h"

class QPushButton;

namespace tav::element {

class RestrictedComboBox;

class frmButtonWizardPage2 : public ButtonWizardPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = 2002;

    // Loads the page for EditingState().gctlActualBaseElement at the wizard's position.
    // `firstPage`: the page opens the wizard (an element of type Led).
    explicit frmButtonWizardPage2(QWidget* owner = nullptr, bool firstPage = false);

    // The position kept, the saved definition back into the element, the back mark cleared.
    // 0, or 1 when there was no element to restore.
    int CancelWizard();

    QLabel* labAllavailableLEDFunctions = nullptr;
    RestrictedComboBox* cmbLEDTypes = nullptr;
    QPushButton* cmdDeleteLED = nullptr;
    QLabel* imgAttention = nullptr;
    QLabel* labAllLedsAlreadyDefined = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdForward = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    // The user's cancel: Cancel, Esc and the close box.
    void reject() override;

private:
    void load();
    void FillLedList();
    void Forward();
    void Back();

    bool m_firstPage = false;
};

} // namespace tav::element
