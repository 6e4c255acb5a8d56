// Where each named field of the hitbox, throw and effect records sits in their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "archive/test_archive.hpp"
#include "events/aura.hpp"
#include "events/gfx.hpp"
#include "events/hitbox.hpp"
#include "events/sfx.hpp"
#include "events/throw_event.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// `size` bytes of `fill` with `mask` or-ed into the big-endian word `word` (0 = the first word).
Bytes with_mask(std::size_t size, std::uint8_t fill, std::size_t word, std::uint32_t mask) {
    // XOR lets one helper serve both directions: over a 0x00 fill it sets the mask's bits, over
    // 0xFF it clears them.
    Bytes bytes(size, fill);
    // The shifts 24, 16, 8 and 0 lay the mask out big-endian. Mask 0x000FFFFF in word 1 flips
    // nothing in byte 4, the low nibble of byte 5 and all of bytes 6 and 7.
    for (int i = 0; i < 4; ++i) bytes[4 * word + i] ^= static_cast<std::uint8_t>(mask >> (24 - 8 * i));
    return bytes;
}

// The mask must be nonzero and one unbroken run of bits, because the expected value of a full
// field is worked out by shifting the mask down to bit 0.
struct FieldCase {
    const char* field;
    std::size_t word;
    std::uint32_t mask;  // the field's bits within that word
};

// Writing all ones into a zeroed record sets exactly the field's bits, and writing zero into a
// record of all ones clears exactly them.
template <typename Make>
void expect_field_bits(const FieldCase& c, std::size_t size, Make make) {
    SCOPED_TRACE(c.field);
    auto record = make(Bytes(size, 0x00));
    // -1 has ones at every width, so the record's own mask has to cut it down to the field.
    record->set(c.field, -1);
    EXPECT_EQ(record->data, with_mask(size, 0x00, c.word, c.mask));
    // Reading back gives the field right-aligned: bone's 0x0003F800 has 11 trailing zeros, so the
    // full field reads 0x7F.
    EXPECT_EQ(record->get(c.field), static_cast<std::uint64_t>(c.mask >> std::countr_zero(c.mask)));
    // The zeroed record cannot show a write that wipes neighbouring bits, since they are zero
    // already; a record of ones does.
    auto full = make(Bytes(size, 0xFF));
    full->set(c.field, 0);
    EXPECT_EQ(full->data, with_mask(size, 0xFF, c.word, c.mask));
}

TEST(HitboxFields, EachFieldOwnsExactlyItsBits) {
    // Words count from the start of the record, so word 4 is bytes 16 to 19. The masks leave gaps,
    // such as bits 9 and 10 of word 0, and the whole-record comparison also proves that no write
    // touches those.
    const FieldCase cases[] = {
        {"bone", 0, 0x0003F800},    {"damage", 0, 0x000001FF},  {"size", 1, 0xFFFF0000},
        {"zoffset", 1, 0x0000FFFF}, {"yoffset", 2, 0xFFFF0000}, {"xoffset", 2, 0x0000FFFF},
        {"angle", 3, 0xFF800000},   {"growth", 3, 0x007FC000},  {"setkb", 3, 0x00003FE0},
        {"base", 4, 0xFF800000},    {"element", 4, 0x007C0000}, {"shielddamage", 4, 0x0001FC00},
        {"sfx", 4, 0x000003FC},
    };
    EventRegistry registry;
    for (const FieldCase& c : cases)
        expect_field_bits(c, Hitbox::kSize, [&](Bytes bytes) { return Hitbox::create(std::move(bytes), 0, registry); });
}

TEST(ThrowFields, EachFieldOwnsExactlyItsBits) {
    // The element mask here is four bits wide, against five in the hitbox table, so the two
    // records need separate tables even where field names agree.
    const FieldCase cases[] = {
        {"damage", 0, 0x000001FF}, {"angle", 1, 0xFF800000}, {"growth", 1, 0x007FC000},
        {"setkb", 1, 0x00003FE0},  {"base", 2, 0xFF800000},  {"element", 2, 0x00780000},
    };
    for (const FieldCase& c : cases)
        expect_field_bits(c, Throw::kSize, [](Bytes bytes) { return std::make_shared<Throw>(std::move(bytes), 0); });
}

