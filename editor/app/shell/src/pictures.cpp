/*
 * Paints command and status icons in code on a 16 by 16 pixmap, chosen by a string key.
 * CommandPicture() looks its key up in a table of painting functions, while StatusPicture() and
 * PictureByKey() compare against fixed keys; all of them end in draw(), which supplies the pixmap
 * and the painter. The shape helpers change pen and brush without restoring them, so the order of
 * calls inside a glyph matters. A key that matches nothing gives a null picture, which callers can
 * test for.
 */
#include "editorshell/pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tav::editor {

namespace {

using Glyph = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kBlue(38, 98, 178);
const QColor kPanel(226, 232, 240);

// Runs one glyph on a fresh pixmap, so pen and brush settings cannot leak from one icon to the
// next. QPixmap needs a running QGuiApplication, so pictures can only be made once that exists.
QPixmap draw(const Glyph& glyph) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents; without this fill the areas a glyph leaves bare would
    // show them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    glyph(painter);
    return pixmap;
}

// A small display unit: the frame most unit commands show.
void unit(QPainter& p, const QRectF& r) {
    // Coordinates ending in .5 put a one-pixel pen in the middle of a pixel, so straight edges
    // stay sharp despite the antialiasing. Most glyphs here rely on this.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPanel);
    p.drawRect(r);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    // The blue screen is inset by 2 and ends at half height: a 10 by 9 unit gets one of 6 by 2.5.
    // Width and height must both exceed 4, or nothing is left of it. The painter is left with no
    // pen and a blue brush, so callers set their own before drawing on.
    p.drawRect(r.adjusted(2, 2, -2, -r.height() / 2));
}

// A sheet of paper with a folded corner.
void page(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // These two lines close the cut corner into a small triangle, which reads as the fold.
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
}

// Shared by two commands; FileOpenProject adds an arrow on top, FileOpenExplorer uses it plain.
void folder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath shape;
    shape.moveTo(1.5, 4.5);
    shape.lineTo(5.5, 4.5);
    shape.lineTo(7, 6);
    shape.lineTo(14.5, 6);
    shape.lineTo(14.5, 13.5);
    shape.lineTo(1.5, 13.5);
    shape.closeSubpath();
    p.drawPath(shape);
}

// Draws a lens with an optional sign in it. Any non-empty sign gets the horizontal stroke and "+"
// adds the vertical one, so "-" needs no case of its own.
void magnifier(QPainter& p, const QString& sign) {
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    // Starts at 10, just inside the lens rim, so that handle and rim join without a gap.
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(kBlue, 1.6));
    if (!sign.isEmpty()) {
        // The lens spans 1.5 to 11, so its centre is 6.25; both strokes run 2.45 to either side of
        // it.
        p.drawLine(QPointF(3.8, 6.25), QPointF(8.7, 6.25));
    }
    if (sign == QLatin1String("+")) {
        p.drawLine(QPointF(6.25, 3.8), QPointF(6.25, 8.7));
    }
}

// Each direction is a shaft with a two-stroke head at both ends. With both flags set the shafts
// cross at (8, 8), which gives the fit-to-page icon.
void arrows(QPainter& p, bool vertical, bool horizontal) {
    p.setPen(QPen(kBlue, 1.5));
    if (vertical) {
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(5, 4.5), QPointF(8, 1.5));
        p.drawLine(QPointF(11, 4.5), QPointF(8, 1.5));
        p.drawLine(QPointF(5, 11.5), QPointF(8, 14.5));
        p.drawLine(QPointF(11, 11.5), QPointF(8, 14.5));
    }
    if (horizontal) {
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(4.5, 5), QPointF(1.5, 8));
        p.drawLine(QPointF(4.5, 11), QPointF(1.5, 8));
        p.drawLine(QPointF(11.5, 5), QPointF(14.5, 8));
        p.drawLine(QPointF(11.5, 11), QPointF(14.5, 8));
    }
}

// The shackle is sized from the body, so the caller must leave room above it: a closed lock
// reaches 0.8 of the body height over the body's top.
void padlock(QPainter& p, const QRectF& body, bool open = false) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::NoBrush);
    // An open lock has its shackle lifted.
    const double lift = open ? body.height() * 0.35 : 0.0;
    // For the body (3.5, 7.5, 9, 7) the closed shackle box is 5.4 by 8.4 with its top at 1.9, and
    // its middle, where the legs begin, is at 6.1.
    const QRectF shackle(body.left() + body.width() * 0.2, body.top() - body.height() * 0.8 - lift,
                         body.width() * 0.6, body.height() * 1.2);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
    // is the upper half of the ellipse.
    p.drawArc(shackle, 0, 180 * 16);
    // Only the left leg comes free when open: with the body above, lift is 2.45 and the leg ends
    // at 6.1, short of the body at 7.5. The right leg reaches the body in both states.
    p.drawLine(QPointF(shackle.left(), shackle.center().y()),
               QPointF(shackle.left(), open ? shackle.center().y() + lift : body.top()));
    p.drawLine(QPointF(shackle.right(), shackle.center().y()),
               QPointF(shackle.right(), body.top()));
    // The body is painted last so that it covers the ends of the legs.
    p.setBrush(QColor(214, 170, 40));
    p.drawRect(body);
}

