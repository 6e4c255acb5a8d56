// What commands select and change, and which draws they make, on small fighters of our own.
#include "engine/application.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "archive/test_archive.hpp"
#include "engine/animation_change.hpp"
#include "engine/command_vetting.hpp"
#include "engine/dispatch.hpp"
#include "engine/effects.hpp"
#include "engine/key_phrases.hpp"
#include "engine/parser.hpp"
#include "engine/value_draws.hpp"
#include "events/hitbox_shuffle.hpp"
#include "events/power_rating.hpp"
#include "run/program.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// Returns a hitbox event whose only nonzero content is its first byte, 0x2C, and the damage field.
// Going through Hitbox::create and set() lets the record's own field layout place the number. The
// hitbox made here is only a tool for that, so it is created with a registry that dies with the
// call; otherwise it would turn up in a model's all_hitboxes next to the one loaded from the
// script.
Bytes hitbox_bytes(std::int64_t damage) {
    Bytes data(Hitbox::kSize, 0);
    data[0] = 0x2C;
    EventRegistry scratch;
    const auto hitbox = Hitbox::create(data, 0, scratch);
    hitbox->set("damage", damage);
    return hitbox->data;
}

// The throw counterpart of hitbox_bytes: a 12-byte record with first byte 0x88, damage written
// through set(). A Throw is built without a registry, which is why tests that want to reach throws
// walk the subactions instead of a registry list.
Bytes throw_bytes(std::int64_t damage) {
    Throw record(Bytes{0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    record.set("damage", damage);
    return record.data;
}

// Joins the events in the given order, which becomes the order of the subaction's hitboxes, and
// closes them with four zero bytes. script({}) is therefore a valid empty script of just those
// four bytes.
Bytes script(std::initializer_list<Bytes> events) {
    Bytes bytes;
    for (const Bytes& event : events) bytes.insert(bytes.end(), event.begin(), event.end());
    bytes.insert(bytes.end(), 4, 0);  // end of script
    return bytes;
}

constexpr std::size_t kSubactions = 300;  // enough for every named common subaction

// Fighters built from small archives of our own, with a run's targets around them.
struct Model {
    // Members are initialised in the order they are declared. targets is built from the others and
    // has to stay last, and common has to follow common_file, which it reads.
    EventRegistry registry;
    test::MessageLog messages;
    std::vector<Fighter> fighters;
    // The common file starts as all zeros, so a constant that a test scales by a percentage must
    // first be given a value; a percentage of zero would show nothing.
    std::shared_ptr<Bytes> common_file = std::make_shared<Bytes>(43008, 0);
    PlCo common{common_file};
    Random random;
    CommandTargets targets{fighters, common, random, messages.sink(), registry};

    // Room for every fighter a test adds, so references to them stay valid.
    Model() {
        // add() hands out references into this vector. A fifth fighter would go past the reserved
        // room, move the elements and leave the earlier references dangling, so raise the number
        // before a test adds more than four.
        fighters.reserve(4);
        // Each Model starts from the same seed. Two models built alike therefore draw alike, and a
        // copy of `random` taken before a run can replay the draws that run is expected to make.
        random.seed("application");
    }

    // A fighter whose subactions have the given scripts (others are empty).
    Fighter& add(std::string name, const std::map<std::size_t, Bytes>& scripts) {
        test::FighterParts parts;
        // With zeroed attribute bytes every attribute reads 0 until a command changes it, which
        // the tests use to tell a touched fighter from an untouched one.
        parts.attributes = Bytes(384, 0);
        // An entry is pushed for each index, scripted or not, so a key in `scripts` is also the
        // index into fighter.subactions. A key of kSubactions or more is never looked up and its
        // script would be dropped silently.
        for (std::size_t index = 0; index < kSubactions; ++index) {
            const auto found = scripts.find(index);
            parts.subactions.push_back(
                {"Action" + std::to_string(index), found != scripts.end() ? found->second : script({})});
        }
        const test::FighterArchive archive = test::build_fighter_archive(parts);
        auto dat = std::make_unique<FighterDat>("PlTest.dat", test::share(archive.file), messages.sink());
        fighters.emplace_back(std::move(name), std::move(dat), registry, messages.sink());
        return fighters.back();
    }

    // The whole command text is vetted before apply_commands is entered, so a refusal thrown by
    // the vetting leaves the targets and the generator as they were. Errors that depend on the
    // loaded fighters can still come out of apply_commands itself.
    void run(std::string_view commands) { apply_commands(vet_commands(commands, GameKit{}).accepted(), targets); }
};

// Collects the raw, unsigned damage fields in the order of the subaction's hitbox list. Throws are
// not included, even when the script has some between the hitboxes.
std::vector<std::uint64_t> damages(const Subaction& subaction) {
    std::vector<std::uint64_t> values;
    for (const auto& hitbox : subaction.hitboxes) values.push_back(hitbox->get("damage"));
    return values;
}

// ---- Matching words ----------------------------------------------------------------------

TEST(Application, FighterKeysFindTheFirstRosterName) {
    // A phrase matches when it lies anywhere inside a roster name, ignoring case, and the first
    // such name in roster order wins. "falco" is found inside "Captain Falcon" that way, and the
    // empty phrase, which lies in every name, yields the first name of all, Bowser.
    const struct {
        const char* phrase;
        const char* fighter;
    } cases[] = {
        {"mario", "Dr. Mario"},
        {"falco", "Captain Falcon"},
        {"link", "Link"},
        {"bowser", "Bowser"},
        {"hand", "Crazy Hand"},
        {"ko", "Donkey Kong"},
        {"a", "Male Wireframe"},
        {"", "Bowser"},
        {"MARIO", "Dr. Mario"},
        {"dr. mario", "Dr. Mario"},
        {"mr. game & watch", "Mr. Game & Watch"},
        {" kong", "Donkey Kong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        EXPECT_TRUE(fighter_key(c.phrase));
        EXPECT_EQ(roster_fighter(c.phrase).value_or("none"), c.fighter);
    }
    // Spaces and punctuation count: "drmario" is not part of "Dr. Mario" because the dot and the
    // space between are absent.
    for (const char* phrase : {"hitbox", "throw", "attribute", "spike", "jab1", "drmario", " hitbox"}) {
        SCOPED_TRACE(phrase);
        EXPECT_FALSE(fighter_key(phrase));
    }
}

TEST(Application, PropertyKeysAndTags) {
    // Part of a property name is enough, as "dam" is of "damage", and case is ignored. A phrase
    // that runs past the name, such as "damages" or "damage " with its space, is refused, and so
    // is the empty phrase, which fighter_key accepts.
    for (const char* phrase : {"damage", "dam", "off", "e", "SFX", "shielddamage"})
        EXPECT_TRUE(property_key(phrase)) << phrase;
    for (const char* phrase : {"", "hitbox", "damage ", "damages"}) EXPECT_FALSE(property_key(phrase)) << phrase;

    // The tag keys are what remains of the key phrases once fighter keys and property keys are
    // taken out. at(0) makes the test throw rather than read past the end should the parser find
    // no command.
    const auto tags = [](const char* command) { return get_tag_keys(parse_flags(command).commands.at(0)); };
    using Tags = std::vector<std::string>;
    EXPECT_EQ(tags("|hitbox_damage 5|"), (Tags{"hitbox"}));
    EXPECT_EQ(tags("|mario_ko_jab1_damage 5|"), (Tags{"jab1"}));  // "ko" is in "donkey kong"
    EXPECT_EQ(tags("|attribute_friction 5|"), (Tags{"attribute", "friction"}));
    // The space after the 5 makes the last phrase "damage ", which is no property key, so it stays
    // behind as a tag.
    EXPECT_EQ(tags("|hitbox_damage 5 |"), (Tags{"hitbox", "damage "}));
    EXPECT_EQ(tags("|mario_damage 5|"), (Tags{}));

    // The first list is what a record carries, the second what a command asks for. Each wanted tag
    // has to be there, whole and in the same case, in any order; an empty request fits any record,
    // which is how a command with only a fighter key reaches everything that fighter has.
    EXPECT_TRUE(compare_tags({"hitbox", "jab"}, {}));
    EXPECT_TRUE(compare_tags({"hitbox", "jab"}, {"jab", "hitbox"}));
    EXPECT_FALSE(compare_tags({"hitbox", "jab"}, {"Hitbox"}));
    EXPECT_FALSE(compare_tags({"hitbox", "jab1"}, {"jab"}));
}

// ---- Dispatch ------------------------------------------------------------------------------

TEST(Application, DispatchTakesTheFirstRowThatFits) {
    const struct {
        const char* command;
        Action action;
    } cases[] = {
        {"|normalize|", Action::normalize},
        {"|animation_jab1 2|", Action::animation},
        {"|animations_x 2|", Action::every_fighter},  // "is", not "contains"
        {"|gecko_0A|", Action::gecko},
        {"|common_shield_hp 5|", Action::common},
        {"|randomcommon_shield_hp 5|", Action::common},  // common is tested before random
        {"|exclude_jab|", Action::exclude},
        {"|shuffle_hitboxes 5|", Action::shuffle},
        {"|random_sfx 5|", Action::random},
        {"|hitbox_damage 5|", Action::every_fighter},
        {"|link_damage 5|", Action::one_fighter},
        {"|_damage 5|", Action::one_fighter},  // the empty phrase is in every name
    };
    // The rows for special words come before the fighter lookup. "link" lies in a roster name and
    // selects one fighter, while "hitbox" lies in none and falls through to every fighter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(dispatch_row(parse_flags(c.command).commands.at(0)).action, c.action);
    }
}

TEST(Application, ShufflesAndRandomizersByTheirKeyPhrases) {
    // Lists the effects a command would start, in the order effects_of gives them, without running
    // any.
    const auto names = [](const char* command) {
        std::vector<std::string_view> found;
        for (const EffectRow* effect : effects_of(parse_flags(command).commands.at(0))) found.push_back(effect->name);
        return found;
    };
    using Names = std::vector<std::string_view>;
    // Phrases are matched by containment, so one command can start several effects:
    // "hitboxesauras" holds the words for two shuffles. A third phrase decides between the hitbox
    // shuffles: without it the unbalanced one is chosen, with "balanced" anywhere in it the
    // balanced one, and with any other word neither.
    EXPECT_EQ(names("|shuffle_hitboxes 5|"), (Names{"the unbalanced hitbox shuffle"}));
    EXPECT_EQ(names("|shuffle_hitboxes_balanced 5|"), (Names{"the balanced hitbox shuffle"}));
    EXPECT_EQ(names("|shuffle_hitboxes_unbalanced 5|"), (Names{"the balanced hitbox shuffle"}));
    EXPECT_EQ(names("|shuffle_hitboxes_other 5|"), (Names{}));
    EXPECT_EQ(names("|shuffle_hitboxesauras 5|"), (Names{"the unbalanced hitbox shuffle", "the aura shuffle"}));
    EXPECT_EQ(names("|random_sfxgfx 5|"), (Names{"the sound randomizer", "the graphic randomizer"}));
    EXPECT_EQ(names("|random_auras 5|"), (Names{"the aura randomizer"}));
}

// Rows whose targets do not exist yet, and rows that lack what they need, are refused by name
// before a run changes anything.
TEST(Application, RefusesCommandsItCannotRun) {
    // The two animation numbers fall outside a float at either end: 1e39 is above its largest
    // value, about 3.4e38, and 1e-46 is below its smallest nonzero one, about 1.4e-45, and would
    // turn into zero. The last row has a sound command first, to show that the message names the
    // refused command and not its neighbour; its doubled underscore leaves "_shield_hp" as the
    // constant's name.
    const struct {
        const char* commands;
        const char* message;
    } cases[] = {
        {"|random|", "command |random|: \"random\" (the effect randomizers) needs a second key phrase"},
        {"|random_sfx|", "command |random_sfx|: the sound randomizer needs a number (its chance)"},
        {"|random_gfx|", "command |random_gfx|: the graphic randomizer needs a number (its chance)"},
        {"|shuffle_auras|", "command |shuffle_auras|: the aura shuffle needs a number (its chance)"},
        {"|shuffle 5|", "command |shuffle 5|: \"shuffle\" (the shuffles) needs a second key phrase"},
        {"|shuffle_hitboxes|", "command |shuffle_hitboxes|: the unbalanced hitbox shuffle needs a number (its chance)"},
        {"|gecko|", "command |gecko|: \"gecko\" (Gecko code patching) needs a second key phrase"},
        {"|exclude|", "command |exclude|: \"exclude\" (hitbox exclusion) needs a second key phrase"},
        {"|shuffle_hitboxes_balanced|",
         "command |shuffle_hitboxes_balanced|: the balanced hitbox shuffle needs a number (its chance)"},
        {"|animation_jab1|", "command |animation_jab1|: an animation command needs a number (the speed multiplier)"},
        {"|animation_jab1 1.0e39|",
         "command |animation_jab1 1.0e39|: the speed multiplier 1e+39 does not fit a single-precision float"},
        {"|animation_jab1 1:-1.0e-46|",
         "command |animation_jab1 1:-1.0e-46|: the speed multiplier -1e-46 does not fit a single-precision float"},
        {"|common_shield 5|",
         "command |common_shield 5|: there is no common constant named \"shield\"; did you mean \"shield_hp\"?"},
        {"|hitbox_damage 1| |common__shield_hp 5|",
         "command |common__shield_hp 5|: there is no common constant named \"_shield_hp\"; did you mean "
         "\"shield_hp\"?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        // Checked in two ways: the vetting alone must report the refusal, and a full run must
        // throw the same text. The model has no fighters, so these messages can only come from the
        // commands themselves.
        EXPECT_EQ(thrown_message([&] {
                      if (const std::optional<Error> refused = vet_commands(c.commands, GameKit{}).refusal())
                          throw *refused;
                  }),
                  c.message);
        Model model;
        EXPECT_EQ(thrown_message([&] { model.run(c.commands); }), c.message);
    }
    // A key phrase that names no shuffle or randomizer, or a tag no record can carry, is refused
    // before anything runs.
    Model model;
    // The fighter has one hitbox, so the tag command below is refused for its tag and not for want
    // of hitboxes to look through.
    model.add("Mario", {{0, script({hitbox_bytes(1)})}});
    const Random before = model.random;
    for (const char* commands : {"|random_other 5|", "|shuffle_other 5|", "|hitbox_nosuchtag_damage 1:9|"}) {
        SCOPED_TRACE(commands);
        EXPECT_NE(thrown_message([&] { model.run(commands); }).find("matches nothing"), std::string::npos);
    }
    // Equal next numbers show that no refused command made a draw. The check itself advances
    // model.random, so it has to come after the last run; `before` is const and is copied for its
    // turn.
    EXPECT_EQ(model.random.next_u32(), Random(before).next_u32());
}

// ---- Power ratings, exclusion, shuffles and normalization -------------------------------------

// Ratings are taken once, before the first command, also when there is none.
TEST(Application, PowerRatingsDescribeTheHitboxesAsLoaded) {
    Model model;
    model.add("Mario", {{0, script({hitbox_bytes(3), hitbox_bytes(40)})}});
    // A run without commands still takes the ratings. With the other fields at zero they come to
    // twenty times the damage here: 3 gives 60 and 40 gives 800.
    model.run("");
    std::vector<int> loaded;
    for (const auto& hitbox : model.registry.all_hitboxes) loaded.push_back(hitbox->power_rating);
    EXPECT_EQ(loaded, (std::vector<int>{60, 800}));
    // Clearing the ratings proves that the next run takes them anew. It must do so before its
    // first command: rated after "|hitbox_damage 100|", both hitboxes would have the same rating
    // instead of 60 and 800.
    for (const auto& hitbox : model.registry.all_hitboxes) hitbox->power_rating = 0;
    model.run("|hitbox_damage 100| |shuffle_hitboxes 100|");
    for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(model.registry.all_hitboxes[i]->power_rating, loaded[i]);
}

// Which hitbox shuffle a command runs: the run must leave hitboxes and generator exactly as the
// named pass run on its own does.
TEST(Application, HitboxShufflesByTheirKeyPhrases) {
    enum class Pass { balanced, unbalanced, none };
    const struct {
        const char* command;
        Pass pass;
    } cases[] = {
        {"|shuffle_hitboxes 60|", Pass::unbalanced},
        {"|shuffle_hitboxes_balanced 60|", Pass::balanced},
        {"|shuffle_hitboxes_unbalanced 60|", Pass::balanced},  // "balanced" lies inside it
        {"|shuffle_hitboxes_other 60|", Pass::none},
    };
    const auto build = [](Model& model) {
        // The address is returned because a lambda with a deduced return type would turn the
        // reference from add() into a copied value. Both models need the same scripts for the
        // comparison below to mean anything.
        return &model.add("Mario",
                          {{0, script({hitbox_bytes(3), hitbox_bytes(7), hitbox_bytes(12), hitbox_bytes(18)})},
                           {1, script({hitbox_bytes(6), hitbox_bytes(9), hitbox_bytes(25), hitbox_bytes(30)})}});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Model model;
        Model twin;
        const Fighter* fighter = build(model);
        const Fighter* expected = build(twin);
        // For a refused command nothing is done to the twin, so the comparisons at the end of the
        // loop show that the refusal left hitboxes and generator untouched.
        if (c.pass == Pass::none) {
            EXPECT_THROW(model.run(c.command), Error);  // the vetting refuses it
        } else {
            model.run(c.command);
            // model.run takes the power ratings on its own before the first command. The twin's
            // pass is called directly, so its ratings have to be taken by hand, and before the
            // shuffle.
            determine_power_ratings(twin.registry.all_hitboxes);
        }
        if (c.pass == Pass::balanced) balanced_shuffle_all(twin.registry.all_hitboxes, 60, twin.random);
        if (c.pass == Pass::unbalanced) unbalanced_shuffle_all(twin.registry.all_hitboxes, 60, twin.random);
        for (std::size_t index : {0, 1})
            EXPECT_EQ(damages(fighter->subactions[index]), damages(expected->subactions[index]));
        // The damages alone could agree by chance; the generators agree only if both sides also
        // made the same number of draws.
        EXPECT_EQ(model.random.next_u32(), twin.random.next_u32());
    }
}

// An exclusion holds for the shuffles after it, not those before; "hitbox" is every hitbox's tag.
TEST(Application, ExclusionReachesOnlyLaterShuffles) {
    Model model;
    Fighter& fighter = model.add("Mario", {{0, script({hitbox_bytes(3), hitbox_bytes(7), hitbox_bytes(12)})}});
    const Random before = model.random;
    // With all three hitboxes excluded first, neither shuffle has anything left to work on. At a
    // chance of 100 they would otherwise have drawn, so the unchanged generator is the stronger of
    // the two checks below.
    model.run("|exclude_hitbox| |shuffle_hitboxes 100| |shuffle_hitboxes_balanced 100|");
    EXPECT_EQ(damages(fighter.subactions[0]), (std::vector<std::uint64_t>{3, 7, 12}));
    EXPECT_EQ(model.random.next_u32(), Random(before).next_u32());

    Model later;
    later.add("Mario", {{0, script({hitbox_bytes(3), hitbox_bytes(7), hitbox_bytes(12)})}});
    const Random start = later.random;
    later.run("|shuffle_hitboxes 100| |exclude_hitbox|");
    // Only the generator is compared here: a draw proves that the shuffle ran, while the damages
    // could come out in their old arrangement.
    EXPECT_NE(later.random.next_u32(), Random(start).next_u32());
}

// The command runs by its first key phrase alone. Marth's sweet spot takes the larger steps; a
// projectile hitbox is left alone; a second run steps again.
TEST(Application, NormalizeCommand) {
    Model model;
    Fighter& mario = model.add("Mario", {{0, script({hitbox_bytes(10), hitbox_bytes(20)})}});
    Fighter& marth = model.add("Marth", {{0, script({hitbox_bytes(10), hitbox_bytes(20)})}});
    mario.projectile_hitboxes.push_back(Hitbox::create(hitbox_bytes(30), 0x40, model.registry));
    // These lists replace whatever tags loading gave the hitboxes. Both share "hit1", which puts
    // them in one group, and only the first is its sweet spot.
    for (Fighter* fighter : {&mario, &marth}) {
        fighter->subactions[0].hitboxes[0]->tags = {"hitbox", "hit1", "sweetspot"};
        fighter->subactions[0].hitboxes[1]->tags = {"hitbox", "hit1"};
    }
    const auto angle = [](const Fighter& fighter) { return fighter.subactions[0].hitboxes[1]->get("angle"); };
    const Random before = model.random;
    // The tag, the chance and the range are there to be ignored: all hitboxes change, and no
    // number is drawn for either the chance or the range.
    model.run("|normalize_jab1_damage [%5] 1:9|");
    // Both hitboxes end a step above the sweet spot's 10 and the other's 20 is lost: one step of 1
    // for Mario gives 11 and 11, one of 3 for Marth gives 13 and 13. The second run starts from
    // there and reaches 12 and 16. Marth's other hitbox also gains 25 degrees of angle each time.
    EXPECT_EQ(damages(mario.subactions[0]), (std::vector<std::uint64_t>{11, 11}));
    EXPECT_EQ(damages(marth.subactions[0]), (std::vector<std::uint64_t>{13, 13}));
    EXPECT_EQ(angle(marth), 25u);
    EXPECT_EQ(angle(mario), 0u);
    EXPECT_EQ(mario.projectile_hitboxes[0]->get("damage"), 30u);
    EXPECT_EQ(model.random.next_u32(), Random(before).next_u32());
    model.run("|normalize|");
    EXPECT_EQ(damages(mario.subactions[0]), (std::vector<std::uint64_t>{12, 12}));
    EXPECT_EQ(damages(marth.subactions[0]), (std::vector<std::uint64_t>{16, 16}));
    EXPECT_EQ(angle(marth), 50u);
}

// ---- Per-object changes ------------------------------------------------------------------

// Which hitboxes a command changes, and that each rejected one makes no draw: the generator
// must stand where one integer draw per changed hitbox leaves it.
TEST(Application, ConditionsSelectBeforeAnyDraw) {
    // Bounds are strict, so [<5] leaves 5 alone. Conditions of the kinds <, > and ! must all hold:
    // [<40 >0] takes 1 and 39 but neither 0 nor 40. Several = conditions are alternatives, so [=3
    // =8] takes both 3 and 8. The new values, 100 to 200, lie apart from all old ones, so a change
    // cannot be mistaken for an unchanged field.
    const struct {
        const char* command;
        std::vector<std::int64_t> before;
        std::vector<bool> changed;
    } cases[] = {
        {"|hitbox_damage [<5] 100:200|", {0, 4, 5, 6}, {true, true, false, false}},
        {"|hitbox_damage [>6] 100:200|", {0, 6, 7, 9}, {false, false, true, true}},
        {"|hitbox_damage [<40 >0] 100:200|", {0, 1, 39, 40}, {false, true, true, false}},
        {"|hitbox_damage [!0 !7] 100:200|", {0, 7, 8, 1}, {false, false, true, true}},
        {"|hitbox_damage [=3 =8] 100:200|", {3, 7, 8, 0}, {true, false, true, false}},
        {"|hitbox_damage [<0] 100:200|", {0, 1, 2, 3}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Model model;
        std::vector<Bytes> events;
        for (const std::int64_t damage : c.before) events.push_back(hitbox_bytes(damage));
        // Exactly four events are used, so each row above needs four damages and four flags.
        Fighter& fighter = model.add("Mario", {{0, script({events[0], events[1], events[2], events[3]})}});
        Random expected = model.random;
        model.run(c.command);
        const std::vector<std::uint64_t> after = damages(fighter.subactions[0]);
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            // The copied generator is advanced only for hitboxes that should change. A draw spent
            // on a rejected hitbox would shift every value after it and show up here.
            const auto want = c.changed[i] ? static_cast<std::uint64_t>(expected.integer_inclusive(100, 200))
                                           : static_cast<std::uint64_t>(c.before[i]);
            EXPECT_EQ(after[i], want) << "hitbox " << i;
        }
        EXPECT_EQ(model.random.next_u32(), expected.next_u32());
    }
}

// One chance draw per selected object: a chance of c applies when percent_chance(100 - c) fails.
TEST(Application, ChanceDrawsOncePerSelectedObject) {
    Model model;
    Fighter& fighter =
        model.add("Mario", {{0, script({hitbox_bytes(1), hitbox_bytes(50), hitbox_bytes(2), hitbox_bytes(3)})},
                            {1, script({hitbox_bytes(4), hitbox_bytes(5), hitbox_bytes(6), hitbox_bytes(7)})}});
    Random expected = model.random;
    // The chance is written before the <10 condition but must not be drawn until the condition has
    // held.
    model.run("|hitbox_damage [%30 <10] 361|");
    std::vector<std::uint64_t> want;
    for (const std::uint64_t before : {1, 50, 2, 3, 4, 5, 6, 7}) {
        // The hitbox with damage 50 fails the <10 condition and costs no draw, so the eight
        // hitboxes make seven draws.
        if (before >= 10) {
            want.push_back(before);
            continue;
        }
        // For a chance of 30 the old value stays when percent_chance(70) succeeds. The new value
        // fits the nine-bit field, so 361 % 512 is still 361.
        want.push_back(expected.percent_chance(70) ? before : 361 % 512);
    }
    std::vector<std::uint64_t> after = damages(fighter.subactions[0]);
    const std::vector<std::uint64_t> second = damages(fighter.subactions[1]);
    after.insert(after.end(), second.begin(), second.end());
    EXPECT_EQ(after, want);
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());
}

// Projectile hitboxes, then each subaction's hitboxes and throws, then attributes: the visiting
// order decides which draw each object gets.
TEST(Application, VisitsObjectsInOrder) {
    Model model;
    Fighter& fighter = model.add(
        "Mario", {{0, script({hitbox_bytes(1), throw_bytes(2), hitbox_bytes(3)})}, {1, script({hitbox_bytes(4)})}});
    // Creating it with the model's registry puts the projectile hitbox into all_hitboxes, which is
    // how the loop below gives it the tag.
    fighter.projectile_hitboxes.push_back(Hitbox::create(hitbox_bytes(9), 0x40, model.registry));
    // A tag the model knows, given here to exactly the records the command should visit.
    for (const auto& hitbox : model.registry.all_hitboxes) hitbox->tags.push_back("setknockback");
    for (Subaction& subaction : fighter.subactions)
        for (const auto& throw_event : subaction.throws) throw_event->tags.push_back("setknockback");
    Attribute& weight = fighter.attributes.at(34);
    // The attribute is picked by position, so its name is checked first; a changed table then
    // stops the test here instead of tagging some other attribute.
    ASSERT_EQ(weight.name, "Weight");
    weight.tags.push_back("setknockback");

    Random expected = model.random;
    model.run("|setknockback_damage 1:400|");
    EXPECT_EQ(fighter.projectile_hitboxes[0]->get("damage"),
              static_cast<std::uint64_t>(expected.integer_inclusive(1, 400)));
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("damage"),
              static_cast<std::uint64_t>(expected.integer_inclusive(1, 400)));
    // The throw stands between the two hitboxes in the script, yet the second hitbox gets the
    // third draw and the throw the fourth: a subaction's hitboxes are all visited before its
    // throws.
    EXPECT_EQ(fighter.subactions[0].hitboxes[1]->get("damage"),
              static_cast<std::uint64_t>(expected.integer_inclusive(1, 400)));
    EXPECT_EQ(fighter.subactions[0].throws[0]->get("damage"),
              static_cast<std::uint64_t>(expected.integer_inclusive(1, 400)));
    EXPECT_EQ(fighter.subactions[1].hitboxes[0]->get("damage"),
              static_cast<std::uint64_t>(expected.integer_inclusive(1, 400)));
    // An attribute has no damage field; the drawn number becomes its value. This is the sixth and
    // last draw.
    EXPECT_EQ(weight.value(), static_cast<double>(expected.integer_inclusive(1, 400)));
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());
}

