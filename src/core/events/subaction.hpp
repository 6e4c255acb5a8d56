#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "events/aura.hpp"
#include "events/event_record.hpp"
#include "events/event_registry.hpp"
#include "events/gfx.hpp"
#include "events/hitbox.hpp"
#include "events/model_tags.hpp"
#include "events/sfx.hpp"
#include "events/throw_event.hpp"
#include "events/value_events.hpp"
#include "util/number.hpp"

namespace pebble {

// Fields of a 24-byte subaction table entry. Offsets are data-block offsets.
inline constexpr bits::Field kSubactionEntryFields[] = {
    {"name_offset", 0, 31, 0},    {"animation_offset", 1, 31, 0},
    {"animation_size", 2, 31, 0}, {"events_offset", 3, 31, 0},  // the script's first event
    {"position_flags", 4, 31, 0}, {"character_id", 5, 31, 0},
};

// One entry of a fighter's subaction table (one animation state, such as a jab) with its event
// script decoded into records. The script and the per-kind lists share the same records.
class Subaction {
public:
    static constexpr std::size_t kEntrySize = 24;

    // Copies the entry and decodes the script at its events offset from `data_block`, the
    // archive's load-time copy; the records join `registry` in script order. Decoding ends after
    // an end-of-script (0x00) or subroutine (0x1C) event and follows no jump. Refuses (Error) a
    // script that starts outside the data block, runs off its end or has an event past its end.
    Subaction(std::span<const std::uint8_t> entry, std::size_t index, std::string name,
              std::span<const std::uint8_t> data_block, EventRegistry& registry);

    std::uint32_t name_offset() const;
    std::uint32_t events_offset() const;
    void write_events_offset(std::uint32_t value);

    // Inserts `record` into the script at `position`; the per-kind lists stay as they are.
    void add_event(std::size_t position, std::shared_ptr<EventRecord> record);
    // Writes each record's bytes into `data_block` (the archive's live data block) at its
    // offset, in script order, so a later record wins where two overlap. Refuses (Error) a record
    // that would run past the block's end.
    void write_events(std::span<std::uint8_t> data_block) const;
    // Append every tag, in order, to each hitbox (throw) of the script; duplicates included.
    void add_hitbox_tags(const std::vector<std::string>& new_tags);
    void add_throw_tags(const std::vector<std::string>& new_tags);

    Bytes data;  // the entry's 24 bytes, written back into the table at the end of a run
    std::size_t index;
    std::string name;  // the name's bytes, without the terminating zero
    std::string friendly_name = "Nameless";
    std::vector<std::string> tags{std::string(model_tags::kSubaction)};
    bool custom = false;                       // marked for frame-speed injection
    Number fsm_multiplier = Number::whole(1);  // keeps the kind it was given in, for the log
    bool multiple_hits = false;

    std::vector<std::shared_ptr<EventRecord>> script;  // every record, the terminating one included
    std::vector<std::shared_ptr<Hitbox>> hitboxes;
    std::vector<std::shared_ptr<Throw>> throws;
    std::vector<std::shared_ptr<GFX>> gfx;
    std::vector<std::shared_ptr<SFX>> sfx;
    std::vector<std::shared_ptr<Aura>> auras;
    std::vector<std::shared_ptr<GoTo>> goto_events;
    std::vector<std::shared_ptr<Subroutine>> subroutine_events;

private:
    void get_events(std::span<const std::uint8_t> data_block, std::uint32_t offset, EventRegistry& registry);
};

}  // namespace pebble
