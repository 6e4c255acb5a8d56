/*
 * Emits clicked() when the left button is released, then lets QLabel handle the event as well.
 */
#include "window/link_label.hpp"

#include <QMouseEvent>

namespace pebble::gui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet("color: blue;");
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace pebble::gui