// A first key phrase that is a fighter key picks one fighter (the first whose name holds it);
// with no other tag it reaches every hitbox, throw and attribute of that fighter.
TEST(Application, FighterKeySelectsOneFighterAndEverything) {
    Model model;
    Fighter& doctor = model.add("Dr. Mario", {{0, script({hitbox_bytes(1), throw_bytes(2)})}});
    Fighter& mario = model.add("Mario", {{0, script({hitbox_bytes(1), throw_bytes(2)})}});
    model.run("|mario_damage 5|");
    // Both names contain "mario", and Dr. Mario was added first, so he is chosen and Mario must
    // stay as loaded, with damage 1 and zero attributes.
    EXPECT_EQ(doctor.subactions[0].hitboxes[0]->get("damage"), 5u);
    EXPECT_EQ(doctor.subactions[0].throws[0]->get("damage"), 5u);
    for (const Attribute& attribute : doctor.attributes) EXPECT_EQ(attribute.value(), 5.0) << attribute.name;
    EXPECT_EQ(mario.subactions[0].hitboxes[0]->get("damage"), 1u);
    EXPECT_EQ(mario.attributes[0].value(), 0.0);
    // Without a fighter key every fighter in list order.
    model.run("|hitbox_damage 7|");
    EXPECT_EQ(mario.subactions[0].hitboxes[0]->get("damage"), 7u);
    EXPECT_EQ(doctor.subactions[0].hitboxes[0]->get("damage"), 7u);
}

