// Power ratings, tiers, the exchange of two hitboxes, exclusion and both shuffles. The shuffles'
// draw order is checked against python3's random, running the same passes over the same hitboxes.
#include "events/hitbox_shuffle.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "events/power_rating.hpp"
#include "run/program.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using Fields = std::vector<std::pair<std::string_view, std::int64_t>>;

// Fields go into the bytes before the hitbox is made, as when it is read from a script, so
// elements 8 and 11 give it the tag "Exclude".
std::shared_ptr<Hitbox> make_hitbox(EventRegistry& registry, const Fields& fields) {
    Bytes bytes(Hitbox::kSize, 0);
    bytes[0] = 0x2C;
    for (const auto& [field, value] : fields)
        bits::write_field(bytes, bits::find_field(kHitboxFields, field).value(), value);
    return Hitbox::create(bytes, 0, registry);
}

std::vector<std::uint64_t> shuffled_values(const Hitbox& hitbox) {
    std::vector<std::uint64_t> values;
    for (const std::string_view property : kShuffledProperties) values.push_back(hitbox.get(property));
    return values;
}

TEST(PowerRating, SumsTheWeightedFields) {
    EventRegistry registry;
    const auto plain = make_hitbox(registry, {{"damage", 10},
                                              {"growth", 50},
                                              {"base", 30},
                                              {"size", 59},
                                              {"shielddamage", 5},
                                              {"setkb", 7},
                                              {"angle", 300},
                                              {"sfx", 200},
                                              {"element", 3},
                                              {"bone", 100},
                                              {"xoffset", 1000}});
    const auto widest = make_hitbox(
        registry,
        {{"damage", 511}, {"growth", 511}, {"base", 511}, {"size", 65535}, {"shielddamage", 127}, {"setkb", 511}});
    EXPECT_EQ(power_rating_of(*plain), 200 + 50 + 60 + 1 + 25 + 7);  // 59 / 30 rounds down
    EXPECT_EQ(power_rating_of(*widest), 10220 + 511 + 1022 + 2184 + 635 + 511);

    determine_power_ratings(registry.all_hitboxes);
    EXPECT_EQ(plain->power_rating, 343);
    EXPECT_EQ(widest->power_rating, 15083);
}

TEST(PowerRating, TierBoundaries) {
    const struct {
        int rating;
        std::size_t tier;
    } cases[] = {{0, 0},   {100, 0}, {101, 1}, {200, 1},  {201, 2},  {300, 2},  {301, 3}, {400, 3},
                 {401, 4}, {500, 4}, {501, 5}, {600, 5},  {601, 6},  {700, 6},  {701, 7}, {800, 7},
                 {801, 8}, {900, 8}, {901, 8}, {1000, 8}, {1001, 9}, {15083, 9}};
    for (const auto& c : cases) EXPECT_EQ(power_tier(c.rating), c.tier) << c.rating;
}

// The eight shuffled properties change places; everything else of both hitboxes, bit for bit,
// stays: element, bone, offsets, the bits no field names, tags and rating.
TEST(HitboxShuffle, ExchangeMovesTheEightPropertiesOnly) {
    EventRegistry registry;
    const auto a = make_hitbox(registry, {});
    const auto b = make_hitbox(registry, {});
    for (std::size_t i = 0; i < Hitbox::kSize; ++i) {
        a->data[i] = static_cast<std::uint8_t>(0x5A ^ (i * 37));
        b->data[i] = static_cast<std::uint8_t>(0xC3 ^ (i * 91));
    }
    a->tags.push_back("jab");
    a->power_rating = 11;
    b->power_rating = 22;
    const Bytes a_before = a->data;
    const Bytes b_before = b->data;

    shuffle_hitboxes(*a, *b);
    for (const char* moved : {"damage", "angle", "growth", "base", "setkb", "size", "shielddamage", "sfx"}) {
        SCOPED_TRACE(moved);
        EXPECT_EQ(a->get(moved), bits::read_field(b_before, bits::find_field(kHitboxFields, moved).value()));
        EXPECT_EQ(b->get(moved), bits::read_field(a_before, bits::find_field(kHitboxFields, moved).value()));
    }
    // Writing b's eight values back over a's old bytes must give a's new bytes exactly.
    Bytes a_expected = a_before;
    Bytes b_expected = b_before;
    for (const std::string_view moved : kShuffledProperties) {
        const bits::Field field = bits::find_field(kHitboxFields, moved).value();
        bits::write_field(a_expected, field, static_cast<std::int64_t>(bits::read_field(b_before, field)));
        bits::write_field(b_expected, field, static_cast<std::int64_t>(bits::read_field(a_before, field)));
    }
    EXPECT_EQ(a->data, a_expected);
    EXPECT_EQ(b->data, b_expected);
    for (const char* kept : {"element", "bone", "xoffset", "yoffset", "zoffset"}) {
        EXPECT_EQ(a->get(kept), bits::read_field(a_before, bits::find_field(kHitboxFields, kept).value())) << kept;
    }
    EXPECT_EQ(a->tags, (std::vector<std::string>{"hitbox", "jab"}));
    EXPECT_EQ(b->tags, (std::vector<std::string>{"hitbox"}));
    EXPECT_EQ(a->power_rating, 11);
    EXPECT_EQ(b->power_rating, 22);

    shuffle_hitboxes(*a, *a);
    EXPECT_EQ(a->data, a_expected);
}

