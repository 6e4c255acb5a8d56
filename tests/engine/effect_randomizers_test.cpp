// The aura, sound and graphic commands on two small fighters, against python3's `random` running
// the same algorithms over the same records.
#include "engine/effect_randomizers.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/command_vetting.hpp"
#include "fighters/test_fighter.hpp"
#include "run/program.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

using Json = nlohmann::json;

Bytes sfx_event(std::uint32_t id) {
    // The high nibble of byte 5 is not the id's and must stay.
    return Bytes{0x44,
                 0,
                 0,
                 0,
                 0x12,
                 static_cast<std::uint8_t>(0xA0 | (id >> 16)),
                 static_cast<std::uint8_t>(id >> 8),
                 static_cast<std::uint8_t>(id),
                 0,
                 0,
                 0,
                 0};
}

Bytes gfx_event(std::uint32_t id) {
    Bytes bytes(20, 0);
    bytes[0] = 0x28;
    write_be32(bytes, 2, id);
    return bytes;
}

// `low_bits` are the command byte's own two bits, which move with the event.
Bytes aura_event(std::uint32_t value, std::uint8_t low_bits) {
    Bytes bytes(4);
    write_be32(bytes, 0, 0xB8000000u | low_bits << 24 | value << 15 | 0x1234);
    return bytes;
}

Bytes many_common_sounds() {
    Bytes events;
    for (std::uint32_t id = 1; id <= 60; ++id) {
        const Bytes sfx = sfx_event(id * 61 % 4000);
        events.insert(events.end(), sfx.begin(), sfx.end());
    }
    return events;
}

// Subactions chosen for their names and tags: 12 "Dash" and 52 "Dash Attack" keep their own
// sounds, 45 is the last of the first 46 that keep their graphics, 60 is a smash attack, 270 a special.
const std::map<std::size_t, Bytes> kFirstFighter = {
    {5, test::script_of({sfx_event(100), sfx_event(5000), aura_event(8, 1), gfx_event(1)})},
    {12, test::script_of({sfx_event(6000), sfx_event(5000)})},
    {45, test::script_of({gfx_event(7)})},
    {46, test::script_of({gfx_event(8)})},
    {52, test::script_of({sfx_event(7000)})},
    {60, test::script_of({test::hitbox_event({{"damage", 12}}), gfx_event(2), gfx_event(3)})},
    {100, test::script_of({sfx_event(200), sfx_event(5001), aura_event(308, 2)})},
    {101, test::script_of({many_common_sounds()})},
    {270, test::script_of({gfx_event(9), sfx_event(5002), aura_event(404, 0)})},
};
// No own sounds at all.
const std::map<std::size_t, Bytes> kSecondFighter = {
    {3, test::script_of({sfx_event(300), aura_event(100, 3)})},
    {200, test::script_of({gfx_event(4), gfx_event(5)})},
};

struct Model {
    EventRegistry registry;
    test::MessageLog messages;
    std::vector<Fighter> fighters;
    PlCo common{std::make_shared<Bytes>(43008, 0)};
    Random random;
    CommandTargets targets{fighters, common, random, messages.sink(), registry};

    Model() {
        fighters.reserve(2);
        add("Mario", kFirstFighter);
        add("Peach", kSecondFighter);
    }

    void add(std::string name, const std::map<std::size_t, Bytes>& scripts) {
        test::FighterParts parts;
        parts.attributes = Bytes(384, 0);
        for (std::size_t index = 0; index < 300; ++index) {
            const auto found = scripts.find(index);
            parts.subactions.push_back(
                {"Action" + std::to_string(index), found != scripts.end() ? found->second : test::script_of({})});
        }
        auto dat = std::make_unique<FighterDat>("PlTest.dat", test::share(test::build_fighter_archive(parts).file),
                                                messages.sink());
        fighters.emplace_back(std::move(name), std::move(dat), registry, messages.sink());
    }

