#pragma once

#include <QFont>

namespace pebble::gui {

// Open Sans at the given size when it is installed, else the system's own face.
QFont open_sans(int point_size);

}  // namespace pebble::gui
