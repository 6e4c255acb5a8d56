// Writes event-script seeds from a fighter's archive: per subaction, its table entry with the
// script moved to offset 0, followed by the script's bytes (up to 512), as the event_script target
// reads its input.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "events/field_lookup.hpp"
#include "events/subaction.hpp"
#include "fighters/fighter_dat.hpp"
#include "util/bitfield.hpp"
#include "util/file_io.hpp"

namespace {
// Looked up from the entry table at compile time; the same field is read below and then
// overwritten, so both touch the same bits.
constexpr pebble::bits::Field kEventsOffset = pebble::field_of(pebble::kSubactionEntryFields, "events_offset");
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: script_seeds ARCHIVE OUT_DIR COUNT\n";
        return 2;
    }
    auto bytes = std::make_shared<pebble::Bytes>(pebble::read_whole_file(argv[1]));
    const pebble::FighterDat dat(argv[1], bytes, [](const std::string&) {});
    const pebble::Bytes& block = dat.data_block();
    const std::uint32_t table = dat.ft_subactions_offset();
    // The division drops a partial entry at the table's end, so each entry read is whole.
    const std::size_t count =
        std::min<std::size_t>(std::stoul(argv[3]), (dat.ft_subactions_end() - table) / pebble::Subaction::kEntrySize);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t at = table + index * pebble::Subaction::kEntrySize;
        // A copy, so that changing the offset below leaves the archive's own block as it was.
        pebble::Bytes entry(block.begin() + at, block.begin() + at + pebble::Subaction::kEntrySize);
        const std::uint32_t script = static_cast<std::uint32_t>(pebble::bits::read_field(entry, kEventsOffset));
        // No bytes can be taken from past the block. The index still advances, so file numbers
        // stay subaction numbers and may have gaps.
        if (script >= block.size()) continue;
        // The event_script target passes on only what follows the entry as the data block, so the
        // script begins at 0 there.
        pebble::bits::write_field(entry, kEventsOffset, 0);
        // The end is clamped to the block: with 1000 bytes and a script at 800, 200 bytes are
        // copied, not 512.
        entry.insert(entry.end(), block.begin() + script,
                     block.begin() + std::min<std::size_t>(block.size(), script + 512));
        std::ofstream(std::filesystem::path(argv[2]) / ("script-" + std::to_string(index)), std::ios::binary)
            .write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
    }
}