TEST(HitboxShuffle, ExclusionTagsEveryHitboxWithATagInsideTheText) {
    EventRegistry registry;
    const auto smash = make_hitbox(registry, {});
    smash->add_tags({"smash"});
    const auto fsmash = make_hitbox(registry, {});
    fsmash->add_tags({"fsmash"});
    const auto special = make_hitbox(registry, {{"element", 11}});  // tagged "Exclude" when made

    EXPECT_FALSE(excluded_from_shuffles(*smash));
    EXPECT_TRUE(excluded_from_shuffles(*special));
    exclude_hitboxes(registry.all_hitboxes, "fsmash");
    exclude_hitboxes(registry.all_hitboxes, "fsmash");
    EXPECT_EQ(smash->tags, (std::vector<std::string>{"hitbox", "smash", "exclude", "exclude"}));
    EXPECT_EQ(fsmash->tags, (std::vector<std::string>{"hitbox", "fsmash", "exclude", "exclude"}));
    EXPECT_EQ(special->tags, (std::vector<std::string>{"hitbox", "Exclude"}));
    EXPECT_TRUE(excluded_from_shuffles(*smash));
}

// Both passes written again in python from their description, over the same hitboxes: it reads
// them as JSON, runs one pass with the same seed and prints every hitbox's eight shuffled values
// and the generator's next 32 bits.
constexpr const char* kShuffleOracle = R"(
import json, random, sys
hitboxes, kind, chance = json.load(open(sys.argv[1])), sys.argv[2], float(sys.argv[3])
random.seed(sys.argv[4])
def tier(rating):
    for number, floor in [(9, 1001), (8, 801), (7, 701), (6, 601), (5, 501), (4, 401), (3, 301), (2, 201), (1, 101)]:
        if rating >= floor: return number
    return 0
def shuffle(pool):
    for h in pool:
        if random.randint(0, 100) < chance:
            partner = pool[random.randint(0, len(pool) - 1)]
            h["values"], partner["values"] = partner["values"], h["values"]
eligible = [h for h in hitboxes if not any(t.lower() in "exclude" for t in h["tags"])]
if kind == "unbalanced":
    shuffle(eligible)
else:
    tiers = [[] for _ in range(10)]
    setkb_tiers = [[] for _ in range(10)]
    for h in eligible:
        (setkb_tiers if h["setkb"] > 0 else tiers)[tier(h["rating"])].append(h)
    for pool in tiers + setkb_tiers: shuffle(pool)
print(json.dumps([h["values"] for h in hitboxes], separators=(",", ":")))
print(random.getrandbits(32))
)";

// Hitboxes over tiers 1 to 8, with and without set knockback, some excluded, and two that are
// alone in their tier (damage 5 to 20 keeps the others between 101 and 1000). Ratings are taken before a few values
// change, as commands would change them.
struct ShuffleFixture {
    EventRegistry registry;
    std::shared_ptr<Hitbox> alone_plain;  // the only plain hitbox of tier 9
    std::shared_ptr<Hitbox> alone_setkb;  // the only set-knockback hitbox of tier 0