TEST(Application, ValuesFieldsAndAttributesCannotHold) {
    // The limits of an n-bit field span both readings of its bits, from the lowest signed to the
    // highest unsigned number: nine bits give -256 to 511, four bits -8 to 15. A command for
    // hitboxes and throws together has to fit both. Messages with "Mario:" in them come from the
    // run, once an object has been chosen; those without come from the command check.
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        // Refused by the command check, before anything changes.
        {"|hitbox_damage 1.5|",
         "command |hitbox_damage 1.5|: the hitbox and throw field damage takes whole numbers, not 1.5"},
        {"|hitbox_damage 2.0|",
         "command |hitbox_damage 2.0|: the hitbox and throw field damage takes whole numbers, not 2.0"},
        {"|hitbox_damage 1:4.5|", "command |hitbox_damage 1:4.5|: the range 1:4.5 is not of whole numbers"},
        {"|hitbox_dam 5|", "command |hitbox_dam 5|: Hitbox has no field \"dam\""},
        {"|throw_size 5|", "command |throw_size 5|: Throw has no field \"size\""},
        {"|mario_size 5|", "command |mario_size 5|: Throw has no field \"size\""},
        {"|hitbox_damage 9:1|",
         "command |hitbox_damage 9:1|: the range 9:1 is empty: its first number is larger than its second"},
        {"|weight 9:1|", "command |weight 9:1|: the range 9:1 is empty: its first number is larger than its second"},
        {"|weight -9223372036854775808:9223372036854775807|",
         "command |weight -9223372036854775808:9223372036854775807|: the range "
         "-9223372036854775808:9223372036854775807 "
         "is too wide to draw from"},
        {"|hitbox_damage 513|",
         "command |hitbox_damage 513|: the hitbox and throw field damage (9 bits) holds whole numbers from -256 to "
         "511, not 513"},
        {"|hitbox_damage -257%|",
         "command |hitbox_damage -257%|: the hitbox and throw field damage (9 bits) holds whole numbers from -256 to "
         "511, not -257"},
        {"|hitbox_damage 0:512|",
         "command |hitbox_damage 0:512|: the hitbox and throw field damage (9 bits) holds whole numbers from -256 to "
         "511, not 512"},
        // A throw's element has 4 bits, a hitbox's 5: the narrower decides.
        {"|hitbox_element 16|",
         "command |hitbox_element 16|: the hitbox and throw field element (4 bits) holds whole numbers from -8 to 15, "
         "not 16"},
        {"|mario_angle 99999999|",
         "command |mario_angle 99999999|: the hitbox and throw field angle (9 bits) holds whole numbers from -256 to "
         "511, not 99999999"},
        // Found only when a chosen object lacks the field.
        {"|hitbox_hit1_dam 5|", "command |hitbox_hit1_dam 5|: Mario: Hitbox has no field \"dam\""},
        {"|numberofjumps 1.5|",
         "command |numberofjumps 1.5|: Mario: the integer attribute \"Number of Jumps\" cannot hold 1.5 (only whole "
         "numbers from 0 to 4294967295)"},
        {"|numberofjumps -1|",
         "command |numberofjumps -1|: Mario: the integer attribute \"Number of Jumps\" cannot hold -1 (only whole "
         "numbers from 0 to 4294967295)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Model model;
        model.add("Mario", {{0, script({hitbox_bytes(4), throw_bytes(2)})}});
        EXPECT_EQ(thrown_message([&] { model.run(c.command); }), c.message);
    }
    // A computed value beyond a field's width keeps its low bits; a negative number is stored in
    // two's complement.
    Model model;
    Fighter& fighter = model.add("Mario", {{0, script({hitbox_bytes(4)})}});
    // 4 * 1e30 * 0.01 is 4e28, which no integer here can hold, so the run throws instead of
    // keeping low bits. The damage must still be 4 afterwards, since the next command scales it.
    EXPECT_EQ(thrown_message([&] { model.run("|hitbox_damage 1.0e30%:1.0e30%|"); }),
              "command |hitbox_damage 1.0e30%:1.0e30%|: Mario: the scaled value comes to 4e+28, too large to hold");
    // 12900% of 4 is 516, and its low nine bits are 4 again. A literal 513 is refused by the
    // command check above; only a computed result is cut down this way.
    model.run("|hitbox_damage 12900%:12900%| |hitbox_xoffset -1|");
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("damage"), 516u & 511u);
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("xoffset"), 0xFFFFu);
    // In nine bits -256 is stored as 512 - 256 = 256, and in sixteen bits 65535 has the same
    // pattern as -1, so reading back gives the unsigned form in both cases.
    model.run("|hitbox_damage -256| |hitbox_xoffset 65535|");
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("damage"), 256u);
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("xoffset"), 0xFFFFu);
    // A percentage of a whole field takes real percentages and comes back whole.
    model.run("|hitbox_damage 1| |hitbox_damage 50.0%:50.0%|");
    EXPECT_EQ(fighter.subactions[0].hitboxes[0]->get("damage"), 0u);  // 1 * 0.5 = 0.5 rounds to 0
}

