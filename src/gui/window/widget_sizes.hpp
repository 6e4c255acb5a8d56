#pragma once

#include <QFontMetrics>
#include <QWidget>

namespace pebble::gui {

// Widths and heights given in characters and lines of the widget's own font.
inline void set_width_in_characters(QWidget* widget, int characters) {
    widget->setMinimumWidth(QFontMetrics(widget->font()).horizontalAdvance('0') * characters + 16);
}

inline int height_of_lines(const QWidget* widget, int lines) {
    return QFontMetrics(widget->font()).lineSpacing() * lines + 10;
}

}  // namespace pebble::gui
