// The colour catalogue file, read and checked against files of the sizes it names.
#include "colors/color_catalogue.hpp"
#include "input_file.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pebble::fuzz::InputFile file("colors.json");
    try {
        const pebble::ColorCatalogue catalogue = pebble::read_color_catalogue(file.write(data, size));
        const auto blank = std::make_shared<pebble::Bytes>(4096);
        pebble::check_color_catalogue(catalogue, "colors.json", [&](std::string_view) { return blank; });
    } catch (const pebble::Error&) {
    }
    return 0;
}
