#include "fighters/frame_speed_injection.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "events/fsm.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

bool gets_injection(const Fighter& fighter) {
    return std::find(std::begin(kNoInjectionFighters), std::end(kNoInjectionFighters),
                     std::string_view(fighter.name)) == std::end(kNoInjectionFighters);
}

// Appends the copies of the fighter's marked scripts behind its data block. Offsets inside the
// archive count from the data block or the string table, so none of them moves.
void append_copies(Fighter& fighter) {
    FighterDat& archive = *fighter.dat_file;
    const std::size_t first_copy = DAT::kHeaderSize + std::size_t{archive.data_block_size()};
    std::size_t insert_position = first_copy;
    Bytes copies;
    for (Subaction& subaction : fighter.subactions) {
        if (!subaction.custom) continue;
        auto fsm = std::make_shared<FSM>();
        fsm->set_speed_multiplier(subaction.fsm_multiplier.as_double());
        subaction.add_event(0, std::move(fsm));
        subaction.write_events_offset(static_cast<std::uint32_t>(insert_position - DAT::kHeaderSize));
        for (const auto& record : subaction.script)
            copies.insert(copies.end(), record->data.begin(), record->data.end());
        insert_position += get_script_length(subaction.script);
    }
    if (copies.empty()) return;
    // Every copy's offset lies below the grown size, so one check covers them all.
    if (archive.file_data()->size() + copies.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw Error(archive.file_name() + ": the copied scripts would grow the archive past 4 GiB");
    }
    archive.insert_data(copies, first_copy);
}

}  // namespace

void inject_frame_speed_events(std::vector<Fighter>& fighters) {
    for (Fighter& fighter : fighters) {
        with_context(fighter.name, [&] {
            if (gets_injection(fighter)) {
                append_copies(fighter);
            } else {
                for (Subaction& subaction : fighter.subactions) subaction.custom = false;
            }
        });
    }
}

std::size_t get_script_length(const std::vector<std::shared_ptr<EventRecord>>& script) {
    std::size_t length = 0;
    for (const auto& record : script) length += record->data.size();
    return length;
}

}  // namespace pebble
