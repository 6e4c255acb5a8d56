/*
 * Loads what the window needs before it opens and stops at the first failure: options, then
 * catalogues, then icons.
 */
#include "window/window_files.hpp"

#include <QImageReader>

#include "util/error.hpp"

namespace pebble::gui {

namespace {

constexpr const char* kIcons[] = {kLogoIcon, "Data/twitch.png", "Data/twitter.png", "Data/youtube.png",
                                  "Data/bluesky.png"};

void require_icon(const char* path) {
    QImageReader reader(path);
    // canRead() looks for a readable image format without decoding the whole picture, so damage
    // further in can go unnoticed.
    if (!reader.canRead())
        throw Error(std::string("cannot read the icon ") + path + ": " + reader.errorString().toStdString());
}

}  // namespace

WindowFiles WindowFiles::read() {
    Options options = Options::read(kOptionsFile);
    FlagCatalogues catalogues = FlagCatalogues::read();
    for (const char* icon : kIcons) require_icon(icon);
    return {std::move(options), std::move(catalogues)};
}

}  // namespace pebble::gui
