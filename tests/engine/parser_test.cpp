// How command strings read: commands between bars, key phrases, parameters of their kind,
// special instructions and `/name/` expansions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/expansions.hpp"
#include "engine/parser.hpp"
#include "support/thrown_message.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// A parsed command in one line, so a table row states everything the parser decided:
// "kp=hitbox,damage p=1,4 sep pct >6 <5 !0,8 =3 %10 $4,10".
std::string summary(const Command& flag) {
    // The parts come in a fixed order whatever order the command gave them, and an absent part
    // prints nothing. So "[<40 >0]" reads back as ">0 <40", and two commands with equal summaries
    // may have been written differently.
    std::string text = "kp=";
    for (std::size_t i = 0; i < flag.key_phrases.size(); ++i) text += (i ? "," : "") + flag.key_phrases[i];
    if (!flag.parameters.empty()) {
        text += " p=";
        // text() prints the number that was read, not the characters typed: ".5" comes back as
        // "0.5" and "+4" as "4".
        for (std::size_t i = 0; i < flag.parameters.size(); ++i) text += (i ? "," : "") + flag.parameters[i].text();
    }
    if (flag.separator) text += " sep";
    if (flag.percents) text += " pct";
    // The limit is tested for presence, not for its value, so a limit of 0 still shows: "[<0.5
    // >-5]" gives "<0".
    if (flag.greater_than) text += " >" + std::to_string(*flag.greater_than);
    if (flag.less_than) text += " <" + std::to_string(*flag.less_than);
    // Prints the symbol once and then all its numbers, so "[!8 !11]" becomes " !8,11". An empty
    // list leaves no trace.
    const auto list = [&](const char* symbol, const std::vector<std::int64_t>& numbers) {
        if (numbers.empty()) return;
        text += std::string(" ") + symbol;
        for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
    };
    list("!", flag.not_equals);
    list("=", flag.equals);
    // A chance written as 0 is expected to arrive here unset: the row with "[%0]" has no "%" in
    // its summary.
    if (flag.chance) text += " %" + std::to_string(*flag.chance);
    list("$", flag.excepts);
    // The property index must point at the last key phrase: with "common,knockback,multiplier" it
    // is 2. Adding 1 on the left avoids subtracting from an unsigned size, which would wrap for an
    // empty list. No expected string holds BAD-INDEX, so a wrong index fails whichever row meets
    // it.
    if (flag.property_index + 1 != flag.key_phrases.size()) text += " BAD-INDEX";
    return text;
}

std::vector<std::string> summaries(std::string_view commands) {
    std::vector<std::string> lines;
    // The loop runs over a data member of the returned temporary, which keeps the whole temporary
    // alive until the loop ends. The summaries are strings of their own and do not depend on it.
    for (const Command& flag : parse_flags(commands).commands) lines.push_back(summary(flag));
    return lines;
}

// Shared by three tables. WorkedExamples adds the bars itself, while the other two write them in
// the row because their cases depend on where the bars stand. The expected text is a summary in
// the first two and a full error message in the last.
struct ParseCase {
    const char* command;  // written between one pair of bars
    const char* expected;
};

