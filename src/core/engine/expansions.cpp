/*
 * Holds the command lists behind the built-in names and turns a list of items into one command
 * text. Each list is a constexpr array of strings, written without the bars that mark a command.
 * kBuiltinExpansions pairs each list with its name, and standard() walks that table for each item,
 * adding the bars as it copies. The order inside a list matters, because a later command works on
 * the values that earlier ones left behind.
 */
#include "engine/expansions.hpp"

namespace pebble {
namespace {

// Sounds a random hitbox sound must not take (45 values), and items a turnip must not become
// (116 values), as the special instructions of the commands that draw them.
#define SOUND_EXCLUSIONS                                                                              \
    "$4 $10 $13 $14 $15 $16 $17 $18 $19 $20 $21 $22 $23 $24 $25 $26 $27 $28 $29 $30 $31 $32 $41 $45 " \
    "$46 $47 $48 $49 $50 $51 $52 $53 $54 $55 $56 $57 $58 $59 $60 $61 $62 $63 $64 $73 $75"
// Neighbouring string literals merge into one, so the macro can stand in the middle of a command
// literal and the entry is still a single string. The space that ends each line but the last keeps
// two numbers apart where the pieces join. The run from 48 to 160 has no gap, but 40, 42 to 45 and
// 47 are not listed and stay open to the draw.
#define ITEM_EXCLUSIONS                                                                                \
    "$39 $41 $46 $48 $49 $50 $51 $52 $53 $54 $55 $56 $57 $58 $59 $60 $61 $62 $63 $64 $65 $66 $67 $68 " \
    "$69 $70 $71 $72 $73 $74 $75 $76 $77 $78 $79 $80 $81 $82 $83 $84 $85 $86 $87 $88 $89 $90 $91 $92 " \
    "$93 $94 $95 $96 $97 $98 $99 $100 $101 $102 $103 $104 $105 $106 $107 $108 $109 $110 $111 $112 "    \
    "$113 $114 $115 $116 $117 $118 $119 $120 $121 $122 $123 $124 $125 $126 $127 $128 $129 $130 $131 "  \
    "$132 $133 $134 $135 $136 $137 $138 $139 $140 $141 $142 $143 $144 $145 $146 $147 $148 $149 $150 "  \
    "$151 $152 $153 $154 $155 $156 $157 $158 $159 $160"

// Brackets hold the conditions, and percent ranges scale the current value: 80%:125% takes a
// damage of 20 to between 16 and 25. The two damage lines split on the old value, so 5 and 6 pass
// neither test, and a damage redrawn by 1:4 cannot reach the >6 line after it. The several angle
// lines can all hit the same hitbox, each working on the result of the one before.
constexpr std::string_view kRandomHitboxes[] = {
    "hitbox_damage [<5] 1:4",          "hitbox_damage [>6] 80%:125%",    "hitbox_angle [%1] 0:362",
    "hitbox_angle [%5] 75:105",        "hitbox_angle [%5] 60:85",        "hitbox_angle 90%:115%",
    "hitbox_angle [%10] 361",          "spike_angle [%10] 250:300",      "meteor_angle [%20] 250:300",
    "hitbox_growth [>59 <121] 60:120", "hitbox_growth [%1] 60:150",      "hitbox_setkb [!0 <120] 60%:120%",
    "hitbox_base [<40 >0] 0:50",       "hitbox_base 80%:125%",           "hitbox_base [%2] 20:75",
    "hitbox_shielddamage 80%:125%",    "hitbox_shielddamage [%1] 25:50", "hitbox_size 80%:125%",
    "hitbox_size [%1] 100:2500",
};

// The three angle lines build on each other: an angle that the second sets to 100 can still be
// scaled to between 70 and 130 by the third. The !0 test on throw_setkb passes over throws whose
// value is zero.
constexpr std::string_view kRandomThrows[] = {
    "throw_damage 75%:130%", "throw_angle [%8] 0:361",    "throw_angle [%30] 40:170", "throw_angle [%70] 70%:130%",
    "throw_growth 75%:135%", "throw_setkb [!0] 70%:130%", "throw_base 75%:135%",
};

// Each line has its own chance, so one hitbox can be changed more than once and the last change
// stands. The !8 !11 tests make every hitbox line pass over those two element values; the throw
// line has no such test.
constexpr std::string_view kRandomElements[] = {
    "hitbox_element [%15 !8 !11] Fire",    "hitbox_element [%10 !8 !11] Electric",
    "hitbox_element [%10 !8 !11] Slash",   "hitbox_element [%5 !8 !11] Coin",
    "hitbox_element [%1 !8 !11] Grounded", "hitbox_element [%1 !8 !11] Cape",
    "hitbox_element [%1 !8 !11] Disable",  "hitbox_element [%10 !8 !11] Dark",
    "hitbox_element [%2 !8 !11] Flower",   "throw_element [%20] 0:3",
};

// All of these scale the current value except attribute_weight, whose 50:130 has no percent signs
// and so replaces the weight whatever it was.
constexpr std::string_view kRandomAttributes[] = {
    "attribute_friction 70%:130%",
    "attribute_dash 80%:125%",
    "attribute_run 80%:130%",
    "attribute_jump 85%:110%",
    "attribute_terminalvelocity 90%:120%",
    "attribute_landinglag 75%:115%",
    "attribute_air_movement 80%:120%",
    "attribute_weight 50:130",
    "attribute_fastfallterminalvelocity 80%:130%",
    "attribute_modelsize [%10] 85%:115%",
};

// Entries with a single number have no range to draw from. The range 200%:200% has equal ends, so
// it doubles the current value instead of spreading it. Ranges with a decimal point, such as
// 0.92:0.925, are real numbers rather than whole ones.
constexpr std::string_view kRandomSpecialAttributes[] = {
    "attribute_special 75%:130%",
    "attribute_article 75%:130%",
    "passivesuperarmor [%15] 20:60",
    "whirlingfortresslandinglag [%10] 1",
    "bowserbombdescentspeed [%10] 200%:200%",
    "flameminangle 50%:100%",
    "flamemaxangle 100%:150%",
    "flamevelocity 150%:250%",
    "falconpunchmomentum [%15] 150%:350%",
    "raptorboostwhifflandinglag [%10] 1",
    "raptorboostsuccesslandinglag [%10] 1",
    "falcondivelandinglag [%10] 1",
    "aerialfalconpunchverticalmomentum 0.92:0.925",
    "falconkickgroundlagmultiplier [%10] 2",
    "falconkicklandinglagmultiplier [%10] 2",
    "giantpuncharmswingsneededtofullcharge [%10] 3",
    "giantpunchdamageincreaseperswing [%25] 3",
    "giantpunchgroundedforwardvelocitycharged 100%:300%",
    "giantpunchlandinglag [%10] 1",
    "headbuttgravity [%10] -0.05:-0.1",
    "spinningkonglandinglag [%10] 1",
    "supersheethorizontalmomentum [%5] 1",
    "supersheetverticalmomentum [%30] 200%:300%",
    "superjumppunchlandinglag [%10] 1",
    "drtornadolandinglag [%10] 1",
    "drtornadovelocitygainfrombpress [%40] 1.8:2.0",
    "drtornadoterminalvelocity [%10] 150%:250%",
    "drtornadolandinglag [%10] 1",
    "megavitaminbounceheight [%10] 180%:220%",
    "blasterlaunchangle [%10] -0.5:0.5",
    "phantasmlandinglag [%5] 1",
    "illusionlandinglag [%5] 1",
    "chefmaxsausages 3:8",
    "fire!landinglag [%10] 1",
    "warlockpunchmomentum [%20] 150%:300%",
    "aerialwarlockpunchverticalmomentum 0.92:0.925",
    "gerudodragonwhifflandinglag [%10] 1",
    "gerudodragonsuccesslandinglag [%10] 1",
    "darkdivelandinglag [%10] 1",
    "wizardsfootgroundlagmultiplier [%10] 1.6",
    "wizardsfootlandinglagmultiplier [%10] 1.6",
    "rolloutlandinglag [%10] 1",
    "hammerlandinglag [%10] 1",
    "hammerverticalmomentum [%20] 150%:250%",
    "stonelandinglag [%10] 1",
    "bowlandinglag [%10] 1",
    "spinattacklandinglag [%10] 1",
    "greenmissilemisfirechance [%10] 2",
    "capehorizontalmomentum [%5] 1",
    "capeverticalmomentum [%30] 200%:300%",
    "tornadolandinglag [%10] 1",
    "tornadovelocitygainfrombpress [%40] 1.8:2.0",
    "tornadoterminalvelocity [%10] 150%:250%",
    "tornadolandinglag [%10] 1",
    "dolphinslashlandinglag [%5] 1",
    "shadowballlandinglag [%10] 1",
    "shadowballloopsforfullcharge [%10] 4:8",
    "teleportlandinglag [%10] 1",
    "pkflashlandinglag [%10] 1",
    "pkflashgravity [%5] -0.02:-0.04",
    "pkfirelandinglag [%10] 1",
    "pkthunder2landinglag [%10] 1",
    "pkmagnetinitialcooldown [%10] 5",
    "vegetableitem1id 0:26",
    "vegetableitem2id 0:26",
    "vegetableitem3id 0:26",
    "parasollandinglag [%5] 1",
    "agilitylandinglag [%20] 1",
    "quickattacklandinglag [%10] 1",
    "iceshotlandinglag [%10] 1",
    "belaylandinglag [%10] 1",
    "flarebladeloopsforfullcharge [%10] 3",
    "blazerlandinglag [%10] 1",
    "chargeshotlandinglag [%10] 1",
    "screwattacklandinglag [%10] 1",
    "bombduration [%10] 200%:300%",
    "vanishlandinglag [%10] 1",
    "eggrollgravity [%10] 0.04:0.07",
    "eggrolllandinglag [%10] 1",
    "groundpounddescentspeed [%5] 170%:230%",
    "dinsfirelandinglag [%10] 1",
    "farore'swindlandinglag [%10] 1",
};

// Every entry is a percent range without a bracket, so none depends on a chance or on the old
// value: a setting of 100 under 90%:115% ends between 90 and 115.
constexpr std::string_view kRandomGlobal[] = {
    "common_knockback_multiplier 90%:115%", "common_hitstun_multiplier 88%:115%", "common_base_hitlag 85%:125%",
    "common_l_cancel_leniency 100%:140%",   "common_l_cancel_divisor 70%:135%",   "common_shield_hp 70%:135%",
    "common_shield_release 65%:125%",       "common_shield_stun 80%:130%",        "common_air_dodge_speed 80%:130%",
    "common_air_dodge_lag 70%:120%",        "common_ledge_timeout 50%:150%",      "common_ledge_invincibility 50%:110%",
    "common_respawn_timer 70%:110%",
};

// The first command is spelled like the expansion's own name. That does not expand again in
// standard(), which looks for names in the items and not in the text it builds.
constexpr std::string_view kRandomSfx[] = {
    "random_sfx 10",
    "hitbox_sfx [" SOUND_EXCLUSIONS "] 0:77",
};

// The odds lines set one shared value, and the id lines then draw from a wider range than the 0:26
// in kRandomSpecialAttributes. When one item holds both names, the table order puts these commands
// later, so their ids are the ones that stay.
constexpr std::string_view kChaosTurnips[] = {
    "vegetablebaseodds 1",
    "vegetableitem1odds 1",
    "vegetableitem2odds 1",
    "vegetableitem3odds 1",
    "vegetableitem1id [" ITEM_EXCLUSIONS "] 0:206",
    "vegetableitem2id [" ITEM_EXCLUSIONS "] 0:206",
    "vegetableitem3id [" ITEM_EXCLUSIONS "] 0:206",
};

#undef SOUND_EXCLUSIONS
#undef ITEM_EXCLUSIONS

}  // namespace

// The spans point into the arrays above, which live as long as the program. The header's extern
// declaration must be seen first, since a const at namespace scope is otherwise private to its
// source file.
const std::array<Expansion, 8> kBuiltinExpansions = {{
    {"random_hitboxes", kRandomHitboxes},
    {"random_throws", kRandomThrows},
    {"random_elements", kRandomElements},
    {"random_attributes", kRandomAttributes},
    {"random_special_attributes", kRandomSpecialAttributes},
    {"random_global", kRandomGlobal},
    {"random_sfx", kRandomSfx},
    {"chaos_turnips", kChaosTurnips},
}};

std::string standard(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& item : names) {
        for (const Expansion& expansion : kBuiltinExpansions) {
            // A name counts wherever it stands in the item, so the text around it does not matter.
            // The loop goes on after a match, which lets one item bring in several lists.
            if (item.find(expansion.name) == std::string::npos) continue;
            for (const std::string_view command : expansion.commands) {
                // The test is on the whole text, so one space also separates lists and items: two
                // commands a and b give "|a| |b|" with no space at either end.
                if (!text.empty()) text += ' ';
                text += '|';
                text += command;
                text += '|';
            }
        }
    }
    return text;
}

std::string custom(const std::vector<std::string>&) { return {}; }

}  // namespace pebble
