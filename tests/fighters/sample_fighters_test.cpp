// The roster loaded from the sample disc: order, descriptor data, tags and write-back.
#include <gtest/gtest.h>

#include <algorithm>

#include "disc/disc_image.hpp"
#include "fighters/fighter.hpp"
#include "sample_disc.hpp"
#include "support/temp_folder.hpp"
#include "util/bytes.hpp"

namespace pebble {
namespace {

using Tags = std::vector<std::string>;

// One loaded sample disc for the whole suite; tests that change records reload their own.
class SampleFighters : public ::testing::Test {
protected:
    // The messages, the disc and the registry are declared before the fighters because members are
    // initialised in declaration order: the callbacks append to the messages while the disc is
    // opened, and load_fighters needs both the disc and the registry. The callbacks capture this,
    // so an object must stay at the address where it was built.
    struct Loaded {
        explicit Loaded(const std::filesystem::path& image)
            : disc(image, [this](const std::string& line) { messages.push_back(line); }),
              fighters(load_fighters(disc, registry, [this](const std::string& line) { messages.push_back(line); })) {}

        std::vector<std::string> messages;
        DiscImage disc;
        EventRegistry registry;
        std::vector<Fighter> fighters;

        // The name must match a roster name exactly, since the search result is dereferenced
        // directly.
        Fighter& fighter(std::string_view name) { return *std::ranges::find(fighters, name, &Fighter::name); }
    };

    // Runs once before the first test. Tests that use loaded_ share one set of records and must
    // not change them, or the results would depend on the order of the tests.
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder;
        sample::write_sample_image(*folder_ / "melee.iso", {});
        loaded_ = new Loaded(*folder_ / "melee.iso");
    }
    static void TearDownTestSuite() {
        // The loaded disc goes first, so the folder with its image outlives it.
        delete loaded_;
        delete folder_;
    }

    // Returns a temporary that is built directly in the caller's variable. No move takes place,
    // which keeps the captured this pointer valid.
    static Loaded fresh() { return Loaded(*folder_ / "melee.iso"); }

    static Fighter& fighter(std::string_view name) { return loaded_->fighter(name); }

    // Finds the first attribute of that name, which the fighter must have. Where several records
    // share a word, each is reached by its own name.
    static const Attribute& attribute(const Fighter& fighter, std::string_view name) {
        return *std::ranges::find(fighter.attributes, name, &Attribute::name);
    }