// Built on the first call and kept for the rest of the run. It holds painting functions rather
// than finished pictures, so building it draws nothing. Keys match exactly, including case:
// "InsertNewDisplayunit" has a small u, and changing a key here without its callers makes that
// icon vanish.
const QHash<QString, Glyph>& glyphs() {
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("FileNew"), [](QPainter& p) { page(p); }},
        {QStringLiteral("FileOpenProject"),
         [](QPainter& p) {
             folder(p);
             p.setPen(QPen(QColor(20, 140, 40), 1.6));
             p.drawLine(QPointF(11, 1.5), QPointF(11, 6.5));
             p.drawLine(QPointF(8.5, 4), QPointF(11, 1.5));
             p.drawLine(QPointF(13.5, 4), QPointF(11, 1.5));
         }},
        {QStringLiteral("FileSaveProject"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             // Painted from back to front: the case first, then the two lighter parts over it.
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4.5, 1.5, 7, 5));
             p.setBrush(kPanel);
             p.drawRect(QRectF(3.5, 9.5, 9, 5));
         }},
        {QStringLiteral("FileOpenExplorer"), [](QPainter& p) { folder(p); }},
        {QStringLiteral("ProjectSetup"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(60, 60, 70));
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(QColor(200, 200, 205));
             p.drawRect(QRectF(4.5, 1.5, 7, 4));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(3.5, 8.5, 9, 6));
         }},
        {QStringLiteral("HelpHelp"),
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(1, 1, 14, 14));
             p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
             // drawPath also fills open paths, so the brush is cleared before the curve is
             // stroked.
             p.setBrush(Qt::NoBrush);
             QPainterPath mark;
             mark.moveTo(5.5, 6);
             mark.cubicTo(5.5, 3, 10.5, 3, 10.5, 6);
             mark.cubicTo(10.5, 8, 8, 8, 8, 10);
             p.drawPath(mark);
             // A point drawn with a round cap becomes a dot as wide as the pen, here 1.8.
             p.drawPoint(QPointF(8, 12.6));
         }},
        {QStringLiteral("EditDeleteDisplayUnit"),
         [](QPainter& p) {
             unit(p, QRectF(1.5, 1.5, 10, 9));
             p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
             p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
         }},
        {QStringLiteral("InsertNewDisplayunit"),
         [](QPainter& p) {
             unit(p, QRectF(1.5, 3.5, 10, 9));
             p.setPen(QPen(QColor(20, 140, 40), 2));
             p.drawLine(QPointF(13, 1), QPointF(13, 7));
             p.drawLine(QPointF(10, 4), QPointF(16, 4));
         }},
        {QStringLiteral("ViewVextraport"),
         [](QPainter& p) {
             unit(p, QRectF(1.5, 2.5, 13, 11));
             // The port numbers "1" and "2" as strokes: text would load a font for one icon.
             p.setPen(QPen(Qt::white, 1.2));
             p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 7.5));
             QPainterPath two;
             two.moveTo(8.5, 4.2);
             two.quadTo(10, 3, 11.3, 4.2);
             two.lineTo(8.5, 7.5);
             two.lineTo(11.5, 7.5);
             // unit() leaves a blue brush set, which would otherwise fill the open curve of the 2.
             p.setBrush(Qt::NoBrush);
             p.drawPath(two);
         }},
        {QStringLiteral("DeviceDefineLockedDevices"),
         [](QPainter& p) {
             unit(p, QRectF(0.5, 1.5, 9, 8));
             // Drawn after the unit so that the lock covers its lower right corner.
             padlock(p, QRectF(8.5, 9.5, 7, 5.5));
         }},
        {QStringLiteral("ProjectCreate"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(2.5, 1.5, 9, 13));
             p.setPen(QPen(kBlue, 1));
             // Gives y = 4, 7 and 10, so the text lines sit at 4.5, 7.5 and 10.5.
             for (int y = 4; y <= 10; y += 3) {
                 p.drawLine(QPointF(4.5, y + 0.5), QPointF(9.5, y + 0.5));
             }
             p.setPen(QPen(QColor(200, 120, 0), 2));
             p.drawLine(QPointF(9, 12), QPointF(15, 6));
         }},
        {QStringLiteral("ProjectTransfer"),
         [](QPainter& p) {
             // The unit comes first because the arrow's tip, at x = 9.5, reaches 2 into it.
             unit(p, QRectF(7.5, 5.5, 8, 8));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(20, 140, 40));
             QPainterPath arrow;
             arrow.moveTo(0.5, 5);
             arrow.lineTo(5, 5);
             arrow.lineTo(5, 2);
             arrow.lineTo(9.5, 6.5);
             arrow.lineTo(5, 11);
             arrow.lineTo(5, 8);
             arrow.lineTo(0.5, 8);
             arrow.closeSubpath();
             p.drawPath(arrow);
         }},
        {QStringLiteral("EditAlignTop"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(QPointF(1, 1.5), QPointF(15, 1.5));
             unit(p, QRectF(2.5, 3.5, 5, 11));
             unit(p, QRectF(9.5, 3.5, 5, 6));
         }},
        {QStringLiteral("EditAlignBottom"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
             // Both units must end at the same height: 1.5 + 11 and 6.5 + 6 are both 12.5.
             unit(p, QRectF(2.5, 1.5, 5, 11));
             unit(p, QRectF(9.5, 6.5, 5, 6));
         }},
        {QStringLiteral("EditFitTogether"),
         [](QPainter& p) {
             // The first unit ends at 7.5 and the second starts at 8.5, so their outlines fill
             // neighbouring pixel columns and appear to touch.
             unit(p, QRectF(0.5, 3.5, 7, 9));
             unit(p, QRectF(8.5, 3.5, 7, 9));
         }},
        {QStringLiteral("EditLockPosition"),
         [](QPainter& p) { padlock(p, QRectF(3.5, 7.5, 9, 7)); }},
        {QStringLiteral("ViewDeviceOverviewTabbed"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPanel);
             p.drawRect(QRectF(1.5, 4.5, 13, 10));
             p.setBrush(kBlue);
             // The tabs end at 1.5 + 3 = 4.5, the top edge of the panel, so tab and panel share
             // one line.
             p.drawRect(QRectF(1.5, 1.5, 5, 3));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(6.5, 1.5, 5, 3));
         }},
        {QStringLiteral("ViewDeviceOverviewHorizontal"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPanel);
             p.drawRect(QRectF(1.5, 1.5, 13, 6));
             p.drawRect(QRectF(1.5, 8.5, 13, 6));
         }},
        {QStringLiteral("ViewDeviceOverviewVertical"),
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPanel);
             p.drawRect(QRectF(1.5, 1.5, 6, 13));
             p.drawRect(QRectF(8.5, 1.5, 6, 13));
         }},
        {QStringLiteral("ViewZoomPlus"), [](QPainter& p) { magnifier(p, QStringLiteral("+")); }},
        {QStringLiteral("ViewZoomMinus"), [](QPainter& p) { magnifier(p, QStringLiteral("-")); }},
        {QStringLiteral("ViewMagnifier"), [](QPainter& p) { magnifier(p, QString()); }},
        {QStringLiteral("ViewFitToHeight"), [](QPainter& p) { arrows(p, true, false); }},
        {QStringLiteral("ViewFitToWidth"), [](QPainter& p) { arrows(p, false, true); }},
        {QStringLiteral("ViewFitToPage"), [](QPainter& p) { arrows(p, true, true); }},
    };
    return table;
}

} // namespace

