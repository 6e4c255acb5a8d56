#include "application.hpp"

#include <QApplication>
#include <QStyleFactory>

#include "window/fonts.hpp"

namespace pebble::gui {

void set_up_application(QApplication& application) {
    application.setStyle(QStyleFactory::create("Fusion"));
    application.setFont(open_sans(9));
}

}  // namespace pebble::gui