    static test::TempFolder* folder_;
    static Loaded* loaded_;
};

test::TempFolder* SampleFighters::folder_ = nullptr;
SampleFighters::Loaded* SampleFighters::loaded_ = nullptr;

TEST_F(SampleFighters, TheThirtyTwoFightersStandInRosterOrder) {
    // Stops the test on a size mismatch, as the loop indexes both lists.
    ASSERT_EQ(loaded_->fighters.size(), kRoster.size());
    for (std::size_t i = 0; i < kRoster.size(); ++i) {
        EXPECT_EQ(loaded_->fighters[i].name, kRoster[i].name);
        EXPECT_EQ(loaded_->fighters[i].fighter_id, kRoster[i].fighter_id);
    }
    EXPECT_EQ(loaded_->fighters.front().name, "Bowser");
    EXPECT_EQ(loaded_->fighters.back().name, "Zelda");
    EXPECT_TRUE(loaded_->messages.empty());
}

TEST_F(SampleFighters, MariosMovesReadLikeTheDocumentedExamples) {
    const Fighter& mario = fighter("Mario");
    // The second tag comes from the subaction's name and the third from the fighter's. The last
    // one is added from the descriptor, which is why jab1 can appear again at the end.
    EXPECT_EQ(mario.subactions[46].tags,
              (Tags{"subaction", "jab1", "mario", "hitbox", "normal", "jab", "jab1", "jab1"}));
    EXPECT_EQ(mario.subactions[247].tags,
              (Tags{"subaction", "forwardthrow", "mario", "throw", "throw", "fthrow", "forwardthrow"}));
    // The descriptor replaces the friendly name, but the second tag still reads nameless: it
    // reflects the common name, and the descriptor's name is added as a separate tag at the end.
    EXPECT_EQ(mario.subactions[295].friendly_name, "Fireball");
    EXPECT_EQ(mario.subactions[295].tags, (Tags{"subaction", "nameless", "mario", "hitbox", "special", "fireball"}));
}

TEST_F(SampleFighters, DescriptorNamesReachTheirWholeRangesAndBecomeTags) {
    const Fighter& kirby = fighter("Kirby");
    // One descriptor name can cover several separate runs of indexes, here 305 to 308 and 320 to
    // 321.
    for (std::size_t index : {305, 306, 307, 308, 320, 321}) {
        EXPECT_EQ(kirby.subactions[index].friendly_name, "Inhale") << index;
        EXPECT_EQ(kirby.subactions[index].tags.back(), "inhale") << index;
    }
    const Fighter& game_and_watch = fighter("Mr. Game & Watch");
    // The next two lines check two indexes of one range, 297 and 306, which must both get the
    // name.
    EXPECT_EQ(game_and_watch.subactions[297].friendly_name, "Judgment 1");
    EXPECT_EQ(game_and_watch.subactions[306].friendly_name, "Judgment 1");
    // The tag is lower case but keeps its punctuation.
    EXPECT_EQ(game_and_watch.subactions[315].tags.back(), "fire!");
    EXPECT_EQ(fighter("Donkey Kong").subactions[266].friendly_name, "Nameless");
    // 297 lies directly before the named 298, so a range that starts one too early would fail
    // here.
    EXPECT_EQ(fighter("Peach").subactions[297].friendly_name, "Nameless");
    EXPECT_EQ(fighter("Peach").subactions[298].friendly_name, "Tennis Racket");
    // A named common subaction carries its name tag twice.
    const Tags& jab = fighter("Link").subactions[46].tags;
    EXPECT_EQ(std::ranges::count(jab, "jab1"), 3);  // name, first hitbox's move tag, descriptor
}

TEST_F(SampleFighters, FightersWithoutDescriptorDataKeepOnlyTheCommonParts) {
    for (std::string_view name : {"Male Wireframe", "Female Wireframe", "Crazy Hand", "Master Hand", "Giga Bowser"}) {
        SCOPED_TRACE(std::string(name));
        const Fighter& plain = fighter(name);
        EXPECT_EQ(plain.attributes.size(), 96u);
        EXPECT_TRUE(plain.projectile_hitboxes.empty());
        EXPECT_EQ(plain.subactions[295].friendly_name, "Nameless");
        const Tags& tags = plain.subactions[295].tags;
        // Guards the slice of three tags below and leaves at least one more for the check of the
        // last tag.
        ASSERT_GE(tags.size(), 4u);
        EXPECT_EQ(Tags(tags.begin(), tags.begin() + 3), (Tags{"subaction", "nameless", compact_tag(name)}));
        // With no descriptor name to append, the move's kind stays the last tag.
        EXPECT_EQ(tags.back(), "special");
        EXPECT_EQ(std::ranges::count(plain.subactions[46].tags, "jab1"), 2) << "no second name tag";
    }
    // Nana has no special or article attributes, yet she does have a projectile hitbox, so the two
    // kinds of data do not depend on each other.
    EXPECT_EQ(fighter("Nana").attributes.size(), 96u);
    EXPECT_EQ(fighter("Nana").projectile_hitboxes.size(), 1u);
}

TEST_F(SampleFighters, AttributesFollowTheCommonTableThenSpecialThenArticles) {
    const Fighter& kirby = fighter("Kirby");
    // 256 records in three runs: indexes 0 to 95 are common, 96 to 252 special and 253 to 255 from
    // articles.
    ASSERT_EQ(kirby.attributes.size(), 96u + 157u + 3u);
    // 0x17C is 380, or 95 words of 4 bytes, which fits the last of 96 common words.
    EXPECT_EQ(kirby.attributes[95].name, "Unknown Attribute 0x17C");
    EXPECT_EQ(kirby.attributes[96].name, "Jumps Turn Duration");
    EXPECT_EQ(kirby.attributes.back().name, "Final Cutter Deceleration Rate");
    EXPECT_EQ(kirby.attributes.back().special, kFirstArticle);
    EXPECT_EQ(kirby.attributes.back().tags, (Tags{"attribute", "article", "finalcutterdecelerationrate"}));

    // Four records over one word; the first reads it as an integer, the others as a real.
    std::vector<const Attribute*> nayru;
    for (const Attribute& a : kirby.attributes)
        if (a.special == kSpecialBlock && a.offset == 1028) nayru.push_back(&a);
    ASSERT_EQ(nayru.size(), 4u);
    EXPECT_EQ(nayru[0]->name, "Copy Nayru's Love Max Damage Reflectable");
    EXPECT_TRUE(nayru[0]->integer);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(nayru[i]->integer);
        // The raw bytes are the same; the integer flag alone decides how a record reads them.
        EXPECT_EQ(nayru[i]->data, nayru[0]->data);
    }

