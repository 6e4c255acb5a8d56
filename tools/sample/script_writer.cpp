/*
 * Packs the events of a script into big-endian words appended to one buffer. Values are masked to
 * their field's width and shifted into place, and free bits come from the shared generator, so an
 * extra event with noise also changes whatever is drawn after it. Jump targets stay relative to
 * the script until finish() learns where the script starts.
 */
#include "script_writer.hpp"

#include "archive_writer.hpp"
#include "util/error.hpp"

namespace pebble::sample {
namespace {

constexpr std::uint32_t command(std::uint8_t kind) { return std::uint32_t{kind} << 24; }

// Bits of a word that the format does not interpret, per record.
constexpr std::uint32_t kCommandLowBits = 0x03000000;
// Each free mask must stay clear of the fields packed into the same word, since noise is combined
// with OR and would corrupt them.
constexpr std::uint32_t kHitboxWord0Free = 0x03FC0600;  // id bits 25..18, bits 10..9
constexpr std::uint32_t kHitboxWord3Free = 0x0000001F;
constexpr std::uint32_t kHitboxWord4Free = 0x00020003;
constexpr std::uint32_t kThrowWord0Free = 0x007FFE00;  // bits 22..9 (type sits in 25..23)
constexpr std::uint32_t kThrowWord1Free = 0x0000001F;
constexpr std::uint32_t kThrowWord2Free = 0x0007FFFF;
constexpr std::uint32_t kSfxWord1Free = 0xFFF00000;
constexpr std::uint32_t kAuraFree = 0x00007FFF;

}  // namespace

void ScriptWriter::hitbox(const HitboxFields& f) {
    // Masking drops high bits rather than clamping: a damage of 600 is stored as 88.
    word(command(event_kind::kHitbox) | (noise() & kHitboxWord0Free) | (f.bone & 0x7F) << 11 | (f.damage & 0x1FF));
    // The signed offsets keep their low 16 bits in two's complement, so -2 is stored as 0xFFFE.
    word((f.size & 0xFFFF) << 16 | (static_cast<std::uint32_t>(f.zoffset) & 0xFFFF));
    word((static_cast<std::uint32_t>(f.yoffset) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(f.xoffset) & 0xFFFF));
    word((f.angle & 0x1FF) << 23 | (f.growth & 0x1FF) << 14 | (f.setkb & 0x1FF) << 5 | (noise() & kHitboxWord3Free));
    word((f.base & 0x1FF) << 23 | (f.element & 0x1F) << 18 | (f.shielddamage & 0x7F) << 10 | (f.sfx & 0xFF) << 2 |
         (noise() & kHitboxWord4Free));
}

void ScriptWriter::throw_event(const ThrowFields& f) {
    word(command(event_kind::kThrow) | (f.type & 0x7) << 23 | (noise() & kThrowWord0Free) | (f.damage & 0x1FF));
    word((f.angle & 0x1FF) << 23 | (f.growth & 0x1FF) << 14 | (f.setkb & 0x1FF) << 5 | (noise() & kThrowWord1Free));
    word((f.base & 0x1FF) << 23 | (f.element & 0xF) << 19 | (noise() & kThrowWord2Free));
}

void ScriptWriter::sfx(std::uint32_t id) {
    word(command(event_kind::kSfx) | (noise() & 0x00FFFFFF));
    word((noise() & kSfxWord1Free) | (id & 0xFFFFF));
    word(noise());
}

void ScriptWriter::gfx(std::uint32_t id) {
    // The id straddles two words: 0x12345 puts 0x0001 in the low half of this one and 0x2345 in
    // the high half of the next.
    word(command(event_kind::kGfx) | (noise() & 0x00FF0000) | id >> 16);
    word((id & 0xFFFF) << 16 | (noise() & 0xFFFF));
    for (int i = 0; i < 3; ++i) word(noise());
}

void ScriptWriter::aura(std::uint32_t id) {
    word(command(event_kind::kAura) | (id & 0x1FF) << 15 | (noise() & kAuraFree));
}

void ScriptWriter::timer(std::uint8_t kind, std::uint32_t frames) { word(command(kind) | (frames & 0xFF)); }

void ScriptWriter::set_loop(std::uint32_t count) { word(command(event_kind::kSetLoop) | (count & 0xFF)); }

void ScriptWriter::plain(std::uint8_t kind, std::uint32_t size) {
    if (size == 0 || size % 4 != 0) throw Error("a sample event is a whole number of words");
    // Noise also reaches the low two bits of the command byte, so kind 0x10 may appear as 0x10 to
    // 0x13.
    word(command(kind) | (noise() & (kCommandLowBits | 0x00FFFFFF)));
    for (std::uint32_t i = 4; i < size; i += 4) word(noise());
}

void ScriptWriter::go_to(std::uint32_t target) {
    word(command(event_kind::kGoTo));
    // Recorded after the command word and before the placeholder, so size() is exactly the
    // position of the word to patch.
    jumps_.push_back({size(), target});
    word(0);
}

void ScriptWriter::return_to() { word(command(event_kind::kReturnTo)); }

void ScriptWriter::subroutine(std::uint32_t events_offset) {
    word(command(event_kind::kSubroutine));
    // Unlike a jump target, this offset is written as given and finish() does not adjust it.
    word(events_offset);
}

void ScriptWriter::end() { word(command(event_kind::kEnd)); }

Bytes ScriptWriter::finish(std::uint32_t start) const {
    // Patching a copy leaves the writer unchanged, so it can be finished again for another start.
    // With start 0x40, a jump to 0x10 is written as 0x50.
    Bytes bytes = bytes_;
    for (const JumpFixup& jump : jumps_) write_be32(bytes, jump.word_position, start + jump.target);
    return bytes;
}

void ScriptWriter::word(std::uint32_t value) { append_be32(bytes_, value); }

}  // namespace pebble::sample
