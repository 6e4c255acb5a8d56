/*
 * Builds the interface font, checking the installed families because QFont silently substitutes
 * missing ones.
 */
#include "window/fonts.hpp"

#include <QFontDatabase>
#include <QStringList>

namespace pebble::gui {

QFont open_sans(int point_size) {
    QFont font = QFontDatabase::families().contains("Open Sans") ? QFont("Open Sans") : QFont();
    font.setPointSize(point_size);
    return font;
}

}  // namespace pebble::gui