    const Fighter& samus = fighter("Samus");
    const Attribute& hang = attribute(samus, "Grapple Beam Hang Duration");
    EXPECT_EQ(hang.offset, 208u);
    const Bytes special = samus.dat_file->get_special_attribute_data(212);
    // The word at 208 ends at 212, so it is the last one in the block and a block size that is one
    // word short would lose it.
    EXPECT_EQ(hang.data, Bytes(special.begin() + 208, special.end()));

    const Attribute& weight = attribute(fighter("Fox"), "Weight");
    EXPECT_TRUE(weight.whole_number);
    EXPECT_EQ(weight.tags, (Tags{"attribute", "normal", "weight", "weight"}));
    EXPECT_TRUE(attribute(fighter("Fox"), "Number of Jumps").integer);
    // The last tag is separate from the name tag: it is unknown here, whereas for Weight it
    // happens to equal the name.
    EXPECT_EQ(attribute(fighter("Fox"), "Number of Jumps").tags,
              (Tags{"attribute", "normal", "numberofjumps", "unknown"}));
}

TEST_F(SampleFighters, ProjectileHitboxesFollowTheScriptsAndUntaggedOnesLackTheProjectileTag) {
    const Fighter& mewtwo = fighter("Mewtwo");
    ASSERT_EQ(mewtwo.projectile_hitboxes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const Tags& tags = mewtwo.projectile_hitboxes[i]->tags;
        // Only the first of the five carries the tag; the others are loaded all the same.
        EXPECT_EQ(std::ranges::count(tags, "projectile"), i == 0 ? 1 : 0) << i;
        // Index 19 has to remain Mewtwo's row, so a row inserted before it means changing this
        // number.
        EXPECT_EQ(mewtwo.projectile_hitboxes[i]->offset, kRoster[19].projectiles[i].file_offset);
    }
    // The global list: each fighter's script hitboxes, then its projectile hitboxes, in roster order.
    std::vector<std::shared_ptr<Hitbox>> expected;
    for (const Fighter& f : loaded_->fighters) {
        for (const Subaction& subaction : f.subactions)
            std::ranges::copy(subaction.hitboxes, std::back_inserter(expected));
        std::ranges::copy(f.projectile_hitboxes, std::back_inserter(expected));
    }
    // The elements are shared pointers, so this compares identity: the registry must list the same
    // hitbox objects the fighters hold, in the same order.
    EXPECT_TRUE(loaded_->registry.all_hitboxes == expected);
}

