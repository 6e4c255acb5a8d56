#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/pl_common.hpp"
#include "engine/flag.hpp"
#include "events/event_registry.hpp"
#include "events/hitbox.hpp"
#include "fighters/fighter.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/message_sink.hpp"
#include "util/random.hpp"

namespace pebble {

class DiscImage;
class FreeSpace;

// What commands change, and the generator every draw comes from. Commands visit fighters in
// list order (the roster order), so that order decides which draw lands where.
struct CommandTargets {
    std::vector<Fighter>& fighters;
    PlCo& common;
    Random& random;
    MessageSink messages;
    EventRegistry& events;  // the global record lists that ratings, shuffles and randomizers walk
    // Gecko codes are written into this image's executable, into this run's free space.
    DiscImage* disc = nullptr;
    FreeSpace* free_space = nullptr;
    // When set, every Gecko code applied is added here, in command order.
    std::vector<WrittenGeckoCode>* gecko_codes = nullptr;
};

// Where a command goes, decided by its first key phrase.
enum class Action { normalize, animation, gecko, common, exclude, shuffle, random, every_fighter, one_fighter };
enum class Match { is, contains, not_fighter_key, fighter_key };

struct DispatchRow {
    Match match;
    std::string_view word;  // for `is` and `contains`; case-sensitive
    Action action;
    std::string_view target;  // what the row acts on, for messages
    bool needs_second_key_phrase;
};

// Tested top to bottom; the first row that fits takes the command.
inline constexpr DispatchRow DISPATCH[] = {
    {Match::is, "normalize", Action::normalize, "hitbox normalization", false},
    {Match::is, "animation", Action::animation, "animation speed", false},
    {Match::contains, "gecko", Action::gecko, "Gecko code patching", true},
    {Match::contains, "common", Action::common, "the common constants", false},
    {Match::contains, "exclude", Action::exclude, "hitbox exclusion", true},
    {Match::contains, "shuffle", Action::shuffle, "the shuffles", true},
    {Match::contains, "random", Action::random, "the effect randomizers", true},
    {Match::not_fighter_key, "", Action::every_fighter, "every fighter", false},
    {Match::fighter_key, "", Action::one_fighter, "one fighter", false},
};

// The shuffles and randomizers a "shuffle" or "random" command runs: each row whose test on the
// second (and third) key phrase holds, independently, in this order. Each takes the first
// parameter as its chance.
enum class ThirdKeyPhrase { any, absent, balanced };
struct EffectRow {
    Action row;
    std::string_view second_contains;
    ThirdKeyPhrase third;
    std::string_view name;
};
inline constexpr EffectRow EFFECTS[] = {
    {Action::shuffle, "hitboxes", ThirdKeyPhrase::balanced, "the balanced hitbox shuffle"},
    {Action::shuffle, "hitboxes", ThirdKeyPhrase::absent, "the unbalanced hitbox shuffle"},
    {Action::shuffle, "auras", ThirdKeyPhrase::any, "the aura shuffle"},
    {Action::random, "auras", ThirdKeyPhrase::any, "the aura randomizer"},
    {Action::random, "sfx", ThirdKeyPhrase::any, "the sound randomizer"},
    {Action::random, "gfx", ThirdKeyPhrase::any, "the graphic randomizer"},
};

const DispatchRow& dispatch_row(const Flag& flag);
// The effects of EFFECTS that a shuffle or random command runs, in order (needs kp1).
std::vector<const EffectRow*> effects_of(const Flag& flag);

// What can be refused before anything changes: a row that needs a second key phrase or a number
// the command lacks, a common constant that does not exist, numbers no change can use
// (value_check.hpp), and rows whose targets this build does not have yet. Error without the
// command's name (callers add it).
void check_command(const Flag& flag);
// check_words (word_check.hpp) and check_command for every command; the Error quotes the command.
void check_commands(const Flagset& flagset);

// Runs the commands in order. An Error quotes the failing command.
void activate_flags(const Flagset& flagset, CommandTargets& targets);

// True when the phrase, lower-cased, is inside the lower-cased name of some roster fighter.
bool fighter_key(std::string_view phrase);
// The first fighter of the list whose lower-cased name holds the lower-cased phrase, or null.
Fighter* get_fighter(std::string_view phrase, std::vector<Fighter>& fighters);
// The first roster name holding the phrase, as get_fighter would find it in a full run.
std::optional<std::string_view> roster_fighter(std::string_view phrase);
// True when the phrase is not empty and, lower-cased, lies inside one of the property words.
bool property_key(std::string_view phrase);
// The key phrases that are neither fighter keys nor property keys: the command's tags.
std::vector<std::string> get_tag_keys(const Flag& flag);
// True when every tag is in `object_tags` (exact). No tags match everything.
bool compare_tags(const std::vector<std::string>& object_tags, const std::vector<std::string>& tags);

// The command on one fighter: projectile hitboxes, then each subaction's hitboxes and throws,
// then attributes, each when its tags hold all of the command's tags.
void apply_changes(Fighter& fighter, const Flag& flag, CommandTargets& targets);

// `value` scaled by a factor drawn between low% and high%. 0 stays 0 without a draw; a positive
// result below 0.0001 becomes 0.0001; a whole value comes back whole, rounded half to even.
Number percent_range(Number value, Number low, Number high, Random& random);

// A command on a common constant: no special instructions apply.
void common_change(const Flag& flag, PlCo& common, Random& random);
// Marks the matching subactions (those without subroutine or goto events) for a new animation
// speed and sets their multiplier.
void animation_change(const Flag& flag, std::vector<Fighter>& fighters, Random& random);

// The constant a common command names: its key phrases without "common", joined by '_'.
std::string common_constant_name(const Flag& flag);
// The tags of an animation command: its key phrases that do not contain "animation".
std::vector<std::string> animation_tags(const Flag& flag);

}  // namespace pebble