// Attributes draw a real when a bound is real (exclusions do not apply), an integer otherwise.
TEST(Application, AttributeRanges) {
    Model model;
    Fighter& fighter = model.add("Mario", {});
    Attribute& weight = fighter.attributes.at(34);
    Attribute& jumps = fighter.attributes.at(22);
    ASSERT_EQ(jumps.name, "Number of Jumps");
    Random expected = model.random;
    model.run("|weight 0.5:2|");
    // One real bound is enough to make the draw real. The attribute is stored in single precision,
    // so the expected value is rounded through float before it is compared.
    EXPECT_EQ(weight.value(), static_cast<double>(static_cast<float>(expected.real_between(0.5, 2))));
    model.run("|weight [$1 $2] 1:3| |numberofjumps 2:6|");
    // Of 1 to 3 only the 3 is allowed, and each 1 or 2 costs another draw. Repeating that loop on
    // the copy keeps it in step, so that the jumps, changed by the second command, match the draw
    // that follows.
    std::int64_t drawn = expected.integer_inclusive(1, 3);
    while (drawn == 1 || drawn == 2) drawn = expected.integer_inclusive(1, 3);
    EXPECT_EQ(weight.value(), 3.0);
    EXPECT_EQ(jumps.value(), static_cast<double>(expected.integer_inclusive(2, 6)));
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());
}