// Paints the icon anew on each call; nothing is cached here, so a caller that needs it often
// should keep the result.
QIcon CommandPicture(const QString& commandKey) {
    if (const auto it = glyphs().find(commandKey); it != glyphs().end()) {
        return QIcon(draw(it.value()));
    }
    return {};
}

// Accepts just the two connection keys. PictureByKey() relies on the null pixmap returned for any
// other key to tell that there is no such picture.
QPixmap StatusPicture(const QString& pictureKey) {
    const bool connected = pictureKey == QLatin1String(kPictureConnected);
    if (!connected && pictureKey != QLatin1String(kPictureNotConnected)) {
        return {};
    }
    return draw([connected](QPainter& p) {
        unit(p, QRectF(0.5, 1.5, 11, 9));
        p.setPen(QPen(Qt::white, 1));
        // The state shows only in the badge colour, green when connected and red when not; the
        // unit behind it is the same.
        p.setBrush(connected ? QColor(30, 160, 60) : QColor(190, 40, 40));
        p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    });
}

} // namespace tav::editor

namespace tav::editor {

// Tries the two lock keys first and leaves the rest to StatusPicture(). Command keys are not
// looked up here, so "FileNew" gives a null icon unless it equals one of the fixed keys.
QIcon PictureByKey(const QString& pictureKey) {
    if (pictureKey == QLatin1String(kPictureLockedOn) ||
        pictureKey == QLatin1String(kPictureLockedOff)) {
        const bool open = pictureKey == QLatin1String(kPictureLockedOff);
        // Uses the same body rectangle as the EditLockPosition glyph, so the closed lock looks the
        // same in both places.
        return QIcon(draw([open](QPainter& p) { padlock(p, QRectF(3.5, 7.5, 9, 7), open); }));
    }
    const QPixmap status = StatusPicture(pictureKey);
    return status.isNull() ? QIcon() : QIcon(status);
}

} // namespace tav::editor
