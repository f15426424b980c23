/*
 * Draws a dashed black frame along the widget's own edge and lets mouse events pass through to
 * whatever lies below it.
 */
#include "dragframe.h"

#include <QPainter>

namespace tav::systemview {

DragFrame::DragFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DragFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    // The outline is drawn one pixel beyond the rectangle's size at right and bottom, so without
    // the -1 those two sides would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tav::systemview
