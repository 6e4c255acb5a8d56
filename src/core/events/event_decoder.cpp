// The event-script decoder of Subaction: one table row per event kind.
#include <algorithm>

#include "events/plain_events.hpp"
#include "events/subaction.hpp"
#include "util/data_block_range.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

using MakeRecord = std::shared_ptr<EventRecord> (*)(Bytes data, std::uint32_t offset, Subaction& subaction,
                                                    EventRegistry& registry);

// Hitbox, SFX and Aura are made through their `create`, which puts them on the registry's lists.
template <typename Record>
std::shared_ptr<Record> create_record(Bytes data, std::uint32_t offset, EventRegistry& registry) {
    // The test asks whether the type offers a matching `create`. Types with a private constructor,
    // such as Hitbox and Aura, could not be built by make_shared, and `if constexpr` keeps that
    // branch from being compiled for them.
    if constexpr (requires { Record::create(std::move(data), offset, registry); }) {
        return Record::create(std::move(data), offset, registry);
    } else {
        // Records built here never reach the registry; they are known only to the script and, for
        // listed kinds, to the subaction.
        return std::make_shared<Record>(std::move(data), offset);
    }
}

// Takes a Subaction it does not use so that its signature fits MakeRecord, and listed and unlisted
// kinds can share one table column.
template <typename Record>
std::shared_ptr<EventRecord> make(Bytes data, std::uint32_t offset, Subaction&, EventRegistry& registry) {
    return create_record<Record>(std::move(data), offset, registry);
}

// Also appends the record to the subaction's list of its kind.
template <typename Record, std::vector<std::shared_ptr<Record>> Subaction::*list>
std::shared_ptr<EventRecord> make_listed(Bytes data, std::uint32_t offset, Subaction& subaction,
                                         EventRegistry& registry) {
    // The type stays std::shared_ptr<Record> until the record is in its typed list; only the
    // return turns it into a pointer to EventRecord. Both pointers share one object, so a change
    // made through the list also shows in the script.
    auto record = create_record<Record>(std::move(data), offset, registry);
    (subaction.*list).push_back(record);
    return record;
}

// A record type with a size of its own gives the row its size, so the two cannot differ.
struct EventKind {
    // Compared with the command byte after its two low bits are cleared, so a row's value must be
    // a multiple of 4 or it can never match.
    std::uint8_t kind;
    // Length in bytes of the whole event, command byte included. It sets both how much is copied
    // into the record and how far the decoder steps, so a wrong size would make the following
    // events be read from the wrong place.
    std::uint8_t size;
    MakeRecord make;
    // Decoding stops after this event, which is itself still recorded.
    bool ends_script;
};