TEST(Parser, WorkedExamples) {
    // The parser only records what is written: "-0.05:-0.1" keeps its order although the first
    // number is the larger one, and "Fire" has already become the number 1.
    const ParseCase cases[] = {
        {"hitbox_damage [<5] 1:4", "kp=hitbox,damage p=1,4 sep <5"},
        {"hitbox_damage [>6] 80%:125%", "kp=hitbox,damage p=80,125 sep pct >6"},
        {"hitbox_angle [%10] 361", "kp=hitbox,angle p=361 %10"},
        {"hitbox_setkb [!0 <120] 60%:120%", "kp=hitbox,setkb p=60,120 sep pct <120 !0"},
        {"hitbox_base [<40 >0] 0:50", "kp=hitbox,base p=0,50 sep >0 <40"},
        {"hitbox_element [%15 !8 !11] Fire", "kp=hitbox,element p=1 !8,11 %15"},
        {"common_knockback_multiplier 90%:115%", "kp=common,knockback,multiplier p=90,115 sep pct"},
        {"headbuttgravity [%10] -0.05:-0.1", "kp=headbuttgravity p=-0.05,-0.1 sep %10"},
        {"aerialfalconpunchverticalmomentum 0.92:0.925", "kp=aerialfalconpunchverticalmomentum p=0.92,0.925 sep"},
        {"random_sfx 10", "kp=random,sfx p=10"},
        {"shuffle_hitboxes_balanced 25", "kp=shuffle,hitboxes,balanced p=25"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Comparing with a list of one string also checks the count: a row that read as two
        // commands, or as none, would fail.
        EXPECT_EQ(summaries("|" + std::string(c.command) + "|"), std::vector<std::string>{c.expected});
    }
}

TEST(Parser, ParametersKeepTheirKind) {
    // The command is copied out because the list it comes from is a temporary. at() throws if
    // nothing was parsed, where [] would read past the end.
    const Command flag = parse_flags("|x 2.0:-3:+4:.5:7.:1.5e2:-9223372036854775808|").commands.at(0);
    std::vector<bool> real;
    for (const Number& number : flag.parameters) real.push_back(number.is_real());
    // The decimal point decides the kind: "7." and "1.5e2" are real although their values are
    // whole, while "-3" and "+4" stay integers. The last parameter is the lowest 64-bit integer,
    // which must be read without passing through its positive counterpart, as that does not fit.
    EXPECT_EQ(real, (std::vector<bool>{true, false, false, true, true, true, false}));
    EXPECT_EQ(summary(flag), "kp=x p=2.0,-3,4,0.5,7.0,150.0,-9223372036854775808 sep");
}

// The cases where the reading is surprising, as the language defines it.
TEST(Parser, EdgeCases) {
    // In the instruction rows, "[10%]" sets nothing because its digits come before the symbol.
    // "<0.5" stops at the point and gives 0, ">-5" gives nothing because a minus is no digit, and
    // in ">=5" only the "=" has digits after it. When a limit is given twice, as in "<1<2", the
    // first one stands, whereas "!3!4" collects both numbers.
    const ParseCase cases[] = {
        // Special instructions read only digits right after a symbol (spaces allowed).
        {"|hitbox_angle [10%] 361|", "kp=hitbox,angle p=361"},
        {"|hitbox_damage [<0.5 >-5] 1|", "kp=hitbox,damage p=1 <0"},
        {"|hitbox_damage [>=5] 1|", "kp=hitbox,damage p=1 =5"},
        {"|hitbox_damage [%0] 1|", "kp=hitbox,damage p=1"},
        {"|hitbox_damage [% 7 !  3] 1|", "kp=hitbox,damage p=1 !3 %7"},
        {"|hitbox_damage [<1<2 !3!4] 1|", "kp=hitbox,damage p=1 <1 !3,4"},
        {"|hitbox_damage [] 1|", "kp=hitbox,damage p=1"},
        // Only the first bracket counts; the second stays in the text.
        {"|hitbox_damage[>1] [<5] 2|", "kp=hitbox,damage[]<5 p=2 >1"},
        // Spaces around the parameters stay in the key phrases.
        {"|hitbox_damage 5 |", "kp=hitbox,damage  p=5"},
        {"| hitbox_damage 5|", "kp= hitbox,damage p=5"},
        {"|hitbox_damage 5 6|", "kp=hitbox,damage 6 p=5"},
        {"|hitbox_damage|", "kp=hitbox,damage"},
        {"|hitbox_damage 80%:125|", "kp=hitbox,damage p=80,125 sep pct"},
        {"|hitbox_damage 7%|", "kp=hitbox,damage p=7 pct"},
        // Element names are replaced anywhere, case-sensitively.
        {"|Fire_Screw Attack_Firework 1|", "kp=1,14,1work p=1"},
        // Text outside bars is ignored; touching bars still close and open.
        {"junk |a 1||b 2| more |c 3|", "kp=a p=1|kp=b p=2|kp=c p=3"},
        // A line break inside a command hides it; the bar that closed it may open the next one.
        {"|a\n1|b_c 2|", "kp=b,c p=2"},
        {"", ""},
        {"no bars here", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.command);
        std::string joined;
        // Commands are joined with a bar so that their number shows in the comparison. An empty
        // string can mark "no command yet" because every summary starts with "kp=".
        for (const std::string& line : summaries(c.command)) joined += (joined.empty() ? "" : "|") + line;
        EXPECT_EQ(joined, c.expected);
    }
    // Element names match by case, so "fire" is left as a word and then fails as a number, where
    // "Fire" would have become 1.
    EXPECT_EQ(thrown_message([] { parse_flags("|hitbox_element [%15] fire|"); }),
              "command |hitbox_element [%15] fire|: the parameter \"fire\" is not a number");
}

TEST(Parser, RefusesParametersThatAreNotNumbers) {
    // Size is judged by the whole value, not by the exponent alone. "0.001e312" is 1e309, above
    // the largest double (about 1.8e308), and "100000.0e-330" is 1e-325, below the smallest (about
    // 4.9e-324). "1e5" is refused for lacking a decimal point, while "1.5e2" is accepted
    // elsewhere.
    const ParseCase cases[] = {
        {"|hitbox_damage 1::4|", "command |hitbox_damage 1::4|: the parameter \"\" is not a number"},
        {"|hitbox_damage  4|", "command |hitbox_damage  4|: the parameter \"\" is not a number"},
        {"|hitbox_damage 4 [<5]|", "command |hitbox_damage 4 [<5]|: the parameter \"4]\" is not a number"},
        {"|hitbox_damage %|", "command |hitbox_damage %|: the parameter \"\" is not a number"},
        {"|x 1.2.3|", "command |x 1.2.3|: the parameter \"1.2.3\" is not a number"},
        {"|x 1e5|", "command |x 1e5|: the parameter \"1e5\" is not a number"},
        {"|x inf.|", "command |x inf.|: the parameter \"inf.\" is not a number"},
        {"|x 0x10|", "command |x 0x10|: the parameter \"0x10\" is not a number"},
        {"|x --1|", "command |x --1|: the parameter \"--1\" is not a number"},
        {"|x 1.e999|", "command |x 1.e999|: the parameter \"1.e999\" is too large"},
        {"|x 9223372036854775808|",
         "command |x 9223372036854775808|: the parameter \"9223372036854775808\" is too large"},
        {"|x 1.0e-400|", "command |x 1.0e-400|: the parameter \"1.0e-400\" is too small"},
        {"|x -0.00001e-320|", "command |x -0.00001e-320|: the parameter \"-0.00001e-320\" is too small"},
        {"|x 100000.0e-330:1.0|", "command |x 100000.0e-330:1.0|: the parameter \"100000.0e-330\" is too small"},
        {"|x 0.001e312|", "command |x 0.001e312|: the parameter \"0.001e312\" is too large"},
        {"|x 1.0e-99999999999999999999|",
         "command |x 1.0e-99999999999999999999|: the parameter \"1.0e-99999999999999999999\" is too small"},
        {"|x [<99999999999999999999] 1|",
         "command |x [<99999999999999999999] 1|: the number 99999999999999999999 is too large"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(thrown_message([&] { parse_flags(c.command); }), c.expected);
    }
}

TEST(Parser, DelimitedItems) {
    using Items = std::vector<std::string>;
    // With the same character at both ends, a closing bar is used up and cannot open the next
    // item, so the space between "|b|" and "|c|" is not an item.
    EXPECT_EQ(get_all_substrings("|a||b| |c|", '|', '|'), (Items{"a", "b", "c"}));
    EXPECT_EQ(get_all_substrings("x[1]y[2", '[', ']'), (Items{"1"}));
    // The line break ends the item begun by the first slash. The second slash is then free to open
    // a new one, which gives "c".
    EXPECT_EQ(get_all_substrings("/a\nb/c/", '/', '/'), (Items{"c"}));
    EXPECT_EQ(get_all_substrings("||", '|', '|'), (Items{""}));
    // The results are digits as text. Spaces after the symbol are skipped, "%x" and "%-3" give
    // nothing, and "%4.5" stops at the point with "4".
    EXPECT_EQ(numbers_after("%10 % 20 %x %-3 %4.5", '%'), (Items{"10", "20", "4"}));
}

TEST(Parser, ScanSkipsWhatNoEndCloses) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(get_all_substrings("[[[[a", '[', ']'), Items{});
    EXPECT_EQ(get_all_substrings("[[a\n[b]", '[', ']'), (Items{"b"}));
    EXPECT_EQ(get_all_substrings("|a\n|b|c", '|', '|'), (Items{"b"}));
    // Items and skipped stretches together cover the input in order: " x ", then a, then " |b\n",
    // then c, then " y |". Skipped text keeps its spaces, line breaks and unmatched bars; trimming
    // is left to whoever reports it.
    const DelimitedItems scan = scan_items(" x |a| |b\n|c| y |", '|', '|');
    EXPECT_EQ(scan.items, (Items{"a", "c"}));
    EXPECT_EQ(scan.skipped, (Items{" x ", " |b\n", " y |"}));
}

// One warning line for each stretch of text that reads as no command; what the commands become
// does not change.
TEST(Parser, WarnsOfTextThatVanishesUnseen) {
    const struct {
        const char* commands;
        std::vector<std::string> warnings;
        // Null means the commands are not compared, for rows with nothing to pin there or whose
        // expansion would bring in a whole list.
        const char* parsed;
    } cases[] = {
        {"|hitbox_damage 1:4| /a/", {}, "kp=hitbox,damage p=1,4 sep"},
        {"|hitbox_damage 1:4",
         {"warning: text outside bars is not a command and was ignored: \"|hitbox_damage 1:4\""},
         ""},
        {"|hitbox\n_damage 1:4|x 1|",
         {"warning: text outside bars is not a command and was ignored: \"|hitbox\\n_damage 1:4\""},
         "kp=x p=1"},
        {"stray |x 1| /random_throws/ tail",
         {"warning: text outside bars is not a command and was ignored: \"stray\"",
          "warning: text outside bars is not a command and was ignored: \"tail\""},
         nullptr},
        {" |x 1|\n\t|y 2| /random_throws/ ", {}, nullptr},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        std::vector<std::string> warnings;
        // The callback receives each warning as a finished line. It is optional: the other tests
        // call parse_flags without it.
        const CommandList flagset = parse_flags(c.commands, [&](const std::string& line) { warnings.push_back(line); });
        EXPECT_EQ(warnings, c.warnings);
        if (!c.parsed) continue;
        std::string joined;
        for (const Command& flag : flagset.commands) joined += (joined.empty() ? "" : "|") + summary(flag);
        EXPECT_EQ(joined, c.parsed);
    }
}

TEST(Parser, ExpansionsComeAfterTheWrittenCommands) {
    const std::vector<std::string> lines = summaries("/random_throws/ |hitbox_damage 5|");
    // One written command plus the seven of the list. This has to be an ASSERT because lines[7] is
    // read below.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "kp=hitbox,damage p=5");
    EXPECT_EQ(lines[1], "kp=throw,damage p=75,130 sep pct");
    EXPECT_EQ(lines[7], "kp=throw,base p=75,135 sep pct");
}

TEST(Parser, NamedItems) {
    // A missing closing slash is supplied; the item then ends with a space.
    EXPECT_EQ(with_items_expanded("|a 1| /random_sfx").substr(0, 22), "|a 1| |random_sfx 10| ");
    // One written command plus the two that random_sfx stands for.
    EXPECT_EQ(parse_flags("|a 1| /random_sfx").commands.size(), 3u);
    // Only the item itself is taken out: a command that holds its text keeps it.
    EXPECT_EQ(with_items_expanded("|my_seed_damage 5| /seed/"), "|my_seed_damage 5|  ");
    // The cut at 32 characters is two commands of 15 with two spaces between them; the rest of the
    // list follows.
    EXPECT_EQ(with_items_expanded("|random_sfx 60| /random_sfx/").substr(0, 32), "|random_sfx 60|  |random_sfx 10|");
    // An item may ask for two lists, and an item given twice gives its lists twice.
    EXPECT_EQ(parse_flags("/random_sfx+chaos_turnips/").commands.size(), 2u + 7u);
    // Repeats are not merged: two commands twice make four.
    EXPECT_EQ(parse_flags("/random_sfx/ /random_sfx/").commands.size(), 4u);
    // Nothing expands into another list: random_attributes is not inside random_special_attributes.
    EXPECT_EQ(parse_flags("/random_special_attributes/").commands.size(), 82u);
    // An empty item removes nothing.
    EXPECT_EQ(with_items_expanded("|a 1| //"), "|a 1|  ");
}

TEST(Expansions, ListsHaveTheirCommandsInOrder) {
    struct Count {
        std::string_view name;
        std::size_t commands;
    };
    const Count counts[] = {
        {"random_hitboxes", 19},           {"random_throws", 7},  {"random_elements", 10}, {"random_attributes", 10},
        {"random_special_attributes", 82}, {"random_global", 13}, {"random_sfx", 2},       {"chaos_turnips", 7}};
    // The loop below uses one index for both tables, so they must have equal length, and a new
    // list must be added here at the same position.
    ASSERT_EQ(std::size(counts), kBuiltinExpansions.size());
    for (std::size_t i = 0; i < kBuiltinExpansions.size(); ++i) {
        const Expansion& expansion = kBuiltinExpansions[i];
        SCOPED_TRACE(expansion.name);
        EXPECT_EQ(expansion.name, counts[i].name);
        EXPECT_EQ(expansion.commands.size(), counts[i].commands);
        // Every command parses on its own, and the list text gives back the same commands.
        const CommandList flagset = parse_flags("/" + std::string(expansion.name) + "/");
        // A command holding a line break would disappear when read back from the list text, and
        // this count would then fall short.
        ASSERT_EQ(flagset.commands.size(), expansion.commands.size());
    }
    // Index 4 is random_special_attributes, and 81 is the last of its 82 commands.
    EXPECT_EQ(kBuiltinExpansions[4].commands[33], "fire!landinglag [%10] 1");
    EXPECT_EQ(kBuiltinExpansions[4].commands[81], "farore'swindlandinglag [%10] 1");
    EXPECT_EQ(standard({"random_sfx"}).substr(0, 16), "|random_sfx 10| ");
    // A name that standard() turns into a list gives nothing from custom().
    EXPECT_EQ(custom({"random_sfx"}), "");
}

TEST(Expansions, ExclusionLists) {
    const Command sfx = parse_flags("/random_sfx/").commands.at(1);
    EXPECT_EQ(summary(sfx).substr(0, 28), "kp=hitbox,sfx p=0,77 sep $4,");
    std::vector<std::int64_t> sounds;
    // Builds the complement of the exclusions: of the 78 values from 0 to 77, 45 are excluded and
    // 33 remain. Both counts together show that no exclusion is repeated or lies outside the
    // range.
    for (std::int64_t value = 0; value <= 77; ++value) {
        if (std::find(sfx.excepts.begin(), sfx.excepts.end(), value) == sfx.excepts.end()) sounds.push_back(value);
    }
    EXPECT_EQ(sfx.excepts.size(), 45u);
    EXPECT_EQ(sounds, (std::vector<std::int64_t>{0,  1,  2,  3,  5,  6,  7,  8,  9,  11, 12, 33, 34, 35, 36, 37, 38,
                                                 39, 40, 42, 43, 44, 65, 66, 67, 68, 69, 70, 71, 72, 74, 76, 77}));
    const CommandList turnips = parse_flags("/chaos_turnips/");
    // The last three of the seven commands differ only in the number in their name: index 4 gives
    // "vegetableitem1id" and index 6 "vegetableitem3id".
    for (std::size_t i = 4; i < 7; ++i) {
        const Command& item = turnips.commands.at(i);
        EXPECT_EQ(item.key_phrases, std::vector<std::string>{"vegetableitem" + std::to_string(i - 3) + "id"});
        ASSERT_EQ(item.excepts.size(), 116u);
        EXPECT_EQ(item.excepts.front(), 39);
        EXPECT_EQ(item.excepts[2], 46);
        EXPECT_EQ(item.excepts.back(), 160);
        // Thirteen characters from " p=" cover the range and the separator mark, and stop before
        // the 116 exclusions.
        EXPECT_EQ(summary(item).substr(summary(item).find(" p="), 13), " p=0,206 sep ");
    }
}

}  // namespace
}  // namespace pebble
