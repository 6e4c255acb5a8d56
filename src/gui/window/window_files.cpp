/*
 * Loads the options and the flag catalogues, then checks that Qt can read the logo and the icon of
 * each maker page, so a bad icon ends in an Error before any WindowFiles is returned.
 */
#include "window/window_files.hpp"

#include <QImageReader>

#include "util/error.hpp"
#include "window/maker_pages.hpp"

namespace pebble::gui {

namespace {

void require_icon(const char* path) {
    QImageReader reader(path);
    if (!reader.canRead())
        throw Error(std::string("cannot read the icon ") + path + ": " + reader.errorString().toStdString());
}

}  // namespace

WindowFiles WindowFiles::read() {
    Options options = Options::read(kOptionsFile);
    FlagCatalogues catalogues = FlagCatalogues::read();
    require_icon(kLogoIcon);
    for (const MakerPage& page : kMakerPages) require_icon(page.icon);
    return {std::move(options), std::move(catalogues)};
}

}  // namespace pebble::gui
