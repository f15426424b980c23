#include "common/internet.h"

#include "platform/launcher.h"

namespace tav::common {

void Internet::OpenInternet(QWidget* lngWindowHandle, const QString& URL,
                            T_WindowStyle WindowStyle) const {
    // The desktop's browser decides its own window; the owner and show command have no say.
    Q_UNUSED(lngWindowHandle);
    Q_UNUSED(WindowStyle);
    launcher::openWebPage(URL);
}

} // namespace tav::common
