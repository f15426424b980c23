// How a key element shows the button wizard and the properties box: the functions its dialog
// hooks (element/modconstants.h) call.
#pragma once

class QWidget;

namespace tav::element {

class ctlTAVBaseElement;

// Shows the button wizard modally for `element`, owned by `owner` (may be nullptr), starting on
// page `startPage` (2 for an element of type Led, else 1), and returns when every page has
// closed. The wizard works on the element itself; the element's OpenConfigurationDialog has
// saved its definition and set the layer budget before. True when the wizard was shown.
bool ShowButtonWizard(ctlTAVBaseElement& element, QWidget* owner, int startPage);

// Shows the properties box modally for `element`, owned by `owner` (may be nullptr), and returns
// when the user has closed it. True when it was shown.
bool ShowPropertiesDialog(ctlTAVBaseElement& element, QWidget* owner);

} // namespace tav::element
