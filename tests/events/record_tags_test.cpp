// Tags, names and registry membership of the event records.
#include <gtest/gtest.h>

#include "events/aura.hpp"
#include "events/auras.hpp"
#include "events/elements.hpp"
#include "events/hitbox.hpp"
#include "events/sfx.hpp"

namespace pebble {
namespace {

// A hitbox with `element` in word 4 bits 22..18 and word 4 bit 17 set.
Bytes hitbox_with_element(std::uint32_t element) {
    Bytes bytes(20, 0);
    bytes[0] = 0x2C;
    // Byte 17 holds bits 23 to 16 of word 4, so a shift by two puts the element at bits 22 to 18.
    // Element 8 gives 0x22; the largest, 31, gives 0x7E and still leaves bit 23 clear.
    bytes[17] = static_cast<std::uint8_t>(element << 2 | 0x02);
    return bytes;
}

TEST(HitboxTags, ElementsEightAndElevenAreExcludedFromTheStart) {
    EventRegistry registry;
    // The loop runs through all values of the five-bit field.
    for (std::uint32_t element = 0; element < 32; ++element) {
        SCOPED_TRACE(element);
        auto hitbox = Hitbox::create(hitbox_with_element(element), 0, registry);
        const bool excluded = element == 8 || element == 11;
        const std::vector<std::string> tags =
            excluded ? std::vector<std::string>{"hitbox", "Exclude"} : std::vector<std::string>{"hitbox"};
        EXPECT_EQ(hitbox->tags, tags);
        // The "Exclude" tag is decided once, at creation. Changing an excluded element to 0 does
        // not remove it, and changing another element to 8 does not add it.
        hitbox->set("element", excluded ? 0 : 8);
        EXPECT_EQ(hitbox->tags.size(), excluded ? 2u : 1u);
        EXPECT_EQ(hitbox->data[17] & 0x03, 0x02);  // bit 17 and the shield damage beside it stay
    }
}

TEST(HitboxTags, CheckTagsLooksForEachTagInsideTheText) {
    struct Case {
        std::vector<std::string> tags;
        const char* text;
        bool expected;
    };
    // The tag is searched for within the text, not the reverse, so "smash" matches "fsmash" but
    // "fsmash" does not match "smash". Case is ignored on both sides. One matching tag is enough;
    // "hitbox" occurs in none of these texts, so the second tag decides each result.
    const Case cases[] = {
        {{"hitbox", "Exclude"}, "exclude", true}, {{"hitbox", "exclude"}, "EXCLUDE", true},
        {{"hitbox", "smash"}, "fsmash", true},    {{"hitbox", "fsmash"}, "smash", false},
        {{"hitbox", "jab"}, "jab1", true},        {{"hitbox", "aerial"}, "throw", false},
        {{"hitbox", "SPOT"}, "sweetspot", true},  {{"hitbox", "spots"}, "sweetspot", false},
    };
    EventRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto hitbox = Hitbox::create(hitbox_with_element(0), 0, registry);
        hitbox->tags = c.tags;
        EXPECT_EQ(hitbox->check_tags(c.text), c.expected);
    }
}

TEST(HitboxTags, AddTagsAppendsInOrderAndKeepsDuplicates) {
    EventRegistry registry;
    auto hitbox = Hitbox::create(hitbox_with_element(0), 0, registry);
    // "hitbox" is already present from creation and "jab" is given twice; both are appended
    // regardless.
    hitbox->add_tags({"jab", "hitbox", "jab"});
    EXPECT_EQ(hitbox->tags, (std::vector<std::string>{"hitbox", "jab", "hitbox", "jab"}));
    EXPECT_EQ(hitbox->power_rating, 0);
}

TEST(EventRegistry, RecordsJoinTheirListInConstructionOrder) {
    EventRegistry registry;
    // Kinds are created in turn, so a record landing in another kind's list would be noticed. The
    // comparisons below are between pointers: the registry must hold these very records, not equal
    // copies.
    auto first = Hitbox::create(hitbox_with_element(0), 0x10, registry);
    auto common = SFX::create(Bytes{0x44, 0, 0, 0, 0, 0, 0x0F, 0xFF, 0, 0, 0, 0}, 0x30, registry);
    auto second = Hitbox::create(hitbox_with_element(1), 0x20, registry);
    auto own = SFX::create(Bytes{0x44, 0, 0, 0, 0, 0, 0x10, 0x00, 0, 0, 0, 0}, 0x40, registry);
    auto aura = Aura::create(Bytes{0xB8, 0, 0, 0}, 0x50, registry);

    EXPECT_EQ(registry.all_hitboxes, (std::vector<std::shared_ptr<Hitbox>>{first, second}));
    EXPECT_EQ(registry.all_sfx, (std::vector<std::shared_ptr<SFX>>{common, own}));
    EXPECT_EQ(registry.all_auras, (std::vector<std::shared_ptr<Aura>>{aura}));
    EXPECT_TRUE(common->common_sfx);  // id 4095
    EXPECT_FALSE(own->common_sfx);    // id 4096
    // 5000 is above the last common id, but the flag was set from the id at creation and does not
    // follow later writes.
    common->set_id(5000);
    EXPECT_TRUE(common->common_sfx);
}

TEST(AuraNames, ReadsGiveNamesAndWritesTakeNumbers) {
    EventRegistry registry;
    auto aura = Aura::create(Bytes{0xB9, 0x00, 0x00, 0x03}, 0, registry);
    EXPECT_EQ(aura->id(), "Nothing");
    aura->set_id(308);
    // 308 is stored as 404, or 0x194. The field starts at bit 15, and 0x194 shifted left by 15 is
    // 0x00CA0000, so byte 1 becomes 0xCA. The command byte and the low bits of the last byte stay
    // as they were.
    EXPECT_EQ(aura->data, (Bytes{0xB9, 0xCA, 0x00, 0x03}));  // 404
    EXPECT_EQ(aura->id(), "Full Black Fade");
    // 512 lies just above the largest nine-bit value, 511, and leaves the field at zero.
    aura->set_id(512);
    EXPECT_EQ(aura->data, (Bytes{0xB9, 0x00, 0x00, 0x03}));
    EXPECT_EQ(aura->id(), "Nothing");
    aura->set_id(6);
    EXPECT_EQ(aura->id(), "Unknown");

    // Names are not unique: 508 gives "Nothing" here, as the zeroed record does above. So a name
    // cannot be turned back into a number.
    const std::pair<std::uint64_t, const char*> names[] = {
        {8, "White Flash (Continuous)"},
        {224, "Breif Yellow & Orange"},
        {308, "Full Black"},
        {448, "Orange w/ Firey Glow from Front"},
        {508, "Nothing"},
        {511, "Unknown"},
    };
    for (const auto& [value, name] : names) {
        SCOPED_TRACE(value);
        EXPECT_EQ(aura_name(value), name);
    }
}

TEST(ElementNames, CoverTheWholeFiveBitField) {
    // The question marks are element 8's own name, not the fallback. Values without a name, such
    // as 17 and 31, give "Unknown" followed by the number.
    const std::pair<std::uint64_t, const char*> names[] = {
        {0, "Normal"}, {8, "??????"}, {14, "Screw Attack"}, {16, "None"}, {17, "Unknown 17"}, {31, "Unknown 31"},
    };
    for (const auto& [element, name] : names) {
        SCOPED_TRACE(element);
        EXPECT_EQ(element_name(element), name);
    }
}

}  // namespace
}  // namespace pebble
