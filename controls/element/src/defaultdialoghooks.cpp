// The dialogs a key element opens by default. They live in the same library as the element but
// are wired here, in one place, so that the element itself knows them only through its hooks.
#include "dialogs/configurationdialog.h"
#include "element/modconstants.h"
#include "wizard/buttonwizard.h"

namespace tav::element {

ElementDialogHooks DefaultElementDialogHooks() {
    ElementDialogHooks hooks;
    hooks.ConfigurationDialog = &ShowConfigurationDialog;
    hooks.ButtonWizard = &ShowButtonWizard;
    hooks.PropertiesDialog = &ShowPropertiesDialog;
    return hooks;
}

} // namespace tav::element
