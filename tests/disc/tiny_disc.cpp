/*
 * Builds a small disc image, writes it to a temporary folder and opens it as a DiscImage. The
 * write must come first, because the disc is opened by path.
 */
#include "disc/tiny_disc.hpp"

#include "util/file_io.hpp"

namespace pebble::test {

std::vector<TinyFile> TinyDiscTest::standard_files() {
    return {
        {"b.dat", 0x5000, counting(0x40, 0xB0)}, {"sub", 0x4100, Bytes(0x10), true},
        {"a.dat", 0x4000, counting(0x30, 0xA0)}, {"c.dat", 0x4000, {}},
        {"d.dat", 0x6000, counting(0x10, 0xD0)}, {"e.dat", 0x4800, counting(0x8, 0xE0)},
    };
}

TinyDiscTest::TinyDiscTest() : source_bytes(tiny_image(standard_files(), kLength)) {
    write_whole_file(source_path(), source_bytes);
    // The callback fills `messages`, which is declared before `disc` and so outlives it.
    disc = std::make_unique<DiscImage>(source_path(), [this](const std::string& line) { messages.push_back(line); });
}

}  // namespace pebble::test