    ShuffleFixture() {
        Random values;
        values.seed("fixture");
        for (int i = 0; i < 60; ++i) {
            const auto draw = [&](std::int64_t low, std::int64_t high) { return values.integer_inclusive(low, high); };
            const std::int64_t element = i % 13 == 4 ? 8 : i % 17 == 5 ? 11 : draw(0, 7);
            auto hitbox = make_hitbox(registry, {{"damage", draw(5, 20)},
                                                 {"angle", draw(0, 361)},
                                                 {"growth", draw(0, 120)},
                                                 {"base", draw(0, 80)},
                                                 {"setkb", i % 3 == 0 ? draw(1, 100) : 0},
                                                 {"size", draw(100, 1500)},
                                                 {"shielddamage", draw(0, 20)},
                                                 {"sfx", draw(0, 255)},
                                                 {"element", element},
                                                 {"bone", draw(0, 90)}});
            if (i % 11 == 7) hitbox->add_tags({"exclude"});
            if (i % 7 == 2) hitbox->add_tags({"smash"});
        }
        alone_plain = make_hitbox(registry, {{"damage", 60}, {"sfx", 1}});
        alone_setkb = make_hitbox(registry, {{"damage", 1}, {"setkb", 9}, {"sfx", 2}});
        determine_power_ratings(registry.all_hitboxes);
        // After rating: tiers still follow the stored rating, and the set-knockback split the
        // current value.
        registry.all_hitboxes[1]->set("damage", 400);
        registry.all_hitboxes[3]->set("setkb", 0);
        registry.all_hitboxes[8]->set("setkb", 30);
    }

    nlohmann::json as_json() const {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& hitbox : registry.all_hitboxes)
            list.push_back({{"values", shuffled_values(*hitbox)},
                            {"setkb", hitbox->get("setkb")},
                            {"rating", hitbox->power_rating},
                            {"tags", hitbox->tags}});
        return list;
    }
};

TEST(HitboxShuffle, DrawsAsPythonDoes) {
    test::TempFolder folder;
    for (const char* kind : {"unbalanced", "balanced"}) {
        for (const double chance : {0.0, 30.0, 10.5, 100.0, 101.0}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(chance));
            ShuffleFixture fixture;
            const nlohmann::json before = fixture.as_json();
            const std::string text = before.dump();
            write_whole_file(folder / "hitboxes.json",
                             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
            Random random;
            random.seed("shuffle");
            if (std::string_view(kind) == "balanced")
                balanced_shuffle_all(fixture.registry.all_hitboxes, chance, random);
            else
                unbalanced_shuffle_all(fixture.registry.all_hitboxes, chance, random);

            const test::ProgramResult python = test::run_program(
                {"python3", "-c", kShuffleOracle, "hitboxes.json", kind, std::to_string(chance), "shuffle"},
                folder.path());
            ASSERT_EQ(python.exit_code, 0) << python.err;
            std::vector<std::vector<std::uint64_t>> ours;
            for (const auto& hitbox : fixture.registry.all_hitboxes) ours.push_back(shuffled_values(*hitbox));
            const auto lines = python.out.find('\n');
            EXPECT_EQ(nlohmann::json(ours).dump(), python.out.substr(0, lines));
            EXPECT_EQ(std::to_string(random.next_u32()) + "\n", python.out.substr(lines + 1));

            // What the draws mean: nothing moves at 0; excluded hitboxes never move; a hitbox
            // alone in its tier draws its partner and is exchanged with itself.
            const nlohmann::json after = fixture.as_json();
            EXPECT_EQ(after == before, chance == 0.0);
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (excluded_from_shuffles(*fixture.registry.all_hitboxes[i])) {
                    EXPECT_EQ(after[i]["values"], before[i]["values"]) << "excluded hitbox " << i;
                }
            }
            if (std::string_view(kind) == "balanced") {
                EXPECT_EQ(fixture.alone_plain->get("sfx"), 1u);
                EXPECT_EQ(fixture.alone_setkb->get("sfx"), 2u);
            }
        }
    }
}

}  // namespace
}  // namespace pebble
