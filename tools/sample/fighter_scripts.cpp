/*
 * Plans and writes the event scripts of one fighter and returns a script offset for each
 * subaction. ScriptPlanner first places two shared subroutines, then walks the indices upwards,
 * choosing a script shape from the index and filling it with random events; some indices reuse a
 * script already placed. Fixed roles are tested before any random choice, so the shapes they
 * promise do not depend on luck. Each script is built in a ScriptWriter and goes into the caller's
 * data block, while random_hitbox() also serves code outside the planner.
 */
#include "fighter_scripts.hpp"

#include <optional>

#include "sample_draws.hpp"

namespace pebble::sample {
namespace {

// Both ends belong to the range, so {187, 187} is a single index.
struct IndexRange {
    std::uint32_t first;
    std::uint32_t last;

    constexpr bool contains(std::uint32_t index) const { return first <= index && index <= last; }
};

// Common subactions that attack: jabs to aerials, item swings, screw attacks, get-up, ledge
// and pummel. Specials (from 258 on) attack in part.
constexpr IndexRange kCommonAttacks[] = {{46, 48},   {52, 64},   {66, 72},   {108, 131}, {144, 145},
                                         {187, 187}, {195, 195}, {221, 222}, {245, 245}};
constexpr IndexRange kThrows = {247, 250};
constexpr std::uint32_t kFirstSpecial = 258;
constexpr unsigned kSpecialAttackPercent = 45;

// Fixed roles, so every archive of every variant shows them.
constexpr std::uint32_t kEveryKindSubaction = 5;
constexpr std::uint32_t kSubroutineSubaction = 32;
// Takes the script of index 146, which exists by then because offsets are filled in ascending
// order.
constexpr std::uint32_t kSharingSubaction = 147;
constexpr std::uint32_t kSharedSubaction = 146;
// Moves whose shapes the documentation's tag examples assume: a first hitbox of an ordinary
// element, and a throw without a hitbox.
constexpr std::uint32_t kFirstJab = 46;
constexpr std::uint32_t kForwardThrow = 247;
// Below the 300 entries that the smallest table has, so every archive includes it.
constexpr std::uint32_t kFirstSpecialAttack = 295;
// In one archive only: two hitboxes far weaker than any other, so each is alone in the lowest
// power tier of its kind (without and with set knockback). The next entry has a fixed role, so
// no neighbour shares this script and doubles them.
constexpr std::uint32_t kLoneTierSubaction = kSubroutineSubaction - 1;
// The two hitboxes differ in set knockback only. Damage 1 and base 0 can also come out of
// random_hitbox(), but growth 10 cannot, since that starts at 30.
constexpr HitboxFields lone_tier_hitbox(std::uint32_t setkb) {
    return {.bone = 1,
            .damage = 1,
            .size = 60,
            .zoffset = 0,
            .yoffset = 0,
            .xoffset = 0,
            .angle = 45,
            .growth = 10,
            .setkb = setkb,
            .base = 0,
            .element = 0,
            .shielddamage = 0,
            .sfx = 3};
}
constexpr HitboxFields kLoneTierHitboxes[] = {lone_tier_hitbox(0), lone_tier_hitbox(20)};
// Smash attacks of every shape an animation command meets: one jumps with a goto, one ends in a
// subroutine call, the others do neither. "Dash" is a lone end event, and the dash attack always
// plays a sound of the fighter's own.
constexpr std::uint32_t kSmashWithGoto = 60;
constexpr std::uint32_t kSmashWithSubroutine = 61;
// Both ranges lie inside kCommonAttacks, which is what gives these indices their fixed role; an
// index added only here could still be skipped for a neighbour's script.
constexpr IndexRange kSmashAttacks[] = {{60, 64}, {66, 67}};
constexpr std::uint32_t kDash = 12;
constexpr std::uint32_t kDashAttack = 52;

struct SizedKind {
    std::uint8_t kind;
    std::uint32_t size;
};

// Kinds written with uninterpreted fields only, at the sizes the decoder gives them. The last
// four are not in the decoder's table and so take 4 bytes.
constexpr SizedKind kPlainKinds[] = {{0x3C, 4},  {0x40, 4}, {0x48, 4}, {0x4C, 4}, {0x50, 4},  {0x5C, 4},  {0x60, 4},
                                     {0x68, 4},  {0x6C, 4}, {0x70, 4}, {0x74, 4}, {0x78, 4},  {0x7C, 4},  {0x98, 28},
                                     {0x9C, 16}, {0xAC, 4}, {0xCC, 4}, {0xD0, 4}, {0xD8, 12}, {0xDC, 12}, {0xE0, 8},
                                     {0xE8, 16}, {0xA0, 4}, {0x34, 4}, {0x94, 4}, {0xF0, 4}};
constexpr SizedKind kClearHitboxes = {0x40, 4};
constexpr SizedKind kAllowInterrupt = {0x5C, 4};
constexpr SizedKind kExecuteLoop = {event_kind::kExecuteLoop, 4};

// Repeated values are weights: 361 fills three of the 23 places and 45 two.
constexpr std::uint32_t kAngles[] = {361, 361, 361, 0,   20,  45,  45,  60,  70,  80,  90, 110,
                                     135, 230, 231, 259, 260, 270, 280, 281, 300, 309, 310};
constexpr std::uint32_t kThrowAngles[] = {361, 30, 45, 80, 90, 100, 135, 270, 290};
// Leaves out 0, which random_hitbox() gives to most hitboxes by itself; 8 and 11 stand twice to
// come up more often.
constexpr std::uint32_t kOddElements[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 11, 12, 13, 14, 15};
constexpr std::uint32_t kThrowElements[] = {1, 2, 3, 5};

// Graphic ids are drawn from the whole range the randomizer knows (0 to 596: good, rare and bad
// ones alike) and beyond it.
constexpr std::uint32_t kLastKnownGraphic = 596;
constexpr std::uint32_t kLastCommonSfx = 4095;
// 308 is 77 * 4, so the random draw over the multiples of 4 can produce it as well.
constexpr std::uint32_t kFullBlackAura = 308;
constexpr std::uint32_t kAuraValues = 128;  // multiples of 4 from 0 to 508

// Holds references to the caller's block and generator, so both must outlive it. The routines and
// the latest lone-end script are the state that the scripts share.
class ScriptPlanner {
public:
    ScriptPlanner(DataBlockBuilder& block, SampleRandom& random, bool lone_tier_hitboxes)
        : block_(block), random_(random), lone_tier_hitboxes_(lone_tier_hitboxes) {}

