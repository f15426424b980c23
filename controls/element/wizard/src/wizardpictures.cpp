/*
 * Paints the pictures at run time with QPainter, apart from the warning, which comes from the
 * application's style. The painted ones start as a transparent pixmap, and two shared helpers draw
 * a key cap and an LED into the area the caller gives, so the title and the element kinds look
 * alike. Nothing is cached: a call builds its pixmap anew. QPixmap and the style need a
 * QApplication to exist first.
 */
#include "wizardpictures.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace tav::element::pictures {

namespace {

QPixmap blank(const QSize& size) {
    QPixmap pixmap(size);
    // A new QPixmap has undefined contents, so it must be cleared before painting; the transparent
    // fill lets the page show through around the shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A key cap filling `area`: a rounded body with a lighter top face.
void drawKeyCap(QPainter& p, const QRectF& area) {
    const qreal radius = area.height() / 6;
    QLinearGradient body(area.topLeft(), area.bottomLeft());
    body.setColorAt(0, QColor(0xE8, 0xEC, 0xF2));
    body.setColorAt(1, QColor(0x9A, 0xA6, 0xB8));
    p.setPen(QPen(QColor(0x4A, 0x55, 0x68), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(area, radius, radius);
    // The bottom inset (22%) is larger than the top one (8%), which leaves a dark front edge. A 26
    // by 26 cap gets a face of about 19.8 by 18.2.
    const QRectF face = area.adjusted(area.width() * 0.12, area.height() * 0.08,
                                      -area.width() * 0.12, -area.height() * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xF9, 0xFC));
    p.drawRoundedRect(face, radius * 0.7, radius * 0.7);
}

void drawLed(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour) {
    QRadialGradient glow(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(180), 1));
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

} // namespace

QPixmap TitlePicture(const QSize& size) {
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The cap is a centred square of 80% of the shorter side: a size of 100 by 60 gives side 48 at
    // (26, 6).
    const qreal side = std::min(size.width(), size.height()) * 0.8;
    const QRectF cap((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    drawKeyCap(p, cap);
    drawLed(p, cap.topLeft() + QPointF(side * 0.28, side * 0.28), side * 0.08,
            QColor(0x2E, 0xB8, 0x3C));
    // Three strokes for the codes the key sends.
    p.setPen(QPen(QColor(0x2B, 0x57, 0xA5), std::max<qreal>(1.5, side / 20), Qt::SolidLine,
                  Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // The strokes sit at 45%, 55% and 65% of the cap's height and get shorter from the right:
        // 50%, 42% and 34% of side.
        const qreal y = cap.top() + side * (0.45 + 0.1 * i);
        p.drawLine(QPointF(cap.left() + side * 0.25, y),
                   QPointF(cap.right() - side * (0.25 + 0.08 * i), y));
    }
    return pixmap;
}

QPixmap DeletePicture() {
    QPixmap pixmap = blank(QSize(16, 16));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return pixmap;
}

QPixmap AttentionPicture() {
    const QStyle* style = QApplication::style();
    return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32);
}

QPixmap ElementKindPicture(const QString& key) {
    // Unknown keys leave before anything is painted, so the last branch below can only mean
    // KEYSWITCH. A new kind needs an entry here as well as a branch.
    if (key != QLatin1String("BUTTON") && key != QLatin1String("KEYSWITCH") &&
        key != QLatin1String("LED")) {
        return QPixmap();
    }
    QPixmap pixmap = blank(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("BUTTON")) {
        drawKeyCap(p, QRectF(3, 3, 26, 26));
    } else if (key == QLatin1String("LED")) {
        drawLed(p, QPointF(16, 16), 11, QColor(0xD8, 0x30, 0x30));
    } else {
        // A lock cylinder with its key slot.
        p.setPen(QPen(QColor(0x4A, 0x55, 0x68), 1.5));
        p.setBrush(QColor(0xC8, 0xA4, 0x3C));
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(QColor(0x3A, 0x3A, 0x3A));
        p.drawRoundedRect(QRectF(14, 6, 4, 20), 2, 2);
    }
    return pixmap;
}

} // namespace tav::element::pictures
