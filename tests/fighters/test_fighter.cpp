/*
 * Builds raw event bytes, joins them into subaction scripts and packs those into a small fighter
 * archive held in memory, so that tests need no game file. The event helpers return bytes for
 * script_of, whose results the TestFighter constructor takes keyed by subaction index.
 */
#include "fighters/test_fighter.hpp"

#include "events/hitbox.hpp"

namespace pebble::test {

Bytes hitbox_event(const std::vector<std::pair<std::string_view, std::int64_t>>& fields) {
    Bytes data(Hitbox::kSize, 0);
    data[0] = 0x2C;
    EventRegistry scratch;
    const auto hitbox = Hitbox::create(data, 0, scratch);
    for (const auto& [field, value] : fields) hitbox->set(field, value);
    return hitbox->data;
}

Bytes throw_event(std::int64_t damage) {
    Throw record(Bytes{0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    record.set("damage", damage);
    return record.data;
}

Bytes eight_byte_event() { return Bytes{0xE0, 0, 0, 1, 0, 0, 0, 2}; }

Bytes script_of(std::initializer_list<Bytes> parts) {
    Bytes script;
    for (const Bytes& part : parts) script.insert(script.end(), part.begin(), part.end());
    // Four zero bytes end a script, so script_of({}) gives just those four.
    script.insert(script.end(), 4, 0);
    return script;
}

TestFighter::TestFighter(std::string name, const std::map<std::size_t, Bytes>& scripts, std::size_t count) {
    FighterParts parts;
    parts.attributes = Bytes(384, 0x3F);
    for (std::size_t index = 0; index < count; ++index) {
        const auto script = scripts.find(index);
        // A script whose index is not below count is never looked up, so it is left out without an
        // error.
        parts.subactions.push_back(
            {"Action" + std::to_string(index), script != scripts.end() ? script->second : script_of({})});
    }
    archive = build_fighter_archive(parts);
    auto dat = std::make_unique<FighterDat>("PlTest.dat", share(archive.file), messages.sink());
    fighter = std::make_unique<Fighter>(std::move(name), std::move(dat), registry, messages.sink());
}

}  // namespace pebble::test