    std::vector<std::uint32_t> place_all(std::uint32_t subaction_count) {
        // Must come first: finish() picks from routines_, which would otherwise be empty.
        for (int i = 0; i < 2; ++i) routines_.push_back(routine());
        std::vector<std::uint32_t> offsets;
        for (std::uint32_t index = 0; index < subaction_count; ++index) {
            // Tested ahead of the random choice, so this pair shares a script in every archive.
            if (index == kSharingSubaction) {
                offsets.push_back(offsets[kSharedSubaction]);
            } else if (has_fixed_role(index) || index == 0 || !chance(random_, 3)) {
                // Index 0 has no predecessor to copy, and a fixed role must get its own shape.
                // About 3 in 100 of the other indices skip this branch.
                offsets.push_back(script_for(index));
            } else {
                // The predecessor may be a copy itself, so a longer run can share one script; it
                // may also have a fixed role, as when index 6 repeats the script of index 5.
                offsets.push_back(offsets.back());  // neighbours sharing one script
            }
        }
        return offsets;
    }

private:
    // How an attack ends its jumps: at random, or as its fixed role says.
    enum class Jumps { random, none, go_to, subroutine };

    // Covers the first jab, the smash attacks and the dash attack through is_common_attack(). The
    // sharing index is missing because place_all() handles it before asking.
    bool has_fixed_role(std::uint32_t index) const {
        return (lone_tier_hitboxes_ && index == kLoneTierSubaction) || index == kEveryKindSubaction ||
               index == kSubroutineSubaction || kThrows.contains(index) || is_common_attack(index) ||
               index == kFirstSpecialAttack || index == kDash;
    }

    static bool is_smash_attack(std::uint32_t index) {
        for (const IndexRange& range : kSmashAttacks)
            if (range.contains(index)) return true;
        return false;
    }

