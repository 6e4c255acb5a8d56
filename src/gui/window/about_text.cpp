/*
 * Builds the about text from the program's version, a local table with one bullet per library or
 * tool, and the folder the program runs in. The versions of Qt, OpenSSL and libpng are asked of
 * the libraries in use, so they can differ from the headers compiled against.
 */
#include "window/about_text.hpp"

#include <openssl/crypto.h>
#include <png.h>
#include <nlohmann/json.hpp>

#include <QtGlobal>
#include <filesystem>

#include "util/version.hpp"

namespace pebble::gui {

namespace {

struct Component {
    const char* name;
    QString version;
    const char* use;
    const char* licence;
};

// The JSON library is header-only, so its macros give the version that was compiled in.
QString json_version() {
    return QString("%1.%2.%3")
        .arg(NLOHMANN_JSON_VERSION_MAJOR)
        .arg(NLOHMANN_JSON_VERSION_MINOR)
        .arg(NLOHMANN_JSON_VERSION_PATCH);
}

}  // namespace

QString about_text() {
    const Component components[] = {
        {"Qt", qVersion(), "the window, the online request", "LGPL-3.0"},
        {"nlohmann/json", json_version(), "options, catalogues and the log", "MIT"},
        {"OpenSSL", OpenSSL_version(OPENSSL_VERSION_STRING), "seeding and the online request", "Apache-2.0"},
        {"libpng", png_get_libpng_ver(nullptr), "the spoiler page's pictures", "libpng licence"},
        {"Open Sans", "", "the font, where installed", "Apache-2.0"},
        {"xdelta3", "", "delta patches (a separate program)", "GPL-2.0-or-later"},
    };
    QString text = QString("Pebblestorm %1\n\nMakes a randomized copy of your own clean disc image.\n\nBuilt with:")
                       .arg(PEBBLE_VERSION);
    for (const Component& component : components) {
        // The blank before a version travels with it, so an empty version leaves no gap: Open Sans
        // reads "Open Sans: the font, where installed, Apache-2.0" after its bullet.
        text += QString("\n• %1%2: %3, %4")
                    .arg(component.name, component.version.isEmpty() ? QString() : " " + component.version,
                         component.use, component.licence);
    }
    // The window runs in the program folder, which is where the player's own files go.
    text += QString("\n\nYour files (options, custom flags, game kit, music) are in %1")
                .arg(QString::fromStdString(std::filesystem::current_path().string()));
    return text;
}

}  // namespace pebble::gui
