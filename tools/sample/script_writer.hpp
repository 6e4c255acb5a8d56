#pragma once

#include <cstdint>
#include <vector>

#include "sample_random.hpp"
#include "util/bytes.hpp"

namespace pebble::sample {

// Event kinds the sample scripts use by name; the full kind table is the decoder's business.
namespace event_kind {
inline constexpr std::uint8_t kEnd = 0x00;
inline constexpr std::uint8_t kSyncTimer = 0x04;
inline constexpr std::uint8_t kAsyncTimer = 0x08;
inline constexpr std::uint8_t kSetLoop = 0x0C;
inline constexpr std::uint8_t kExecuteLoop = 0x10;
inline constexpr std::uint8_t kGoTo = 0x14;
inline constexpr std::uint8_t kReturnTo = 0x18;
inline constexpr std::uint8_t kSubroutine = 0x1C;
inline constexpr std::uint8_t kGfx = 0x28;
inline constexpr std::uint8_t kHitbox = 0x2C;
inline constexpr std::uint8_t kSfx = 0x44;
inline constexpr std::uint8_t kThrow = 0x88;
inline constexpr std::uint8_t kAura = 0xB8;
}  // namespace event_kind

struct HitboxFields {
    std::uint32_t bone;
    std::uint32_t damage;
    std::uint32_t size;
    std::int32_t zoffset;
    std::int32_t yoffset;
    std::int32_t xoffset;
    std::uint32_t angle;
    std::uint32_t growth;
    std::uint32_t setkb;
    std::uint32_t base;
    std::uint32_t element;
    std::uint32_t shielddamage;
    std::uint32_t sfx;
};

struct ThrowFields {
    std::uint32_t type;  // 0 throw, 1 release
    std::uint32_t damage;
    std::uint32_t angle;
    std::uint32_t growth;
    std::uint32_t setkb;
    std::uint32_t base;
    std::uint32_t element;
};

// Encodes one event script, big-endian, event after event. Named fields are written as given;
// every bit the format leaves uninterpreted (the command byte's low bits included) is filled
// from the generator, so decoders are shown realistic, not tidy, bytes.
class ScriptWriter {
public:
    explicit ScriptWriter(SampleRandom& random) : random_(random) {}

    void hitbox(const HitboxFields& fields);
    void throw_event(const ThrowFields& fields);
    void sfx(std::uint32_t id);  // 20-bit sound id
    void gfx(std::uint32_t id);
    void aura(std::uint32_t id);  // 9-bit aura value
    void timer(std::uint8_t kind, std::uint32_t frames);
    void set_loop(std::uint32_t count);
    // Any other kind, `size` bytes long, with uninterpreted fields.
    void plain(std::uint8_t kind, std::uint32_t size);
    // A jump to `target`, counted from the start of this script.
    void go_to(std::uint32_t target);
    void return_to();
    void subroutine(std::uint32_t events_offset);  // ends the script
    void end();                                    // ends the script

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    // The script's bytes once it starts at data-block offset `start`.
    Bytes finish(std::uint32_t start) const;

private:
    struct JumpFixup {
        std::uint32_t word_position;
        std::uint32_t target;
    };

    void word(std::uint32_t value);
    std::uint32_t noise() { return random_.word(); }

    SampleRandom& random_;
    Bytes bytes_;
    std::vector<JumpFixup> jumps_;
};

}  // namespace pebble::sample
