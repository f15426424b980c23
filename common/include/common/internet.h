// Opening web addresses in the user's browser.
#pragma once

#include "common/osbasics.h"

#include <QString>

class QWidget;

namespace tav::common {

class Internet {
public:
    // Asks the desktop to open `URL`; only http and https addresses are opened, anything else is
    // ignored, and nothing goes through a shell. Reports nothing; the window style is left to
    // the browser.
    void OpenInternet(QWidget* lngWindowHandle, const QString& URL,
                      T_WindowStyle WindowStyle) const;
};

} // namespace tav::common
