#pragma once

#include <filesystem>

#include "model/options.hpp"
#include "util/program_folder.hpp"
#include "window/main_screen.hpp"

namespace pebble::gui {

// The files the window reads at start-up, beside the program.
inline constexpr const char* kLogoIcon = "Data/logo.ico";

struct WindowFiles {
    Options options;
    FlagCatalogues catalogues;

    // Reads the options and the four catalogues and checks the icons; any of them missing or
    // unreadable is an Error naming it, and the window does not open.
    static WindowFiles read();
};

}  // namespace pebble::gui
