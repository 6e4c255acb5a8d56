/*
 * Prepares the process before its window opens: the shared look and the application name first,
 * then the working directory. The order matters, since Qt builds the AppDataLocation path from the
 * application name.
 */
#include "application.hpp"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStyleFactory>

#include "run/installed_copy.hpp"
#include "util/program_folder.hpp"
#include "window/fonts.hpp"

namespace pebble::gui {

namespace {

std::filesystem::path local_path(const QString& folder) { return std::filesystem::path(folder.toStdString()); }

}  // namespace

void set_up_application(QApplication& application) {
    QApplication::setApplicationName(kProgramName);
    application.setStyle(QStyleFactory::create("Fusion"));
    application.setFont(open_sans(9));
}

void enter_program_folder() {
    const std::filesystem::path programs = local_path(QCoreApplication::applicationDirPath());
    const std::filesystem::path user = local_path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The About box says where the player's files went.
    (void)prepare_installed_copy(programs, user);
    // Searched after prepare_installed_copy, so that a user folder made by that call can already
    // be found on the first start.
    const std::filesystem::path folder = find_program_folder({local_path(QDir::currentPath()), programs, user});
    std::filesystem::current_path(folder);
}

}  // namespace pebble::gui
