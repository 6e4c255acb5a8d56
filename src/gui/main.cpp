// pebblestorm-gui: the desktop window. It runs in the program's folder (found from wherever it
// is started); every path is relative to it.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include "application.hpp"
#include "util/error.hpp"
#include "util/random_seed.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/prompts.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    pebble::gui::set_up_application(application);
    pebble::gui::DialogPrompts prompts;
    try {
        pebble::gui::enter_program_folder();
        pebble::gui::PebblestormWindow window(pebble::gui::WindowFiles::read(), prompts, pebble::entropy_random());
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        QMessageBox::critical(nullptr, "Pebblestorm", QString("Pebblestorm cannot start: ") + error.what());
        return 1;
    }
}