// Excluded values are drawn again; after the 1001st redraw the last value stands, with a warning.
TEST(Application, RerollLimit) {
    Model model;
    Fighter& fighter = model.add("Mario", {{0, script({hitbox_bytes(4), hitbox_bytes(4)})}});
    Random expected = model.random;
    // Both numbers of the range are excluded, so no draw can ever be accepted and the limit is
    // sure to be reached.
    model.run("|hitbox_damage [$0 $1] 0:1|");
    std::vector<std::uint64_t> want;
    for (int hitbox = 0; hitbox < 2; ++hitbox) {
        std::int64_t value = 0;
        // One first draw and 1001 redraws make 1002 per hitbox. The last one is stored although it
        // is excluded, and the count starts again for the next hitbox, so two warnings are logged.
        for (int draw = 0; draw < 1002; ++draw) value = expected.integer_inclusive(0, 1);
        want.push_back(static_cast<std::uint64_t>(value));
    }
    EXPECT_EQ(damages(fighter.subactions[0]), want);
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());
    EXPECT_EQ(model.messages.lines,
              std::vector<std::string>(2, "Too many rerolls from $ (Excepts condition). Seed might crash"));
}

// ---- percent_range -------------------------------------------------------------------------

TEST(Application, PercentRangeKeepsZeroAndFloorsTinyReals) {
    Random random;
    random.seed("percent");
    const Random before = random;
    // Zero comes back in the form it went in, whole or real.
    EXPECT_EQ(percent_range(Number::whole(0), Number::whole(50), Number::whole(150), random), Number::whole(0));
    EXPECT_EQ(percent_range(Number::real(0.0), Number::whole(50), Number::whole(150), random), Number::real(0));
    EXPECT_EQ(random.next_u32(), Random(before).next_u32());  // no draw for a zero

    // One to two percent of 1e-9 is at most 2e-11, which is raised to 0.0001. The floor is for
    // positive results only: the negative value below stays between -2e-11 and -1e-11.
    const Number tiny = percent_range(Number::real(1e-9), Number::whole(1), Number::whole(2), random);
    EXPECT_TRUE(tiny.is_real());
    EXPECT_EQ(tiny.as_double(), 0.0001);
    const Number negative = percent_range(Number::real(-1e-9), Number::whole(1), Number::whole(2), random);
    EXPECT_LT(negative.as_double(), 0);
    EXPECT_GT(negative.as_double(), -1e-9);
}

