/*
 * Builds lists of tag strings from the static tables that loading also draws on, without opening
 * an archive. loader_tags covers fixed tags, move tags and the names of subactions, attributes and
 * fighters; attribute_name_tags keeps to attribute names. Both collect through add, so a list
 * holds each tag once, in the order first met.
 */
#include "fighters/loader_tags.hpp"

#include <algorithm>
#include <string_view>

#include "events/model_tags.hpp"
#include "fighters/attribute.hpp"
#include "fighters/common_attributes.hpp"
#include "fighters/common_subactions.hpp"
#include "fighters/descriptor_tables.hpp"
#include "fighters/roster.hpp"

namespace pebble {
namespace {

void add(std::vector<std::string>& tags, std::string tag) {
    // Adding "a", "", "b" and "a" in turn leaves "a", "b".
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
}

// A fighter's own attributes: its special block's, then each article's.
void add_fighter_attribute_names(std::vector<std::string>& tags, const DescriptorTables& tables) {
    for (const AttributeEntry& attribute : tables.special_attributes) add(tags, compact_tag(attribute.name));
    for (const auto& article : tables.article_attributes)
        for (const AttributeEntry& attribute : article) add(tags, compact_tag(attribute.name));
}

}  // namespace

std::vector<std::string> loader_tags() {
    std::vector<std::string> tags;
    for (std::string_view tag : model_tags::kFixedTags) add(tags, std::string(tag));
    add(tags, compact_tag("Nameless"));  // the name a subaction keeps until a table names it
    for (const MoveTags& row : kMoveTags)
        for (std::string_view tag : row.tags) add(tags, std::string(tag));
    for (const CommonSubactionName& common : kCommonSubactionNames) add(tags, compact_tag(common.name));
    for (const CommonAttribute& common : kCommonAttributes) {
        add(tags, compact_tag(common.name));
        // A row's unused extra tags are empty strings, which add drops.
        for (std::string_view tag : common.extra_tags) add(tags, std::string(tag));
    }
    for (const RosterEntry& entry : kRoster) {
        add(tags, compact_tag(entry.name));
        const DescriptorTables* tables = find_descriptor_tables(entry.descriptor);
        // The fighter's name tag is already in the list, so a fighter without tables still
        // contributes that one.
        if (tables == nullptr) continue;
        for (const SubactionNameRange& range : tables->subaction_names) add(tags, compact_tag(range.name));
        add_fighter_attribute_names(tags, *tables);
    }
    return tags;
}

std::vector<std::string> attribute_name_tags() {
    std::vector<std::string> tags;
    for (const CommonAttribute& common : kCommonAttributes) add(tags, compact_tag(common.name));
    // Fighters that share an attribute name yield a single tag, placed where the first of them
    // stands in the roster.
    for (const RosterEntry& entry : kRoster) {
        if (const DescriptorTables* tables = find_descriptor_tables(entry.descriptor)) {
            add_fighter_attribute_names(tags, *tables);
        }
    }
    return tags;
}

}  // namespace pebble
