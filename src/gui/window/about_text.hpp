#pragma once

#include <QString>

namespace pebble::gui {

// Help → About: the program's version and every library and tool it is built with or runs,
// each with its version where the build knows it and its licence.
QString about_text();

}  // namespace pebble::gui