// The search takes the first row that matches, so a second row for the same kind would have no
// effect. A kSize too large for the 8-bit size column does not compile, because braces refuse a
// narrowing conversion.
constexpr EventKind kEventKinds[] = {
    {0x00, 4, make<Unknown>, true},  // end of script
    {0x04, 4, make<SyncTimer>, false},
    {0x08, AsyncTimer::kSize, make<AsyncTimer>, false},
    {0x0C, 4, make<SetLoop>, false},
    {0x10, 4, make<ExecuteLoop>, false},
    {0x14, GoTo::kSize, make_listed<GoTo, &Subaction::goto_events>, false},
    {0x18, 4, make<ReturnTo>, false},
    {0x1C, Subroutine::kSize, make_listed<Subroutine, &Subaction::subroutine_events>, true},
    {0x28, GFX::kSize, make_listed<GFX, &Subaction::gfx>, false},
    {0x2C, Hitbox::kSize, make_listed<Hitbox, &Subaction::hitboxes>, false},
    {0x3C, 4, make<PartialInvincibility>, false},
    {0x40, 4, make<Invincibility>, false},
    {0x44, SFX::kSize, make_listed<SFX, &Subaction::sfx>, false},
    {0x48, 4, make<RandomSmashSFX>, false},
    {0x4C, 4, make<Autocancel>, false},
    {0x50, 4, make<ReverseDirection>, false},
    {0x5C, 4, make<AllowIASA>, false},
    {0x60, 4, make<SpawnArticle>, false},
    {0x68, 4, make<BodyState>, false},
    {0x6C, 4, make<SetAllBoneStates>, false},
    {0x70, 4, make<SetBoneState>, false},
    {0x74, 4, make<ToggleFlag>, false},
    {0x78, 4, make<SetFlag>, false},
    {0x7C, 4, make<ModelMod>, false},
    {0x88, Throw::kSize, make_listed<Throw, &Subaction::throws>, false},
    {0x98, 28, make<PseudoRandomSFX>, false},
    {0x9C, 16, make<Unknown>, false},
    {0xAC, 4, make<Rumble>, false},
    {0xB8, Aura::kSize, make_listed<Aura, &Subaction::auras>, false},
    {0xCC, 4, make<SelfDamage>, false},
    {0xD0, 4, make<ContinuationControl>, false},
    {0xD8, 12, make<Unknown>, false},
    {0xDC, 12, make<SFXAndGFX>, false},
    {0xE0, 8, make<SmashCharge>, false},
    {0xE8, 16, make<WindEffect>, false},
};

// Any kind not in the table.
constexpr EventKind kUnlistedKind{0, 4, make<Unknown>, false};

// The two low bits of a command byte belong to the event's own fields.
constexpr std::uint8_t kKindMask = 0xFC;

// A command byte of 0x2D becomes 0x2D & 0xFC = 0x2C and finds the Hitbox row. The returned
// reference stays valid because the table and kUnlistedKind both have static lifetime.
const EventKind& event_kind(std::uint8_t command_byte) {
    const std::uint8_t kind = command_byte & kKindMask;
    const auto row = std::find_if(std::begin(kEventKinds), std::end(kEventKinds),
                                  [&](const EventKind& row) { return row.kind == kind; });
    return row != std::end(kEventKinds) ? *row : kUnlistedKind;
}

}  // namespace

// Walks the script from `offset`, appending one record per event until a kind that ends the
// script. Earlier content of `script` is not cleared, so a second call adds to it. If an Error is
// thrown midway, the records made so far stay in the script and in the lists they joined.
void Subaction::get_events(std::span<const std::uint8_t> data_block, std::uint32_t offset, EventRegistry& registry) {
    if (offset >= data_block.size()) {
        throw Error("events offset " + hex(offset) + " lies outside the data block (" + hex(data_block.size()) + ")");
    }
    std::size_t at = offset;
    while (true) {
        // Has to be tested on each round before the command byte is read, since a script without
        // an end event would otherwise be followed out of the block.
        if (at >= data_block.size()) {
            throw Error("script from " + hex(offset) + " runs past the end of the data block (" +
                        hex(data_block.size()) + ") without an end event");
        }
        const EventKind& kind = event_kind(data_block[at]);
        // The test above covers only the command byte; this one is for the event's full length and
        // must come before the iterators for the copy are formed.
        check_data_block_range(data_block.size(), at, kind.size, "event");
        const auto first = data_block.begin() + static_cast<std::ptrdiff_t>(at);
        // The record gets its own copy of the bytes, so later edits to it leave `data_block`
        // unchanged, and `at` is kept as its place of origin. Registry and per-kind lists are
        // filled inside `make`, before the record joins the script.
        script.push_back(kind.make(Bytes(first, first + kind.size), static_cast<std::uint32_t>(at), *this, registry));
        if (kind.ends_script) return;
        // A Hitbox at 0x100 is 20 bytes long, so the next command byte is read at 0x114. No row
        // has size 0, nor has kUnlistedKind, so the walk always moves forward and must reach an
        // ending event or an Error.
        at += kind.size;
    }
}

}  // namespace pebble