    // What the commands read: every aura's word in list order, and per subaction its name,
    // index, tags, sounds (id and whether common) and graphics.
    Json state() const {
        Json auras = Json::array();
        for (const auto& aura : registry.all_auras) auras.push_back(read_be32(aura->data, 0));
        Json fighter_list = Json::array();
        for (const Fighter& fighter : fighters) {
            Json subactions = Json::array();
            for (const Subaction& subaction : fighter.subactions) {
                Json sounds = Json::array();
                for (const auto& sfx : subaction.sfx) sounds.push_back({sfx->id(), sfx->common_sfx});
                Json graphics = Json::array();
                for (const auto& gfx : subaction.gfx) graphics.push_back(gfx->id());
                subactions.push_back({{"index", subaction.index},
                                      {"name", subaction.friendly_name},
                                      {"tags", subaction.tags},
                                      {"sfx", sounds},
                                      {"gfx", graphics}});
            }
            fighter_list.push_back(subactions);
        }
        return {{"auras", auras}, {"fighters", fighter_list}};
    }
};

// The algorithms as written down for the commands, in python, over the state above.
constexpr const char* kOracle = R"(
import json, random, sys
job = json.load(open(sys.argv[1]))
random.seed(job["seed"])
auras, fighters = job["state"]["auras"], job["state"]["fighters"]
kBlacklist = {95, 132, 133, 301} | set(range(195, 219))
kRare = [135, 136, 137, 149, 152, 153, 154, 167, 169, 176, 177, 178, 179, 180, 196, 198, 212, 213, 215,
    216, 217, 223, 227, 230, 231, 232, 234, 237, 240, 242, 243, 244, 245, 246, 305, 323, 324, 391,
    393, 435, 436, 438, 439, 441, 442, 449, 450, 462, 465, 511, 535, 537, 547, 551, 552, 554, 556,
    558, 559, 560, 563, 567, 572, 573, 579, 580, 581, 582, 583, 584, 586, 587, 589, 590, 591]
BAD = [68, 85, 86, 87, 88, 110, 112, 122, 123, 130, 131, 132, 133, 134, 146, 147, 155, 181, 188, 189, 190,
    191, 200, 201, 214, 226, 241, 247, 252, 255, 265, 278, 279, 280, 281, 326, 327, 328, 329, 330, 332, 355,
    356, 357, 371, 378, 379, 380, 381, 382, 385, 386, 415, 420, 428, 429, 430, 431, 432, 433, 434, 461, 463,
    464, 466, 467, 468, 469, 488, 496, 519, 520, 541, 543, 550, 576, 585, 588, 592, 593, 594, 595, 596]
GOOD = [i for i in range(579) if i not in kRare and i not in BAD]
assert len(GOOD) == 439 and len(kRare) == 75
redraws = 0
def chance(c):
    return random.randint(0, 100) < c
def subactions():
    return [s for f in fighters for s in f]
for name, c in job["commands"]:
    if name == "shuffle_auras":
        for i in range(len(auras)):
            if chance(c):
                j = random.randint(0, len(auras) - 1)
                auras[i], auras[j] = auras[j], auras[i]
    elif name == "random_auras":
        for i in range(len(auras)):
            if chance(c):
                v = random.randint(0, 127) * 4
                v = 404 if v == 308 else v
                auras[i] = auras[i] & ~(0x1FF << 15) | v << 15
    elif name == "random_sfx":
        for s in subactions():
            for e in s["sfx"]:
                if chance(c) and e[1]:
                    v = random.randint(0, 527)
                    while v in kBlacklist:
                        redraws += 1
                        v = random.randint(0, 527)
                    e[0] = v
        for f in fighters:
            pool = []
            for s in f:
                for e in s["sfx"]:
                    if not e[1] and e[0] not in pool:
                        pool.append(e[0])
            for s in f:
                if "Dash" in s["name"]:
                    continue
                for e in s["sfx"]:
                    if not e[1] and chance(c):
                        e[0] = pool[random.randint(0, len(pool) - 1)]
    elif name == "random_gfx":
        for s in subactions():
            g = GOOD[random.randrange(0, len(GOOD))]
            if chance(5) and ("smash" in s["tags"] or "special" in s["tags"]):
                g = kRare[random.randrange(0, len(kRare))]
            if chance(c) and s["index"] > 45:
                s["gfx"] = [g] * len(s["gfx"])
print(json.dumps({"state": {"auras": auras, "fighters": fighters}, "next": random.getrandbits(32), "redraws": redraws}))
)";

