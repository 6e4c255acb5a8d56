// The descriptors: each opens its fighter's archive, builds the Fighter and adds what is
// particular to it, in roster order.
#include <string>

#include "disc/disc_image.hpp"
#include "events/model_tags.hpp"
#include "fighters/descriptor_tables.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {

namespace {

void add_projectiles(Fighter& fighter, const RosterEntry& entry, EventRegistry& registry) {
    for (const ProjectileSlot& slot : entry.projectiles) {
        with_context("projectile hitbox at file offset " + std::to_string(slot.file_offset), [&] {
            // The slot's offset counts from the start of the file and is passed on to the hitbox,
            // whose own offset write_back later uses to put the bytes back.
            auto hitbox = Hitbox::create(fighter.dat_file->read_file_bytes(slot.file_offset, Hitbox::kSize),
                                         slot.file_offset, registry);
            if (slot.tagged) hitbox->add_tags({std::string(model_tags::kProjectile)});
            fighter.projectile_hitboxes.push_back(std::move(hitbox));
        });
    }
}

void name_special_subactions(Fighter& fighter, const DescriptorTables& tables) {
    // Ranges are applied in table order, so a later range wins where two overlap. The index is
    // wider than the 16-bit bounds, so the inclusive loop also ends when last is 65535.
    for (const SubactionNameRange& range : tables.subaction_names)
        for (std::size_t index = range.first; index <= range.last; ++index)
            fighter.subaction_at(index).friendly_name = range.name;
    // Runs after all ranges, so each tag is made from the final name. It covers the whole table,
    // including subactions the constructor named; those still called "Nameless" get no tag here.
    for (Subaction& subaction : fighter.subactions)
        if (subaction.friendly_name.find("Nameless") == std::string::npos)
            subaction.tags.push_back(compact_tag(subaction.friendly_name));
}

void add_block_attributes(Fighter& fighter, std::span<const std::uint8_t> block,
                          std::span<const AttributeEntry> entries, unsigned special) {
    for (const AttributeEntry& entry : entries) {
        fighter.add_attribute(block, entry.offset, std::string(entry.name), special);
        // add_attribute appends, so back() is the attribute just added.
        fighter.attributes.back().integer = entry.integer;
    }
}

void add_descriptor_attributes(Fighter& fighter, const DescriptorTables& tables) {
    // A size of zero means the fighter has no special block, so nothing is read.
    if (fighter.special_attribute_block_size != 0) {
        const Bytes block = fighter.dat_file->get_special_attribute_data(fighter.special_attribute_block_size);
        with_context("special attribute block",
                     [&] { add_block_attributes(fighter, block, tables.special_attributes, kSpecialBlock); });
    }
    if (fighter.articles_offsets.empty()) return;
    const ArticleBlocks articles = fighter.article_blocks();
    fighter.article_datas = fighter.dat_file->get_article_data(articles);
    // The table must list attributes for at least as many articles as the roster gives, because
    // both are indexed by k. Article 1 gets the code 3, which write_attribute_data turns back into
    // article 1.
    for (unsigned k = 0; k < fighter.article_datas.size(); ++k)
        with_context("article " + std::to_string(k) + " block", [&] {
            add_block_attributes(fighter, fighter.article_datas[k], tables.article_attributes[k], kFirstArticle + k);
        });
}

void run_descriptor(std::vector<Fighter>& fighters, const RosterEntry& entry, DiscImage& disc, EventRegistry& registry,
                    const MessageSink& messages) {
    const std::string file(entry.archive);
    auto dat = std::make_unique<FighterDat>(file, disc.required_file_data(file), messages);
    // The constructor already decodes the subactions and adds the common attributes, so the
    // descriptor's attributes land behind them in the list.
    fighters.emplace_back(std::string(entry.name), std::move(dat), registry, messages);
    Fighter& fighter = fighters.back();
    fighter.fighter_id = entry.fighter_id;
    const DescriptorTables* tables = find_descriptor_tables(entry.descriptor);
    // Fighters without tables stop here, with no article lists or projectile hitboxes and a
    // special block size of 0.
    if (tables == nullptr) return;

    // The size and the article lists must be set before add_descriptor_attributes, which reads
    // them from the fighter rather than from the roster entry.
    fighter.special_attribute_block_size = entry.special_block_size;
    for (const ArticleBlock& article : entry.articles) {
        fighter.articles_offsets.push_back(article.offset);
        fighter.articles_sizes.push_back(article.size);
    }
    add_projectiles(fighter, entry, registry);
    name_special_subactions(fighter, *tables);
    add_descriptor_attributes(fighter, *tables);
}

}  // namespace

std::vector<Fighter> load_fighters(DiscImage& disc, EventRegistry& registry, const MessageSink& messages) {
    std::vector<Fighter> fighters;
    // Each roster entry adds one fighter, so reserving the full count keeps those already built
    // from being moved as the list grows.
    fighters.reserve(kRoster.size());
    for (const RosterEntry& entry : kRoster)
        with_context(std::string(entry.name), [&] { run_descriptor(fighters, entry, disc, registry, messages); });
    return fighters;
}

void write_fighter_data(std::vector<Fighter>& fighters) {
    // The context names the fighter whose write failed; the fighters before it in the list have
    // been written by then.
    for (Fighter& fighter : fighters) with_context(fighter.name, [&] { fighter.write_back(); });
}

}  // namespace pebble
