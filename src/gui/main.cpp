// pebblestorm-gui: the desktop window. Run it in the program's folder; every path is relative to it.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "application.hpp"
#include "model/random_seed.hpp"
#include "util/error.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/prompts.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    pebble::gui::set_up_application(application);
    pebble::gui::DialogPrompts prompts;
    try {
        pebble::gui::PebblestormWindow window(pebble::gui::WindowFiles::read(), prompts, pebble::gui::window_random());
        window.show();
        return application.exec();
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        QMessageBox::critical(nullptr, "Pebblestorm", QString("Pebblestorm cannot start: ") + error.what());
        return 1;
    }
}
