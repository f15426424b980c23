/*
 * Makes the given element the current one in the editing state and then runs a wizard page or the
 * properties box as a modal dialog on the stack. The order matters, because the dialogs get no
 * element argument and read it from that state while they are constructed.
 */
#include "wizard/buttonwizard.h"

#include "wizard/buttonwizardpage1.h"
#include "wizard/buttonwizardpage2.h"
#include "wizard/propertiesbutton.h"

#include "element/ctltavbaseelement.h"
#include "element/modconstants.h"

#include "platform/dialogs.h"

#include <utility>

namespace tav::element {

bool ShowButtonWizard(ctlTAVBaseElement& element, QWidget* owner, int startPage) {
    EditingState().gctlActualBaseElement = &element;
    // Each page is loaded afresh when it is shown and unloaded when it closes.
    if (startPage == 2) {
        frmButtonWizardPage2 page2(owner, true);
        dialogs::execDialog(page2);
    } else {
        frmButtonWizardPage1 page1(owner);
        dialogs::execDialog(page1);
    }
    return true;
}

bool ShowPropertiesDialog(ctlTAVBaseElement& element, QWidget* owner) {
    EditingState().gctlActualBaseElement = &element;
    frmPropertiesButton box(owner);
    dialogs::execDialog(box);
    return true;
}

} // namespace tav::element
