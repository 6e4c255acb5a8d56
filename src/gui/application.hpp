#pragma once

class QApplication;

namespace pebble::gui {

// The look every window of the program shares (the same style on every system, Open Sans when
// it is installed) and the name its per-user data folder is found by.
void set_up_application(QApplication& application);

// Makes the program's own folder the working directory: where it was started if Data/ is
// there, else beside the executable, else the per-user data folder, which an installed copy
// makes at its first start. None holding the program's files is an Error naming the folders
// tried and what to put there.
void enter_program_folder();

}  // namespace pebble::gui