    // Smash attacks other than the two named ones get `none`, not `random`, so that no goto or
    // subroutine call turns up in them by chance.
    static Jumps smash_jumps(std::uint32_t index) {
        if (index == kSmashWithGoto) return Jumps::go_to;
        if (index == kSmashWithSubroutine) return Jumps::subroutine;
        return Jumps::none;
    }

    static bool is_common_attack(std::uint32_t index) {
        for (const IndexRange& range : kCommonAttacks)
            if (range.contains(index)) return true;
        return false;
    }

    // The order of the tests matters. Indices 46, 52 and 60 are common attacks too, so the general
    // attack test has to come after their own cases or they would lose their special shape.
    std::uint32_t script_for(std::uint32_t index) {
        if (index == kEveryKindSubaction) return every_kind();
        if (index == kSubroutineSubaction) return movement(true);
        if (lone_tier_hitboxes_ && index == kLoneTierSubaction) return lone_tier_hits();
        if (kThrows.contains(index)) return throw_script(index != kForwardThrow);
        if (index == kFirstJab || index == kFirstSpecialAttack) return attack(true);
        if (index == kDash) return end_only();
        if (is_smash_attack(index)) return attack(false, smash_jumps(index));
        if (index == kDashAttack) return attack(false, Jumps::random, true);
        // Specials that fail the 45 percent draw fall through to the two lines below: of all
        // specials without a fixed role, about 22 percent become a lone end and 33 percent
        // movement.
        if (is_common_attack(index) || (index >= kFirstSpecial && chance(random_, kSpecialAttackPercent)))
            return attack(false);
        if (chance(random_, 40)) return end_only();
        return movement(false);
    }

    // Space is taken first because finish() needs the script's final offset. Its output must be
    // exactly size() bytes long, or it would run into the next piece.
    std::uint32_t place(const ScriptWriter& script) {
        const std::uint32_t offset = block_.place(script.size());
        block_.write(offset, script.finish(offset));
        return offset;
    }

    // Closes a script with either a subroutine call or an end event, not both; 100 forces the call
    // and 0 the end.
    void finish(ScriptWriter& script, unsigned subroutine_percent) {
        if (chance(random_, subroutine_percent))
            script.subroutine(pick(random_, routines_));
        else
            script.end();
    }

    std::uint32_t sfx_id() { return chance(random_, 60) ? random_.between(1, kLastCommonSfx) : sfx_own_id(); }
    // Starts at 4096, directly above the common ids, so the two ranges do not overlap.
    std::uint32_t sfx_own_id() { return random_.between(kLastCommonSfx + 1, 300000); }
    std::uint32_t gfx_id() {
        // Ids from 597 to 999 are not drawn at all.
        return chance(random_, 80) ? random_.between(0, kLastKnownGraphic) : random_.between(1000, 5999);
    }
    std::uint32_t aura_id() { return chance(random_, 25) ? kFullBlackAura : random_.between(0, kAuraValues - 1) * 4; }

    void plain(ScriptWriter& script, const SizedKind& kind) { script.plain(kind.kind, kind.size); }

    // Out of 100 rolls, 30 give a timer, 15 a sound, 10 a graphic, 8 an aura and 37 a plain kind.
    // No branch writes a hitbox, a throw or a jump, so callers can use it as filler without
    // changing the shape of the script.
    void any_event(ScriptWriter& script) {
        const std::uint32_t roll = random_.between(0, 99);
        if (roll < 30)
            script.timer(chance(random_, 50) ? event_kind::kSyncTimer : event_kind::kAsyncTimer,
                         random_.between(1, 30));
        else if (roll < 45)
            script.sfx(sfx_id());
        else if (roll < 55)
            script.gfx(gfx_id());
        else if (roll < 63)
            script.aura(aura_id());
        else
            plain(script, pick(random_, kPlainKinds));
    }

    std::uint32_t routine() {
        ScriptWriter script(random_);
        for (std::uint32_t i = random_.between(1, 3); i > 0; --i) any_event(script);
        // Ends directly instead of through finish(), which would need routines_ to be filled
        // already.
        script.end();
        return place(script);
    }