struct OracleRun {
    Json state;
    std::uint32_t next = 0;
    int redraws = 0;
};

OracleRun oracle(const std::string& seed, const Json& state, const Json& commands) {
    test::TempFolder folder;
    const std::string job = Json{{"seed", seed}, {"state", state}, {"commands", commands}}.dump();
    write_whole_file(folder / "job.json", Bytes(job.begin(), job.end()));
    const test::ProgramResult python = test::run_program({"python3", "-c", kOracle, "job.json"}, folder.path());
    EXPECT_EQ(python.exit_code, 0) << python.err;
    const Json out = Json::parse(python.out);
    return {out["state"], out["next"].get<std::uint32_t>(), out["redraws"].get<int>()};
}

TEST(EffectRandomizers, MatchPythonDrawForDraw) {
    const struct {
        const char* commands;
        const char* oracle_commands;  // JSON: [name, chance] in the order they run
    } cases[] = {
        {"|shuffle_auras 60| |random_auras 50| |random_sfx 50| |random_gfx 50|",
         R"([["shuffle_auras", 60], ["random_auras", 50], ["random_sfx", 50], ["random_gfx", 50]])"},
        // Several randomizers in one command run auras, then sounds, then graphics.
        {"|random_gfxsfxauras 12.5| |shuffle_auras 100|",
         R"([["random_auras", 12.5], ["random_sfx", 12.5], ["random_gfx", 12.5], ["shuffle_auras", 100]])"},
        {"|random_sfx 100| |random_gfx 100| |random_auras 100|",
         R"([["random_sfx", 100], ["random_gfx", 100], ["random_auras", 100]])"},
        {"|random_sfx 101| |random_gfx 101|", R"([["random_sfx", 101], ["random_gfx", 101]])"},
    };
    int redraws = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        Model model;
        model.random.seed("effects");
        const Json before = model.state();
        const OracleRun expected = oracle("effects", before, Json::parse(c.oracle_commands));
        apply_commands(vet_commands(c.commands, GameKit{}).accepted(), model.targets);
        EXPECT_EQ(model.state(), expected.state);
        EXPECT_NE(model.state(), before);
        EXPECT_EQ(model.random.next_u32(), expected.next);
        redraws += expected.redraws;
    }
    EXPECT_GT(redraws, 0) << "no blacklisted sound was drawn, so no redraw was compared";
}

// A chance of 0 changes nothing, yet every draw that does not wait for a success is made: one
// per aura for each aura command, one per sound and one per own sound outside dash moves, and
// three per subaction for graphics (a fourth only after a rare success on a smash or special).
TEST(EffectRandomizers, ChanceZeroChangesNothingButDraws) {
    Model model;
    model.random.seed("zero");
    const Json before = model.state();
    const OracleRun expected =
        oracle("zero", before,
               Json::parse(R"([["shuffle_auras", 0], ["random_auras", 0], ["random_sfx", 0], ["random_gfx", 0]])"));
    apply_commands(
        vet_commands("|shuffle_auras 0| |random_auras 0| |random_sfx 0| |random_gfx 0|", GameKit{}).accepted(),
        model.targets);
    EXPECT_EQ(model.state(), before);
    EXPECT_EQ(expected.state, before);
    EXPECT_EQ(model.random.next_u32(), expected.next);

    // Counted without the oracle for the three commands whose draws do not depend on results.
    Model counted;
    counted.random.seed("zero");
    Random reference = counted.random;
    const std::size_t auras = counted.registry.all_auras.size();
    const std::size_t sounds = counted.registry.all_sfx.size();
    ASSERT_EQ(auras, 4u);
    ASSERT_EQ(sounds, 69u);
    apply_commands(vet_commands("|shuffle_auras 0| |random_auras 0| |random_sfx 0|", GameKit{}).accepted(),
                   counted.targets);
    // Own sounds outside dash moves: 5000 (5), 5001 (100), 5002 (270).
    for (std::size_t draw = 0; draw < 2 * auras + sounds + 3; ++draw) reference.percent_chance(0);
    EXPECT_EQ(counted.random.next_u32(), reference.next_u32());
}

}  // namespace
}  // namespace pebble
