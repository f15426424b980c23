/*
 * Shows the closing step of the wizard, opened modally by page 2's Forward. Leaving it hands
 * control back there, and the shared gblnButtonWizardBack flag tells page 2 whether to stay open
 * (Back) or to close as well (OK). OK also reports the project as modified and stores the
 * position, while Cancel goes through CancelLaterPage.
 */
#include "wizard/buttonwizardpage3.h"

#include "element/ctltavbaseelement.h"
#include "element/modconstants.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tav::element {

frmButtonWizardPage3::frmButtonWizardPage3(QWidget* owner)
    : ButtonWizardPage(owner, QStringLiteral("@2901"), QStringLiteral("@2909")) {
    cmdBack = new QPushButton(QStringLiteral("@112"), this);
    cmdOK = new QPushButton(QStringLiteral("@100"), this);
    cmdCancel = new QPushButton(QStringLiteral("@101"), this);
    for (QPushButton* button : {cmdBack, cmdOK, cmdCancel}) {
        buttonRow()->addWidget(button);
        SetHelpContext(button, HelpContext);
    }
    cmdOK->setDefault(true);
    connect(cmdBack, &QPushButton::clicked, this, &frmButtonWizardPage3::Back);
    connect(cmdOK, &QPushButton::clicked, this, &frmButtonWizardPage3::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmButtonWizardPage3::reject);

    // Loading: any step that fails is skipped.
    MoveToWizardPosition();
    ScaleTitlePicture();
    Translate();
}

int frmButtonWizardPage3::CancelWizard() {
    return CancelLaterPage();
}

// Esc arrives here too, as QDialog maps it to reject, so both ways out run CancelWizard before the
// dialog ends.
void frmButtonWizardPage3::reject() {
    CancelWizard();
    QDialog::reject();
}

void frmButtonWizardPage3::Ok() {
    cmdOK->setEnabled(false);
    if (ctlTAVBaseElement* ctl = element()) {
        ctl->RaiseProjectModified();
    }
    // With the flag false, Forward on page 2 runs on to its own CloseByProgram.
    EditingState().gblnButtonWizardBack = false;
    SavePosition();
    CloseByProgram();
}

void frmButtonWizardPage3::Back() {
    EditingState().gblnButtonWizardBack = true;
    CloseByProgram();
}

} // namespace tav::element
