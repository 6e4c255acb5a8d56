// Hitbox normalization on hand-made hitboxes: which reference each hitbox copies, and the steps
// its tags add on top.
#include "engine/normalize.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace pebble {
namespace {

// The values normalization touches, in a fixed order for comparison.
struct Stats {
    std::uint64_t damage, angle, growth, setkb, base, shielddamage;
    bool operator==(const Stats&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stats& s) {
    return out << "{damage " << s.damage << ", angle " << s.angle << ", growth " << s.growth << ", setkb " << s.setkb
               << ", base " << s.base << ", shielddamage " << s.shielddamage << "}";
}

Stats stats_of(const Hitbox& hitbox) {
    return {hitbox.get("damage"), hitbox.get("angle"), hitbox.get("growth"),
            hitbox.get("setkb"),  hitbox.get("base"),  hitbox.get("shielddamage")};
}

// Hitboxes of one subaction, built from their stats and tags (after the "hitbox" every one has).
class Move {
public:
    Hitbox& add(const Stats& stats, std::vector<std::string> tags) {
        Bytes bytes(Hitbox::kSize, 0);
        bytes[0] = 0x2C;
        auto hitbox = Hitbox::create(bytes, 0, registry_);
        const std::pair<const char*, std::uint64_t> fields[] = {
            {"damage", stats.damage}, {"angle", stats.angle}, {"growth", stats.growth},
            {"setkb", stats.setkb},   {"base", stats.base},   {"shielddamage", stats.shielddamage}};
        for (const auto& [field, value] : fields) hitbox->set(field, static_cast<std::int64_t>(value));
        hitbox->add_tags(tags);
        hitboxes.push_back(hitbox);
        return *hitbox;
    }

    std::vector<Stats> normalized(bool disjointer) {
        compare_and_normalize(hitboxes, disjointer);
        std::vector<Stats> result;
        for (const auto& hitbox : hitboxes) result.push_back(stats_of(*hitbox));
        return result;
    }

    std::vector<std::shared_ptr<Hitbox>> hitboxes;

private:
    EventRegistry registry_;
};

constexpr Stats kPlain = {10, 45, 50, 0, 30, 5};

TEST(Normalize, TagsStepHitboxesUpAndDown) {
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> tags;
        bool disjointer;
        std::vector<Stats> expected;
    } cases[] = {
        {"a lone hitbox gets only its own steps", {{"hit1", "stronghit"}}, false, {{11, 45, 55, 0, 40, 8}}},
        {"sweet spot, then a sour spot copying it",
         {{"hit1", "sweetspot"}, {"hit1", "sourspot"}},
         false,
         {{11, 45, 55, 0, 40, 8}, {10, 45, 50, 0, 30, 8}}},
        {"the same for a disjoint fighter",
         {{"hit1", "sweetspot"}, {"hit1", "sourspot"}},
         true,
         {{13, 70, 65, 0, 60, 14}, {10, 70, 50, 0, 30, 8}}},
        {"a spiking sweet spot", {{"hit1", "sweetspot", "spike"}}, false, {{11, 290, 55, 0, 40, 8}}},
        {"a spiking sweet spot of a disjoint fighter",
         {{"hit1", "sweetspot", "spike"}},
         true,
         {{13, 290, 65, 0, 60, 14}}},
        {"a weak sour spot", {{"hit1", "weakhit", "sourspot"}}, false, {{8, 45, 40, 0, 20, 5}}},
        {"a weak sour spot of a disjoint fighter", {{"hit1", "weakhit", "sourspot"}}, true, {{6, 45, 40, 0, 20, 5}}},
        {"a tag carried twice counts once", {{"hit1", "weakhit", "weakhit"}}, false, {{9, 45, 45, 0, 20, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Move move;
        for (const auto& tags : c.tags) move.add(kPlain, tags);
        EXPECT_EQ(move.normalized(c.disjointer), c.expected);
    }
}

// Steps stop at their floors; set knockback 0 (none) is never raised; a sum past a field's width
// keeps its low bits.
TEST(Normalize, StepFloorsAndWidths) {
    const struct {
        const char* tag;
        Stats before;
        Stats after;
    } cases[] = {
        {"weakhit", {4, 0, 40, 40, 20, 10}, {4, 0, 40, 40, 20, 10}},
        {"weakhit", {5, 0, 41, 41, 21, 11}, {4, 0, 36, 36, 11, 8}},
        {"weakhit", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"stronghit", {0, 0, 0, 0, 0, 0}, {1, 0, 5, 0, 10, 3}},
        {"stronghit", {0, 0, 0, 1, 0, 0}, {1, 0, 5, 6, 10, 3}},
        {"sweetspot", {511, 0, 510, 508, 505, 126}, {0, 0, 3, 1, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag + ::testing::PrintToString(c.before));
        Move move;
        move.add(c.before, {"hit1", c.tag});
        EXPECT_EQ(move.normalized(false), (std::vector<Stats>{c.after}));
    }
}

// The hitboxes of the first hit copy the first hitbox; the first hitbox of a later hit keeps its
// values, and every hitbox after it copies that one, whatever hit it belongs to.
TEST(Normalize, LaterHitsCopyTheFirstHitboxOfTheSecondHit) {
    Move move;
    const Stats first = {3, 10, 60, 0, 35, 2};
    const Stats second_hit = {7, 80, 90, 0, 50, 4};
    move.add(first, {"hit1"});
    move.add({9, 9, 9, 9, 9, 9}, {"hit1"});
    move.add(second_hit, {"hit2"});
    move.add({1, 2, 3, 4, 5, 6}, {"hit3"});
    move.add({8, 8, 8, 8, 8, 8}, {"hit2"});
    move.add({6, 6, 6, 6, 6, 6}, {"hit1"});
    EXPECT_EQ(move.normalized(false),
              (std::vector<Stats>{first, first, second_hit, second_hit, second_hit, second_hit}));
}

// A copy takes element, sound and size too, but the hitbox stays where it was, and bits no field
// names stay as they were.
TEST(Normalize, CopiesValuesButNotPlace) {
    Move move;
    Hitbox& reference = move.add(kPlain, {"hit1"});
    Hitbox& copy = move.add({1, 1, 1, 1, 1, 1}, {"hit1"});
    const std::pair<const char*, std::int64_t> reference_fields[] = {
        {"element", 3}, {"sfx", 17}, {"size", 900}, {"bone", 12}, {"xoffset", 100}, {"yoffset", 200}, {"zoffset", 300}};
    for (const auto& [field, value] : reference_fields) reference.set(field, value);
    const std::pair<const char*, std::int64_t> own_fields[] = {
        {"bone", 40}, {"xoffset", 7}, {"yoffset", 8}, {"zoffset", 9}};
    for (const auto& [field, value] : own_fields) copy.set(field, value);
    copy.data[15] |= 0x1F;  // word 3 bits 4..0, which no field names

    move.normalized(false);
    EXPECT_EQ(stats_of(copy), kPlain);
    for (const char* field : {"element", "sfx", "size"}) EXPECT_EQ(copy.get(field), reference.get(field)) << field;
    for (const auto& [field, value] : own_fields)
        EXPECT_EQ(copy.get(field), static_cast<std::uint64_t>(value)) << field;
    EXPECT_EQ(copy.data[15] & 0x1F, 0x1F);
}

}  // namespace
}  // namespace pebble