TEST(HitboxFields, WritesKeepTheLowBitsThatFit) {
    EventRegistry registry;
    auto hitbox = Hitbox::create(Bytes(20), 0, registry);
    // Damage has nine bits, so 512 (0x200) loses its only set bit and reads 0, while 513 keeps
    // just the lowest one.
    hitbox->set("damage", 512);
    EXPECT_EQ(hitbox->get("damage"), 0u);
    hitbox->set("damage", 513);
    EXPECT_EQ(hitbox->get("damage"), 1u);
    hitbox->set("xoffset", -1);
    EXPECT_EQ(hitbox->get("xoffset"), 65535u);
    // The offset is the low half of word 2, which is bytes 10 and 11.
    EXPECT_EQ(hitbox->data[10], 0xFF);
    EXPECT_EQ(hitbox->data[11], 0xFF);

    auto throw_event = std::make_shared<Throw>(Bytes(12, 0x00), 0);
    // 16 is 0b10000, one bit too wide for the four-bit throw element.
    throw_event->set("element", 16);
    EXPECT_EQ(throw_event->get("element"), 0u);
}

TEST(HitboxFields, NamesOutsideTheTableAreRefused) {
    EventRegistry registry;
    auto hitbox = Hitbox::create(Bytes(20), 0, registry);
    EXPECT_EQ(thrown_message([&] { hitbox->get("knockback"); }), "Hitbox has no field \"knockback\"");
    Throw throw_event(Bytes(12), 0);
    // "size" is a valid hitbox field, so this also shows that each record type looks names up in
    // its own table.
    EXPECT_EQ(thrown_message([&] { throw_event.set("size", 3); }), "Throw has no field \"size\"");
}

TEST(EffectFields, SoundGraphicAndAuraIdsOwnExactlyTheirBits) {
    EventRegistry registry;
    auto sfx = SFX::create(Bytes(12, 0xFF), 0, registry);
    sfx->set_id(0);
    EXPECT_EQ(sfx->data, with_mask(12, 0xFF, 1, 0x000FFFFF));

    GFX gfx(Bytes(20, 0xFF), 0);
    gfx.set_id(0);
    Bytes cleared(20, 0xFF);
    // The graphic id straddles words 0 and 1, so the single-word mask helper cannot describe it.
    std::fill(cleared.begin() + 2, cleared.begin() + 6, 0x00);
    EXPECT_EQ(gfx.data, cleared);

    auto aura = Aura::create(Bytes(4, 0xFF), 0, registry);
    aura->set_id(0);
    EXPECT_EQ(aura->data, with_mask(4, 0xFF, 0, 0x00FF8000));
}

TEST(EffectFields, SoundIdsReplaceOnlyTheirTwentyBits) {
    EventRegistry registry;
    Bytes bytes(12, 0x00);
    bytes[4] = 0x5A;
    // The high nibble 0xA shares byte 5 with the top of the id. Setting 0x12345 must turn 0xA0
    // into 0xA1 and leave that nibble alone.
    bytes[5] = 0xA0;
    auto sfx = SFX::create(bytes, 0, registry);
    sfx->set_id(0x12345);
    EXPECT_EQ(sfx->id(), 0x12345u);
    bytes[5] = 0xA1;
    bytes[6] = 0x23;
    bytes[7] = 0x45;
    EXPECT_EQ(sfx->data, bytes);
}

TEST(EffectFields, GraphicIdsAreBytesTwoToFive) {
    Bytes bytes(20);
    // Every byte differs, so an id read from a shifted position or in the wrong byte order gives
    // another number.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    GFX gfx(bytes, 0);
    EXPECT_EQ(gfx.id(), 0x03040506u);
    gfx.set_id(0xA1B2C3D4);
    std::copy_n(Bytes{0xA1, 0xB2, 0xC3, 0xD4}.begin(), 4, bytes.begin() + 2);
    EXPECT_EQ(gfx.data, bytes);
}

TEST(EffectFields, RecordsOfTheWrongSizeAreRefused) {
    EventRegistry registry;
    EXPECT_EQ(thrown_message([&] { Hitbox::create(Bytes(12), 0, registry); }), "Hitbox needs 20 bytes, not 12");
    EXPECT_EQ(thrown_message([&] { Aura::create(Bytes(8), 0, registry); }), "Aura needs 4 bytes, not 8");
    // A refused record must not be left behind in the registry, so the size has to be checked
    // before registration.
    EXPECT_TRUE(registry.all_hitboxes.empty());
    EXPECT_TRUE(registry.all_auras.empty());
}

}  // namespace
}  // namespace pebble