    // The first call writes a script. Later calls reuse the latest one half of the time and
    // otherwise write another, which then becomes the one to reuse, so many idle subactions share
    // a few scripts.
    std::uint32_t end_only() {
        if (!end_only_ || chance(random_, 50)) {
            ScriptWriter script(random_);
            script.end();
            end_only_ = place(script);
        }
        return *end_only_;
    }

    std::uint32_t movement(bool ends_with_subroutine) {
        ScriptWriter script(random_);
        // Drawn once and kept, so that the loop's opening and closing events are written together
        // or not at all.
        const bool looped = chance(random_, 10);
        if (looped) script.set_loop(random_.between(2, 6));
        for (std::uint32_t i = random_.between(1, 4); i > 0; --i) any_event(script);
        if (looped) plain(script, kExecuteLoop);
        if (chance(random_, 4)) {
            // An event follows the goto on purpose, so the script still has content behind the
            // jump.
            script.go_to(0);
            any_event(script);
        }
        if (chance(random_, 4)) script.return_to();
        finish(script, ends_with_subroutine ? 100 : 8);
        return place(script);
    }

    // One hit: a run of hitbox events back to back, so they count as one hit.
    void hit(ScriptWriter& script, bool ordinary_first = false) {
        // The hitboxes of one hit share a base damage and each adds 0 to 5: a base of 10 gives 10
        // to 15, and the highest possible is 29.
        const std::uint32_t damage = random_.between(1, 24);
        for (std::uint32_t i = random_.between(1, 4); i > 0; --i) {
            HitboxFields fields = random_hitbox(random_, damage + random_.between(0, 5));
            if (ordinary_first) fields.element = 0;
            // Cleared after the first hitbox, so the later ones keep the element they drew.
            ordinary_first = false;
            script.hitbox(fields);
        }
    }

    // Writes one to four hits with optional events around them. `jumps` decides whether gotos and
    // a final subroutine call are left to chance or fixed, and `own_sound` adds a sound id above
    // the common range.
    std::uint32_t attack(bool ordinary_first_hitbox, Jumps jumps = Jumps::random, bool own_sound = false) {
        ScriptWriter script(random_);
        if (chance(random_, 50)) script.timer(event_kind::kSyncTimer, random_.between(1, 8));
        if (own_sound) script.sfx(sfx_own_id());
        if (chance(random_, 40)) any_event(script);
        const std::uint32_t hits = chance(random_, 60) ? 1 : random_.between(2, 4);
        for (std::uint32_t h = 0; h < hits; ++h) {
            // Something other than a hitbox always stands between two hits.
            if (h > 0 || chance(random_, 50))
                script.timer(chance(random_, 70) ? event_kind::kSyncTimer : event_kind::kAsyncTimer,
                             random_.between(1, 12));
            if (chance(random_, 25)) script.sfx(sfx_id());
            // Only the first hit of the script gets the ordinary first hitbox.
            hit(script, ordinary_first_hitbox && h == 0);
            if (chance(random_, 60)) plain(script, kClearHitboxes);
            // Gotos come at random only when the caller left the jumps open; a fixed role gets its
            // single goto after the loop or none.
            if (jumps == Jumps::random && chance(random_, 6)) script.go_to(0);
            if (chance(random_, 4)) script.return_to();
        }
        if (jumps == Jumps::go_to) script.go_to(0);
        if (chance(random_, 40)) script.timer(event_kind::kSyncTimer, random_.between(2, 20));
        if (chance(random_, 35)) plain(script, kAllowInterrupt);
        if (chance(random_, 20)) any_event(script);
        // A forced subroutine gives 100 percent, open jumps 12, and the goto and no-jump shapes 0,
        // so those two close with an end event.
        finish(script, jumps == Jumps::subroutine ? 100 : jumps == Jumps::random ? 12 : 0);
        return place(script);
    }

    ThrowFields random_throw(std::uint32_t type) {
        ThrowFields fields{};
        fields.type = type;
        // Only type 0 carries damage, from 1 to 12; the type 1 event that throw_script() adds
        // later has 0.
        fields.damage = type == 0 ? random_.between(1, 12) : 0;
        fields.angle = pick(random_, kThrowAngles);
        fields.growth = random_.between(30, 150);
        fields.setkb = chance(random_, 20) ? random_.between(10, 100) : 0;
        fields.base = random_.between(0, 90);
        fields.element = chance(random_, 85) ? 0 : pick(random_, kThrowElements);
        return fields;
    }