// python3 is the oracle: value * uniform(low * 0.01, high * 0.01), with low and high swapped
// when reversed, then round() (half to even) for whole values.
TEST(Application, PercentRangeMatchesPython) {
    const struct {
        std::int64_t value;
        double low;
        double high;
        bool real;
    } cases[] = {{5, 80, 125, false},    {4, 125, 80, false},     {361, 90, 115, false}, {7, 50, 50, false},
                 {5, 50, 50, false},     {3, 50, 50, false},      {1, 70, 130, true},    {-9, 10, 300, false},
                 {1000, 0.5, 1.5, true}, {13, 99.5, 100.5, false}};
    // Both sides seed with the same text and go through the cases in the same order, so they share
    // one stream of draws. A case that drew once too often would upset all the cases after it.
    std::string oracle = "import random\nrandom.seed('oracle')\nout=[]\n";
    Random random;
    random.seed("oracle");
    std::vector<std::string> ours;
    for (const auto& c : cases) {
        const Number value = c.real ? Number::real(static_cast<double>(c.value)) : Number::whole(c.value);
        // A bound without a fraction is passed as a whole number, as the parser would see 80, and
        // 99.5 as a real; both kinds must scale the same.
        const auto bound = [](double b) {
            return b == static_cast<std::int64_t>(b) ? Number::whole(static_cast<std::int64_t>(b)) : Number::real(b);
        };
        ours.push_back(percent_range(value, bound(c.low), bound(c.high), random).text());
        char line[200];
        // %.17g writes enough digits for Python to read back exactly the same double. snprintf
        // cuts off at the size of `line`, so a longer template needs a larger buffer or the script
        // would break in mid-statement.
        std::snprintf(line, sizeof line,
                      "lo,hi=%.17g,%.17g\nif lo>hi: lo,hi=hi,lo\nr=%s*random.uniform(lo*0.01,hi*0.01)\n"
                      "out.append(repr(r) if %s else str(round(r)))\n",
                      c.low, c.high,
                      c.real ? (std::to_string(c.value) + ".0").c_str() : std::to_string(c.value).c_str(),
                      c.real ? "True" : "False");
        oracle += line;
    }
    oracle += "print(' '.join(out))\n";
    test::TempFolder folder;
    const test::ProgramResult python = test::run_program({"python3", "-c", oracle}, folder.path());
    ASSERT_EQ(python.exit_code, 0) << python.err;
    const std::string& printed = python.out;
    std::string joined;
    for (const std::string& text : ours) joined += (joined.empty() ? "" : " ") + text;
    // print ends its output with a newline, which the joined texts lack.
    EXPECT_EQ(joined + "\n", printed);
    // 5 * 0.5 = 2.5 rounds to 2; 7 * 0.5 = 3.5 rounds to 4.
    EXPECT_NE(printed.find(" 4 2 "), std::string::npos);
}

