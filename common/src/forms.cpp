/*
 * Changes the stacking of a caller's window and reads the caption height from the Qt style.
 * Form_OnTop acts once, while Form_OnTopMost sets a lasting flag.
 */
#include "common/forms.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace tav::common {

void Forms::HideWindow(QWidget* lngWindowHandle) const {
    Q_UNUSED(lngWindowHandle);
}

std::int32_t Forms::Form_OnTop(QWidget* lngWindowHandle) const {
    if (lngWindowHandle) {
        lngWindowHandle->raise();
        lngWindowHandle->activateWindow();
    }
    return 0;
}

std::int32_t Forms::Form_OnTopMost(QWidget* lngWindowHandle) const {
    // A window that already has the flag is left alone, so repeated calls do not re-create it.
    if (!lngWindowHandle || lngWindowHandle->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return 0;
    }
    // Changing the flags re-creates the native window and hides it; put it back as it was.
    const bool visible = lngWindowHandle->isVisible();
    const QRect geometry = lngWindowHandle->geometry();
    lngWindowHandle->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    lngWindowHandle->setGeometry(geometry);
    if (visible) {
        lngWindowHandle->show();
    }
    return 0;
}

std::int32_t Forms::HeightOfCaption() const {
    // The style needs a QApplication; without one the height is 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return 0;
    }
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

} // namespace tav::common