    // A throw and its release, sometimes with a hitbox on the way.
    std::uint32_t throw_script(bool may_hit) {
        // Type 0 comes before type 1 with a timer between them. `may_hit` is false for index 247,
        // which keeps that throw free of hitboxes; the others have one hit in about 30 percent of
        // cases.
        ScriptWriter script(random_);
        script.timer(event_kind::kSyncTimer, random_.between(5, 15));
        if (may_hit && chance(random_, 30)) hit(script);
        script.throw_event(random_throw(0));
        script.timer(event_kind::kSyncTimer, random_.between(1, 6));
        if (chance(random_, 60)) script.sfx(sfx_id());
        script.throw_event(random_throw(1));
        if (chance(random_, 20)) script.aura(aura_id());
        script.end();
        return place(script);
    }

    std::uint32_t lone_tier_hits() {
        ScriptWriter script(random_);
        for (const HitboxFields& fields : kLoneTierHitboxes) {
            // The timer in front of each hitbox keeps the two apart; back to back they would count
            // as one hit.
            script.timer(event_kind::kSyncTimer, random_.between(1, 8));
            script.hitbox(fields);
        }
        script.end();
        return place(script);
    }

    // Every kind of event in one script, jumps in mid-script included.
    std::uint32_t every_kind() {
        // No event here depends on chance, only the values and the number of hitboxes do, so every
        // variant shows the full set. The loop is opened before its closing event, and the goto
        // and return stand before the end so that events follow them.
        ScriptWriter script(random_);
        script.timer(event_kind::kSyncTimer, random_.between(1, 5));
        script.set_loop(random_.between(2, 4));
        script.gfx(gfx_id());
        script.timer(event_kind::kAsyncTimer, random_.between(6, 12));
        plain(script, kExecuteLoop);
        hit(script);
        script.throw_event(random_throw(0));
        script.sfx(random_.between(1, kLastCommonSfx));
        script.sfx(sfx_own_id());
        script.aura(kFullBlackAura);
        script.aura(random_.between(0, kAuraValues - 1) * 4);
        for (const SizedKind& kind : kPlainKinds) plain(script, kind);
        script.go_to(0);
        script.return_to();
        script.timer(event_kind::kSyncTimer, random_.between(1, 5));
        script.end();
        return place(script);
    }

    DataBlockBuilder& block_;
    SampleRandom& random_;
    bool lone_tier_hitboxes_;
    // Filled once by place_all() and only read afterwards.
    std::vector<std::uint32_t> routines_;
    // Empty until the first lone-end script is placed, then the offset of the newest one.
    std::optional<std::uint32_t> end_only_;
};

}  // namespace

// Damage comes from the caller so that the hitboxes of one hit can stay close together. Three in
// four have no set knockback and four in five have element 0, which makes the special cases
// present but rare.
HitboxFields random_hitbox(SampleRandom& random, std::uint32_t damage) {
    HitboxFields fields{};
    fields.bone = random.between(0, 90);
    fields.damage = damage;
    fields.size = random.between(200, 2000);
    fields.zoffset = signed_between(random, -1500, 1500);
    fields.yoffset = signed_between(random, -1500, 1500);
    fields.xoffset = signed_between(random, -1500, 1500);
    fields.angle = pick(random, kAngles);
    fields.growth = random.between(30, 130);
    fields.setkb = chance(random, 75) ? 0 : random.between(10, 140);
    fields.base = random.between(0, 90);
    fields.element = chance(random, 80) ? 0 : pick(random, kOddElements);
    fields.shielddamage = chance(random, 70) ? 0 : random.between(1, 15);
    fields.sfx = random.between(0, 40);
    return fields;
}

// The planner lives for this one call, so its routines and reused scripts belong to a single
// archive. Element i of the result is the data-block offset for subaction i, and equal values mean
// a shared script.
std::vector<std::uint32_t> place_fighter_scripts(DataBlockBuilder& block, SampleRandom& random,
                                                 std::uint32_t subaction_count, bool lone_tier_hitboxes) {
    return ScriptPlanner(block, random, lone_tier_hitboxes).place_all(subaction_count);
}

}  // namespace pebble::sample