// ---- Common constants and animation ----------------------------------------------------------

TEST(Application, CommonConstants) {
    Model model;
    PlCo& common = model.common;
    const CommonConstant shield = find_common_constant("shield_hp").value();
    const CommonConstant ledge = find_common_constant("ledge_timeout").value();
    // Starting values for the percentages below, since the common file is all zeros.
    common.set_value(shield, 60);
    common.set_value(ledge, 30);

    Random expected = model.random;
    model.run("|common_shield_hp [%0 <1 !60] 50%:50%| |common_shield_hp 10%:10%| |common_ledge_timeout 200%:200%|");
    // Each percentage range costs one draw even when its two bounds are equal, so the copy has to
    // make all three. The shield goes from 60 to 30 and then to 3, the ledge timeout from 30 to
    // 60. Had the conditions counted, %0, <1 or !60 would have kept the first command from
    // changing anything.
    expected.real_between(0.5, 0.5);
    expected.real_between(0.1, 0.1);
    expected.real_between(2, 2);
    // Special instructions are not consulted; the second command starts from the first's value.
    EXPECT_EQ(common.value(shield), static_cast<double>(3.0f));
    EXPECT_EQ(common.value(ledge), 60);

    model.run("|common_ledge_timeout 10:20| |common_l_cancel_divisor 0.5:1| |common_respawn_timer 99|");
    EXPECT_EQ(common.value(ledge), static_cast<double>(expected.integer_inclusive(10, 20)));
    EXPECT_EQ(common.value(find_common_constant("l_cancel_divisor").value()),
              static_cast<double>(static_cast<float>(expected.real_between(0.5, 1))));
    // A single number is stored as it is and makes no draw, so the copy is not advanced for it.
    EXPECT_EQ(common.value(find_common_constant("respawn_timer").value()), 99);
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());

    const std::string fraction =
        "command |common_ledge_timeout 0.5:0.75|: the common constant ledge_timeout takes whole";
    EXPECT_EQ(thrown_message([&] { model.run("|common_ledge_timeout 0.5:0.75|"); }).substr(0, fraction.size()),
              fraction);
    // Unlike a hitbox field, a whole-number constant takes no negative value, not even as two's
    // complement.
    EXPECT_EQ(thrown_message([&] { model.run("|common_ledge_timeout -5|"); }),
              "command |common_ledge_timeout -5|: the common constant ledge_timeout takes whole numbers from 0 to "
              "4294967295, not -5");
}

