// Common names and the move, hit, angle, sweetspot and strong-hit tags of a fighter's moves.
#include <gtest/gtest.h>

#include "fighters/test_fighter.hpp"

namespace pebble {
namespace {

using test::eight_byte_event;
using test::hitbox_event;
using test::script_of;
using test::TestFighter;
using Tags = std::vector<std::string>;

// The fields left out stay 0, so these hitboxes get no angle or set-knockback tag. The default
// base is the same for each hitbox, which leaves damage as the only thing that can produce a
// sweetspot or sourspot.
Bytes hitbox_with(std::int64_t damage, std::int64_t base = 30) {
    return hitbox_event({{"damage", damage}, {"base", base}});
}

// The tags of every hitbox of `script`, without the leading "hitbox" each starts with, when the
// script is subaction 1 (a move without move tags) of a fighter.
std::vector<Tags> hitbox_tags(const Bytes& script) {
    // The tags are copied into plain strings because the fighter is destroyed when this function
    // returns.
    const TestFighter test("Fox", {{1, script}});
    std::vector<Tags> tags;
    for (const auto& hitbox : test.fighter->subactions[1].hitboxes)
        tags.emplace_back(hitbox->tags.begin() + 1, hitbox->tags.end());
    return tags;
}

TEST(SubactionNames, CommonIndexesGetTheirNamesAndTheRestStayNameless) {
    const TestFighter test("Fox", {});
    const auto& subactions = test.fighter->subactions;
    // The table has the default 300 entries. Two indexes may share one name, as 146 and 147 do,
    // and an index without a common name reads "Nameless" rather than being empty.
    EXPECT_EQ(subactions[9].friendly_name, "Wait Fast");
    EXPECT_EQ(subactions[46].friendly_name, "Jab 1");
    EXPECT_EQ(subactions[146].friendly_name, "Screw Attack");
    EXPECT_EQ(subactions[147].friendly_name, "Screw Attack");
    EXPECT_EQ(subactions[286].friendly_name, "Star KO");
    EXPECT_EQ(subactions[5].friendly_name, "Nameless");
    EXPECT_EQ(subactions[295].friendly_name, "Nameless");
}

TEST(SubactionNames, ATableTooShortForTheCommonNamesIsRefused) {
    // A table of 200 entries ends at index 199, so the named index 205 has no entry. The refusal
    // comes out of the constructor, before there is a fighter to look at.
    EXPECT_EQ(test::thrown_message([] { TestFighter("Fox", {}, 200); }),
              "PlTest.dat: subaction 205 is named, but the table has 200 entries");
}

TEST(SubactionTags, NameFighterFirstRecordAndSpecialInThatOrder) {
    const TestFighter test("Dr. Mario", {{46, script_of({hitbox_with(5)})},
                                         {247, script_of({test::throw_event(7)})},
                                         {260, script_of({hitbox_event({{"element", 8}})})},
                                         {262, script_of({test::throw_event(1), hitbox_with(3)})}});
    const auto& subactions = test.fighter->subactions;
    // The move and fighter names are lowercased and lose their spaces, while other characters
    // stay: "Dr. Mario" becomes "dr.mario". The first hitbox's kind and move tags follow, but not
    // its numbers "hitbox0" and "hit1".
    EXPECT_EQ(subactions[46].tags, (Tags{"subaction", "jab1", "dr.mario", "hitbox", "normal", "jab", "jab1"}));
    EXPECT_EQ(subactions[46].hitboxes[0]->tags, (Tags{"hitbox", "normal", "jab", "jab1", "hitbox0", "hit1"}));
    // "throw" appears twice because the record's kind and the move's own tags both supply it.
    // Equal tags are kept here, not merged.
    EXPECT_EQ(subactions[247].tags, (Tags{"subaction", "forwardthrow", "dr.mario", "throw", "throw", "fthrow"}));
    EXPECT_EQ(subactions[247].throws[0]->tags, (Tags{"throw", "throw", "fthrow"}));
    // Index 260 has no common name, so its name tag is "nameless", yet it still ends in "special".
    // The element's tag "Exclude" comes from the hitbox and stands before that.
    EXPECT_EQ(subactions[260].tags, (Tags{"subaction", "nameless", "dr.mario", "hitbox", "Exclude", "special"}));
    // The script has the throw before the hitbox, but "hitbox" still comes first: the order is by
    // kind of record, not by position in the script.
    EXPECT_EQ(subactions[262].tags, (Tags{"subaction", "nameless", "dr.mario", "hitbox", "throw", "special"}));
    EXPECT_EQ(subactions[30].tags, (Tags{"subaction", "squat", "dr.mario"}));
    EXPECT_FALSE(subactions[46].multiple_hits);
}

TEST(SubactionTags, HitboxesBackToBackFormOneHitAndAnyOtherEventStartsTheNext) {
    EXPECT_EQ(hitbox_tags(script_of({hitbox_with(5), hitbox_with(5)})),
              (std::vector<Tags>{{"hitbox0", "hit1"}, {"hitbox1", "hit1"}}));

    // The 8-byte event closes the first hit, so the third hitbox opens hit 2. Hitbox numbers
    // restart at 0 in each hit, which is why "hitbox0" occurs twice.
    const Bytes two_hits = script_of({hitbox_with(5), hitbox_with(5), eight_byte_event(), hitbox_with(5)});
    EXPECT_EQ(hitbox_tags(two_hits),
              (std::vector<Tags>{{"hitbox0", "hit1"}, {"hitbox1", "hit1"}, {"hitbox0", "hit2"}}));
    const TestFighter test("Fox", {{1, two_hits}, {2, script_of({hitbox_with(5), hitbox_with(5)})}});
    // Both scripts hold more than one hitbox; only the one with two separate hits counts as
    // multiple.
    EXPECT_TRUE(test.fighter->subactions[1].multiple_hits);
    EXPECT_FALSE(test.fighter->subactions[2].multiple_hits);
}

TEST(SubactionTags, AnglesAndSetKnockback) {
    struct Case {
        std::int64_t angle;
        std::int64_t setkb;
        Tags tags;
    };
    // The rows stand on both sides of each limit: 231 to 259 and 281 to 309 are spikes, 260 to 280
    // between them are meteors, and 230 and 310 get nothing. Set knockback is independent of the
    // angle, needs only a value other than 0, and its tag follows the angle's.
    const Case cases[] = {
        {230, 0, {}},
        {231, 0, {"spike"}},
        {259, 0, {"spike"}},
        {260, 0, {"meteor"}},
        {280, 0, {"meteor"}},
        {281, 0, {"spike"}},
        {309, 0, {"spike"}},
        {310, 0, {}},
        {361, 0, {"sakurai"}},
        {45, 1, {"setknockback"}},
        {270, 100, {"meteor", "setknockback"}},
    };
    for (const Case& c : cases) {
        Tags expected{"hitbox0", "hit1"};
        expected.insert(expected.end(), c.tags.begin(), c.tags.end());
        EXPECT_EQ(hitbox_tags(script_of({hitbox_event({{"angle", c.angle}, {"setkb", c.setkb}})})),
                  std::vector<Tags>{expected})
            << "angle " << c.angle;
    }
}

TEST(SubactionTags, SweetspotsAndSourspotsByDamageThenBaseKnockback) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::int64_t>> damage_and_base;
        std::vector<Tags> spots;
    };
    // Damage is judged first: with 10, 12 and 14 the spread is 4, so the lowest is the sourspot,
    // the highest the sweetspot and 12 gets neither. With 10 and 12 the spread is only 2 and
    // nobody is tagged. Base knockback is then judged the same way and can disagree: 10/50 against
    // 14/20 gives the first hitbox "sourspot" for damage, then "sweetspot" for base. Where both
    // agree, the tag is not repeated.
    const Case cases[] = {
        {"three damages", {{10, 30}, {12, 30}, {14, 30}}, {{"sourspot"}, {}, {"sweetspot"}}},
        {"a spread below 3", {{10, 30}, {12, 30}}, {{}, {}}},
        {"two at the top", {{8, 30}, {13, 30}, {13, 30}}, {{"sourspot"}, {"sweetspot"}, {"sweetspot"}}},
        {"base knockback too", {{10, 50}, {14, 20}}, {{"sourspot", "sweetspot"}, {"sweetspot", "sourspot"}}},
        {"a tag is given once", {{14, 50}, {10, 20}}, {{"sweetspot"}, {"sourspot"}}},
        {"one hitbox", {{10, 30}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes script;
        std::vector<Tags> expected;
        // The hitboxes are joined with nothing between them, so all belong to hit 1 and are
        // numbered by their position.
        for (std::size_t i = 0; i < c.damage_and_base.size(); ++i) {
            const Bytes hitbox = hitbox_with(c.damage_and_base[i].first, c.damage_and_base[i].second);
            script.insert(script.end(), hitbox.begin(), hitbox.end());
            Tags tags{"hitbox" + std::to_string(i), "hit1"};
            tags.insert(tags.end(), c.spots[i].begin(), c.spots[i].end());
            expected.push_back(tags);
        }
        EXPECT_EQ(hitbox_tags(script_of({script})), expected);
    }
}

TEST(SubactionTags, StrongHitsOnlyForExactlyTwoHitsAndSpotsWithinEachHit) {
    const Bytes gap = eight_byte_event();
    struct Case {
        const char* name;
        Bytes script;
        std::vector<Tags> tags;  // after the hit numbers
    };
    // A drop from 12 to 8 adds "earlyhit" and "latehit" to the strong and weak tags; a rise from 8
    // to 12 gives only strong and weak. Equal damage or a third hit gives none of them. In the
    // last case 9 and 5 are compared with each other, not with 20, so 9 is a sweetspot although
    // its hit is the weak one. Spot tags come before hit tags.
    const Case cases[] = {
        {"weaker second hit",
         script_of({hitbox_with(12), gap, hitbox_with(8)}),
         {{"earlyhit", "stronghit", "firsthit"}, {"latehit", "weakhit", "secondhit"}}},
        {"stronger second hit",
         script_of({hitbox_with(8), gap, hitbox_with(12)}),
         {{"weakhit", "firsthit"}, {"stronghit", "secondhit"}}},
        {"equal hits", script_of({hitbox_with(8), gap, hitbox_with(8)}), {{}, {}}},
        {"three hits", script_of({hitbox_with(12), gap, hitbox_with(8), gap, hitbox_with(4)}), {{}, {}, {}}},
        {"spots are found within one hit",
         script_of({hitbox_with(20), gap, hitbox_with(9), hitbox_with(5)}),
         {{"earlyhit", "stronghit", "firsthit"},
          {"sweetspot", "latehit", "weakhit", "secondhit"},
          {"sourspot", "latehit", "weakhit", "secondhit"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tags> tags = hitbox_tags(c.script);
        // Each list starts with its hitbox number and hit number, which the cases leave out.
        for (Tags& list : tags) list.erase(list.begin(), list.begin() + 2);
        EXPECT_EQ(tags, c.tags);
    }
}

}  // namespace
}  // namespace pebble
