/*
 * Shows a frameless splash window that fades in on a timer, then passes control to a callback and
 * closes. Load() centres and shows the window, runs pending events, fills in the version text and
 * starts the timer. From then on tick() does the work, with m_counter as its clock and
 * m_handedOver making sure the callback runs at most once.
 */
#include "editorshell/frmsplash.h"

#include "editorshell/usersettings.h"

#include <element/helpscale.h>

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace tav::editor {

namespace {

// Rounds to the nearest pixel, by default with halves going to the even one. At 15 twips per pixel
// the 7830 by 4785 window becomes 522 by 319.
int px(double twips, double twipsPerPixel) {
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

} // namespace

frmSplash::frmSplash(std::function<void()> handOver)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_handOver(std::move(handOver)),
      m_labVersion(new QLabel(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    // close() in tick() therefore only hides the widget; it stays alive until its owner destroys
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const double tx = tav::element::TwipsPerPixelX();
    const double ty = tav::element::TwipsPerPixelY();
    setFixedSize(px(7830, tx), px(4785, ty));
    m_labVersion->setObjectName(QStringLiteral("labVersion"));
    m_labVersion->setGeometry(px(5280, tx), px(840, ty), px(2295, tx), px(255, ty));
    m_labVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labVersion->setAttribute(Qt::WA_TranslucentBackground);
    m_labVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_timTimer.setObjectName(QStringLiteral("timTimer"));
    connect(&m_timTimer, &QTimer::timeout, this, &frmSplash::tick);
}

void frmSplash::Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // Invisible until the first tick sets an opacity.
    setWindowOpacity(0.0);
    show();
    QApplication::processEvents();
    FadeIn(winId(), 5);
    m_labVersion->setText(QStringLiteral("Version ") + ProgramSettingsVersion());
    m_timTimer.start(kTickMs);
}

// Runs pending events once per step and leaves the opacity to tick(). Step 5 gives 52 passes, for
// 0 to 255; a step of zero would never end, hence the guard.
void frmSplash::FadeIn(WId, int step) {
    if (step <= 0) {
        return;
    }
    for (int value = 0; value <= 255; value += step) {
        QApplication::processEvents();
    }
}

void frmSplash::tick() {
    if (m_handedOver) {
        return;
    }
    // A counter of 51 gives opacity 0.2; from 256 upward the opacity is left as it is.
    if (m_counter < 256) {
        setWindowOpacity(m_counter / 255.0);
    }
    if (m_counter >= kHandOverAt) {
        // Set before the callback, which may run an event loop of its own and let a queued tick
        // in. The callback must not delete this widget, because close() and m_counter are still
        // used after it returns.
        m_handedOver = true;
        setWindowOpacity(1.0);
        m_timTimer.stop();
        if (m_handOver) {
            m_handOver();
        }
        close();
    }
    m_counter += kStep;
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width(), height());
    background.setColorAt(0.0, QColor(18, 52, 104));
    background.setColorAt(1.0, QColor(36, 110, 170));
    painter.fillRect(rect(), background);
    // A row of keys, the suite's subject.
    painter.setPen(Qt::NoPen);
    // Everything scales with the window: at 319 pixels high a key is 35 wide, with 43.75 from one
    // key to the next.
    const int key = height() / 9;
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(i == 2 ? QColor(250, 190, 40) : QColor(255, 255, 255, 60));
        painter.drawRoundedRect(QRectF(width() * 0.08 + i * key * 1.25, height() * 0.62, key, key),
                                4, 4);
    }
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(height() / 8);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(width() * 0.08, height() * 0.28, width() * 0.84, height() * 0.2),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvel Tavora"));
    QFont subtitle = font();
    subtitle.setPixelSize(height() / 20);
    painter.setFont(subtitle);
    painter.drawText(QRectF(width() * 0.08, height() * 0.46, width() * 0.84, height() * 0.1),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Key layout editor"));
}

} // namespace tav::editor