TEST_F(SampleFighters, WritingBackAnUnchangedFighterChangesNoByte) {
    Loaded loaded = fresh();
    std::vector<Bytes> before;
    // Dereferencing stores a copy of the bytes. Keeping the pointer would compare the buffer with
    // itself after the write.
    for (const Fighter& f : loaded.fighters) before.push_back(*f.dat_file->file_data());
    write_fighter_data(loaded.fighters);
    for (std::size_t i = 0; i < loaded.fighters.size(); ++i)
        EXPECT_TRUE(*loaded.fighters[i].dat_file->file_data() == before[i]) << loaded.fighters[i].name;
}

TEST_F(SampleFighters, WriteBackStoresChangesAndTheLaterOfTwoRecordsWins) {
    Loaded loaded = fresh();
    Fighter& mario = loaded.fighter("Mario");
    // A reference to the live buffer, so word_at sees what write_fighter_data stores later.
    const Bytes& file = *mario.dat_file->file_data();
    const auto word_at = [&](std::size_t offset) { return read_be32(file, offset); };

    Attribute& jumps = *mario.get_attribute("Number of Jumps");
    // An integer attribute, so the file must hold the plain number 30 and not the bit pattern of a
    // real.
    jumps.set_value(30);
    mario.get_attribute("Fire Ball Duration")->set_value(1.0);
    mario.projectile_hitboxes[0]->set("damage", 33);
    Fighter& young_link = loaded.fighter("Young Link");
    // Overwritten again during the write-back by a later record, as checked at the end.
    young_link.get_attribute("Sword Trail Width")->set_value(2.5);
    write_fighter_data(loaded.fighters);

    const std::size_t common = DAT::kHeaderSize + mario.dat_file->ft_attributes_offset();
    EXPECT_EQ(word_at(common + 88), 30u);
    // 15000 + 8 is an offset in the data block and needs the header size added, while the 15052
    // below is already a file offset. The value 1.0 is stored as the single 0x3F800000.
    EXPECT_EQ(word_at(DAT::kHeaderSize + 15000 + 8), 0x3F800000u);
    EXPECT_EQ(Hitbox::create(mario.dat_file->read_file_bytes(15052, 20), 15052, loaded.registry)->get("damage"), 33u);
    // "Sword Trail Height" covers the same word and comes later, so its unchanged value stays.
    const std::size_t special = DAT::kHeaderSize + young_link.dat_file->ft_attributes_end();
    EXPECT_EQ(Bytes(young_link.dat_file->file_data()->begin() + special + 124,
                    young_link.dat_file->file_data()->begin() + special + 128),
              young_link.get_attribute("Sword Trail Height")->data);
}

TEST_F(SampleFighters, AMovedScriptKeepsItsOldBytesWhileItsEntryIsWritten) {
    Loaded loaded = fresh();
    Fighter& fox = loaded.fighter("Fox");
    Subaction& jab = fox.subactions[46];
    // A copy taken before the write, long enough for two hitbox events.
    const Bytes old_script = fox.dat_file->read_file_bytes(DAT::kHeaderSize + jab.events_offset(), Hitbox::kSize * 2);
    // Marks the script as moved without running the injection, so the write-back must leave its
    // events alone and the damage of 99 must not reach the file.
    jab.custom = true;
    jab.hitboxes.front()->set("damage", 99);
    jab.data[20] ^= 0xFF;  // a change the write-back must carry into the table
    write_fighter_data(loaded.fighters);
    // The flipped byte 20 lies outside the events offset at bytes 12 to 15, so events_offset()
    // still names the old script here.
    EXPECT_EQ(fox.dat_file->read_file_bytes(DAT::kHeaderSize + jab.events_offset(), Hitbox::kSize * 2), old_script);
    // Entries lie back to back, so entry 46 starts 46 entry sizes into the table.
    const std::size_t entry = DAT::kHeaderSize + fox.dat_file->ft_subactions_offset() + 46 * Subaction::kEntrySize;
    EXPECT_EQ(fox.dat_file->read_file_bytes(entry, Subaction::kEntrySize), jab.data);
}

}  // namespace
}  // namespace pebble