TEST(Application, AnimationMarksSubactionsWithoutJumps) {
    Model model;
    // One script with each of the two events that must keep a subaction from being marked.
    const Bytes subroutine = {0x1C, 0, 0, 0, 0, 0, 0, 0};
    const Bytes go_to = {0x14, 0, 0, 0, 0, 0, 0, 0};
    Fighter& fighter = model.add("Mario", {{0, script({hitbox_bytes(1)})}, {1, script({go_to})}, {2, subroutine}});
    // Index 3 has an empty script and is still to be marked. Index 4 gets no tag and shows that
    // the tag is what selects.
    for (std::size_t index : {0, 1, 2, 3}) fighter.subactions[index].tags.push_back("probe");

    const auto animate = [&](const char* command) {
        // animation_change is called directly, without the vetting, which refuses tags that no
        // record can carry; "probe" is known only to this test.
        animation_change(parse_flags(command).commands.at(0), model.fighters, model.random);
    };
    Random expected = model.random;
    animate("|animation_probe 50%:150%|");
    for (std::size_t index : {0, 3}) {
        EXPECT_TRUE(fighter.subactions[index].custom);
        // The drawn number is kept as it stands, somewhere from 50 to 150, and is not divided by
        // 100. Indexes 1 and 2 carry the tag but must not draw, or index 3 would receive a
        // different number from the expected one.
        EXPECT_EQ(fighter.subactions[index].fsm_multiplier, Number::real(expected.real_between(50, 150)));
    }
    for (std::size_t index : {1, 2, 4}) {
        EXPECT_FALSE(fighter.subactions[index].custom) << index;
        EXPECT_EQ(fighter.subactions[index].fsm_multiplier, Number::whole(1));
    }
    // A later command overwrites the multiplier; one parameter makes no draw.
    animate("|animation_probe 2|");
    // The single parameter stays a whole number, where the range before it gave a real.
    EXPECT_EQ(fighter.subactions[3].fsm_multiplier, Number::whole(2));
    EXPECT_EQ(model.random.next_u32(), expected.next_u32());
}

}  // namespace
}  // namespace pebble
