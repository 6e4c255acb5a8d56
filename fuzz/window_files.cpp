// The window's own files: the input read as the options file and as a flag catalogue, then
// written and read back as the window would on a change.
#include "flagset/catalogue.hpp"
#include "input_file.hpp"
#include "model/options.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pebble::fuzz::InputFile file("window.json");
    const std::filesystem::path& path = file.write(data, size);
    try {
        pebble::gui::Options options = pebble::gui::Options::read(path);
        (void)options.online_service();
        (void)options.link("Twitch");
        options.set_log(!options.log());
        options.write(path);
        (void)pebble::gui::Options::read(path);
    } catch (const pebble::Error&) {
    }
    try {
        pebble::Catalogue catalogue = pebble::Catalogue::read(file.write(data, size));
        catalogue.add_or_replace({"Fuzz", "/x/", "", ""});
        catalogue.write(path);
        (void)pebble::Catalogue::read(path);
    } catch (const pebble::Error&) {
    }
    return 0;
}
