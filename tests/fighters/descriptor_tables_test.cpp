// The transcribed tables: the counts the documentation states and the tags the built-in
// expansions rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "fighters/attribute.hpp"
#include "fighters/common_attributes.hpp"
#include "fighters/common_subactions.hpp"
#include "fighters/descriptor_tables.hpp"
#include "fighters/roster.hpp"

namespace pebble {
namespace {

// The name must exist in the roster: the search result is dereferenced without comparing it to the
// end.
const RosterEntry& row(std::string_view name) { return *std::ranges::find(kRoster, name, &RosterEntry::name); }

// Gives null for a fighter without tables. The two helpers below dereference the result, so their
// callers must pass a fighter that has them.
const DescriptorTables* tables_of(const RosterEntry& entry) { return find_descriptor_tables(entry.descriptor); }

std::size_t named_subactions(const RosterEntry& entry) {
    std::size_t count = 0;
    // Both ends of a range are included, hence the added one: 295 to 320 names 26 subactions.
    for (const SubactionNameRange& range : tables_of(entry)->subaction_names) count += range.last - range.first + 1u;
    return count;
}

// Collects pointers into the tables, special attributes first and then those of each article in
// order. Nothing is copied, so the tables must outlive the result.
std::vector<const AttributeEntry*> all_entries(const RosterEntry& entry) {
    std::vector<const AttributeEntry*> entries;
    for (const AttributeEntry& e : tables_of(entry)->special_attributes) entries.push_back(&e);
    for (const auto& article : tables_of(entry)->article_attributes)
        for (const AttributeEntry& e : article) entries.push_back(&e);
    return entries;
}

TEST(CommonTables, CountsAndFlags) {
    EXPECT_EQ(std::size(kCommonSubactionNames), 203u);
    // The kind serves as a projection, so entries are compared by that one member.
    const auto count_kind = [](CommonAttributeKind kind) {
        return std::ranges::count(kCommonAttributes, kind, &CommonAttribute::kind);
    };
    EXPECT_EQ(count_kind(CommonAttributeKind::integer), 3);
    EXPECT_EQ(count_kind(CommonAttributeKind::whole_number), 12);
    const auto unknown = std::ranges::count_if(
        kCommonAttributes, [](const CommonAttribute& a) { return a.name.starts_with("Unknown Attribute 0x"); });
    EXPECT_EQ(unknown, 40);
    // The common attributes are four-byte slots without gaps, in table order. Inserting or
    // dropping a row shifts every later index and fails here.
    for (std::size_t i = 0; i < std::size(kCommonAttributes); ++i) EXPECT_EQ(kCommonAttributes[i].offset, 4 * i);
    // The offset is part of the name: index 39 gives 4 * 39 = 156, or 0x9C, and index 64 gives
    // 256, or 0x100.
    EXPECT_EQ(kCommonAttributes[39].name, "Unknown Attribute 0x9C");
    EXPECT_EQ(kCommonAttributes[64].name, "Unknown Attribute 0x100");
}

TEST(DescriptorTables, CountsStatedForSingleFighters) {
    EXPECT_EQ(named_subactions(row("Kirby")), 132u);
    EXPECT_EQ(tables_of(row("Kirby"))->special_attributes.size(), 157u);
    EXPECT_EQ(tables_of(row("Dr. Mario"))->special_attributes.size(), 23u);
    // Takes a span so that it can count both a fighter's special attributes and the attributes of
    // a single article.
    const auto integers = [](std::span<const AttributeEntry> entries) {
        return std::ranges::count(entries, true, &AttributeEntry::integer);
    };
    EXPECT_EQ(integers(tables_of(row("Dr. Mario"))->special_attributes), 1);
    EXPECT_EQ(integers(tables_of(row("Peach"))->article_attributes[0]), 16);
    EXPECT_EQ(row("Mewtwo").projectiles.size(), 5u);
    EXPECT_EQ(row("Ness").projectiles.size(), 4u);
    // Having no special attributes is not the same as having no tables: Nana's lookup succeeds and
    // still yields subaction names.
    EXPECT_TRUE(tables_of(row("Nana"))->special_attributes.empty());
    EXPECT_EQ(named_subactions(row("Nana")), 320u - 295u + 1u);
    // These five are the rows for which the lookup must give null, and the count in the next test
    // depends on there being exactly five.
    for (std::string_view plain : {"Male Wireframe", "Female Wireframe", "Crazy Hand", "Master Hand", "Giga Bowser"})
        EXPECT_EQ(tables_of(row(plain)), nullptr) << plain;
}

TEST(DescriptorTables, EveryBlockMatchesItsRosterRowAndEveryEntryFitsItsBlock) {
    std::size_t with_tables = 0;
    for (const RosterEntry& entry : kRoster) {
        const DescriptorTables* tables = tables_of(entry);
        // Skipping is not silent, because the number of fighters that do have tables is checked
        // after the loop.
        if (tables == nullptr) continue;
        ++with_tables;
        SCOPED_TRACE(std::string(entry.name));
        // The two sides must agree: attributes without a block, or a block without attributes,
        // both fail.
        EXPECT_EQ(tables->special_attributes.empty(), entry.special_block_size == 0);
        // An attribute takes four bytes, so its offset plus 4 may equal the block size but not
        // exceed it. In a 16-byte block the last valid offset is 12.
        for (const AttributeEntry& e : tables->special_attributes)
            EXPECT_LE(e.offset + 4, entry.special_block_size) << e.name;
        // The loop below uses one index for the roster's articles and the tables' attribute lists.
        // A mismatch must stop the test before it reads past the shorter one.
        ASSERT_EQ(tables->article_attributes.size(), entry.articles.size());
        for (std::size_t k = 0; k < entry.articles.size(); ++k)
            for (const AttributeEntry& e : tables->article_attributes[k])
                EXPECT_LE(e.offset + 4, entry.articles[k].size) << e.name;
        // A range may cover a single subaction, with first equal to last. A reversed one would
        // spoil the inclusive count that named_subactions computes.
        for (const SubactionNameRange& range : tables->subaction_names) {
            EXPECT_GE(range.first, 258u) << range.name;
            EXPECT_LE(range.first, range.last) << range.name;
        }
    }
    // Every row but the five plain fighters finds its tables, so no lookup key is misspelt.
    EXPECT_EQ(with_tables, kRoster.size() - 5);
    // An unknown key gives null just as a plain fighter does, so null alone cannot reveal a
    // misspelt key; the count above does.
    EXPECT_EQ(find_descriptor_tables("ft_nobody"), nullptr);
}

// The attribute tags that the built-in command lists select by; each must name some fighter's
// special or article attribute, or the command would silently select nothing.
TEST(DescriptorTables, TagsTheBuiltInCommandsUseExist) {
    // Tags from all fighters go into one set, so a tag passes if any fighter has it, and names
    // shared by several fighters collapse into one. The names pass through compact_tag first, so
    // that they have the form used in the list below.
    std::set<std::string> tags;
    for (const RosterEntry& entry : kRoster)
        if (tables_of(entry) != nullptr)
            for (const AttributeEntry* e : all_entries(entry)) tags.insert(compact_tag(e->name));
    // Matching is exact, punctuation included: "fire!landinglag" needs its exclamation mark. When
    // a built-in command starts to select by another attribute tag, add that tag here.
    const char* const used[] = {
        "aerialfalconpunchverticalmomentum",
        "aerialwarlockpunchverticalmomentum",
        "agilitylandinglag",
        "belaylandinglag",
        "blasterlaunchangle",
        "blazerlandinglag",
        "bombduration",
        "bowserbombdescentspeed",
        "capehorizontalmomentum",
        "capeverticalmomentum",
        "chargeshotlandinglag",
        "chefmaxsausages",
        "darkdivelandinglag",
        "dinsfirelandinglag",
        "dolphinslashlandinglag",
        "drtornadolandinglag",
        "drtornadoterminalvelocity",
        "drtornadovelocitygainfrombpress",
        "eggrollgravity",
        "eggrolllandinglag",
        "falcondivelandinglag",
        "falconkickgroundlagmultiplier",
        "falconkicklandinglagmultiplier",
        "falconpunchmomentum",
        "fire!landinglag",
        "flamemaxangle",
        "flameminangle",
        "flamevelocity",
        "flarebladeloopsforfullcharge",
        "gerudodragonsuccesslandinglag",
        "gerudodragonwhifflandinglag",
        "giantpuncharmswingsneededtofullcharge",
        "giantpunchdamageincreaseperswing",
        "giantpunchgroundedforwardvelocitycharged",
        "giantpunchlandinglag",
        "greenmissilemisfirechance",
        "groundpounddescentspeed",
        "hammerlandinglag",
        "headbuttgravity",
        "iceshotlandinglag",
        "illusionlandinglag",
        "megavitaminbounceheight",
        "parasollandinglag",
        "passivesuperarmor",
        "phantasmlandinglag",
        "pkfirelandinglag",
        "pkflashgravity",
        "pkflashlandinglag",
        "pkmagnetinitialcooldown",
        "pkthunder2landinglag",
        "quickattacklandinglag",
        "raptorboostsuccesslandinglag",
        "raptorboostwhifflandinglag",
        "rolloutlandinglag",
        "screwattacklandinglag",
        "shadowballlandinglag",
        "shadowballloopsforfullcharge",
        "spinattacklandinglag",
        "spinningkonglandinglag",
        "stonelandinglag",
        "superjumppunchlandinglag",
        "supersheethorizontalmomentum",
        "supersheetverticalmomentum",
        "teleportlandinglag",
        "tornadolandinglag",
        "tornadoterminalvelocity",
        "tornadovelocitygainfrombpress",
        "vanishlandinglag",
        "vegetablebaseodds",
        "vegetableitem1id",
        "vegetableitem1odds",
        "vegetableitem2id",
        "vegetableitem2odds",
        "vegetableitem3id",
        "vegetableitem3odds",
        "warlockpunchmomentum",
        "whirlingfortresslandinglag",
        "wizardsfootgroundlagmultiplier",
        "wizardsfootlandinglagmultiplier",
    };
    // A failed expectation does not end the loop, so one run reports every missing tag by name.
    for (const char* tag : used) EXPECT_TRUE(tags.contains(tag)) << tag;
}

}  // namespace
}  // namespace pebble
