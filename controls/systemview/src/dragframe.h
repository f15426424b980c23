// The dashed frame that follows the pointer while a unit group is dragged. It takes no pointer
// input, so the drag keeps going to the unit under it.
#pragma once

#include <QWidget>

namespace tav::systemview {

class DragFrame : public QWidget {
public:
    explicit DragFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tav::systemview
