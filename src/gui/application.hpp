#pragma once

class QApplication;

namespace pebble::gui {

// The look every window of the program shares: the same style on every system, Open Sans when
// it is installed.
void set_up_application(QApplication& application);

}  // namespace pebble::gui
