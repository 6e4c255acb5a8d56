// The archive container and the fighter data block inside it: a fighter is built from the
// input as from a fighter's archive (its subactions' scripts decoded, its attributes read) and
// written back.
#include <memory>

#include "fighters/fighter.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto quiet = [](const std::string&) {};
    try {
        auto bytes = std::make_shared<pebble::Bytes>(data, data + size);
        auto dat = std::make_unique<pebble::FighterDat>("PlFz.dat", bytes, quiet);
        (void)dat->get_strings();
        pebble::EventRegistry registry;
        pebble::Fighter fighter("Fuzz", std::move(dat), registry, quiet);
        fighter.write_back();
    } catch (const pebble::Error&) {
    }
    return 0;
}
