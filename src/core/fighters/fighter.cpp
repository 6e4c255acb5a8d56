/*
 * Turns a fighter's archive into an editable model and later puts that model back. The constructor
 * decodes the subactions and copies the common attributes in; write_back sends scripts, table
 * entries, attributes and projectile hitboxes to the same archive. Attributes are kept in one flat
 * list, where the special code tells which block each belongs to.
 */
#include "fighters/fighter.hpp"

#include <algorithm>
#include <string>

#include "fighters/common_attributes.hpp"
#include "util/error.hpp"

namespace pebble {

Fighter::Fighter(std::string name, std::unique_ptr<FighterDat> dat_file, EventRegistry& registry, MessageSink messages)
    : name(std::move(name)), dat_file(std::move(dat_file)), messages_(std::move(messages)) {
    // The parameter dat_file hides the member and has been moved from by now, so this-> is needed
    // to reach the archive.
    subactions = this->dat_file->get_subactions(registry);
    add_attributes(this->dat_file->get_attribute_data());
    name_subactions();
    tag_subactions();
}

void Fighter::add_attribute(std::span<const std::uint8_t> block, std::uint32_t offset, std::string attribute_name,
                            unsigned special) {
    attributes.emplace_back(block, offset, std::move(attribute_name), special);
}

void Fighter::add_attributes(std::span<const std::uint8_t> common_block) {
    // The whole table is added before any flag is set, because the passes below find their
    // attributes by name.
    for (const CommonAttribute& common : kCommonAttributes)
        add_attribute(common_block, common.offset, std::string(common.name));
    // The flags, then the extra tags, each in table order, as the table is applied in passes.
    for (const CommonAttribute& common : kCommonAttributes)
        if (common.kind == CommonAttributeKind::integer) get_attribute(common.name)->integer = true;
    for (const CommonAttribute& common : kCommonAttributes)
        if (common.kind == CommonAttributeKind::whole_number) get_attribute(common.name)->whole_number = true;
    for (const CommonAttribute& common : kCommonAttributes) {
        Attribute* attribute = get_attribute(common.name);
        for (std::string_view tag : common.extra_tags)
            if (!tag.empty()) attribute->tags.emplace_back(tag);
    }
}

// The result points into the attributes vector, so a later add_attribute may reallocate the vector
// and leave the pointer dangling.
Attribute* Fighter::get_attribute(std::string_view attribute_name) {
    const auto found = std::find_if(attributes.begin(), attributes.end(),
                                    [&](const Attribute& a) { return a.name == attribute_name; });
    if (found != attributes.end()) return &*found;
    messages_("No attribute found with name:  " + std::string(attribute_name));
    return nullptr;
}

ArticleBlocks Fighter::article_blocks() const {
    ArticleBlocks blocks;
    // Both vectors are indexed by the same k, so articles_sizes must be as long as
    // articles_offsets.
    for (std::size_t k = 0; k < articles_offsets.size(); ++k)
        blocks.push_back({articles_offsets[k], articles_sizes[k]});
    return blocks;
}

void Fighter::write_back() {
    Bytes entries;
    for (const Subaction& subaction : subactions) {
        // Moved subactions add their entry here too, since the table must keep one entry per
        // subaction: write_subaction_data throws on any other total length.
        entries.insert(entries.end(), subaction.data.begin(), subaction.data.end());
        // A moved script was copied whole to the end of the data block; its old bytes stay.
        if (!subaction.custom) subaction.write_events(dat_file->live_data_block());
    }
    dat_file->write_subaction_data(entries);

    const ArticleBlocks articles = article_blocks();
    for (const Attribute& attribute : attributes)
        dat_file->write_attribute_data(attribute.data, attribute.offset, attribute.special, articles);

    // A hitbox offset counts from the start of the file, not the data block, so no header size is
    // added.
    for (const auto& hitbox : projectile_hitboxes) dat_file->write_file_bytes(hitbox->offset, hitbox->data);
}

}  // namespace pebble
