#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_registry.hpp"
#include "events/hitbox.hpp"
#include "events/subaction.hpp"
#include "fighters/attribute.hpp"
#include "fighters/fighter_dat.hpp"
#include "util/message_sink.hpp"

namespace pebble {

class DiscImage;

using ArticleBlocks = std::vector<ArticleBlock>;

// One character archive as the run models it: decoded subactions with names and move tags, the
// attributes (96 common ones, then the descriptor's special and article ones), and the
// projectile hitboxes. The archive works on the disc file's own buffer, so writing back here is
// writing the disc file.
class Fighter {
public:
    // Decodes every subaction (its records join `registry`), adds the common attributes, names
    // the common subactions and tags them. The descriptor's own data is added by `load_fighters`.
    Fighter(std::string name, std::unique_ptr<FighterDat> dat_file, EventRegistry& registry, MessageSink messages);

    void add_attribute(std::span<const std::uint8_t> block, std::uint32_t offset, std::string name,
                       unsigned special = kCommonBlock);
    // The common table over the common attribute block, with its flags and extra tags.
    void add_attributes(std::span<const std::uint8_t> common_block);
    // The first attribute named exactly `name`; otherwise a message line and nullptr.
    Attribute* get_attribute(std::string_view name);

    void name_subactions();
    void tag_subactions();
    // The subaction at `index`; Error naming the file when the table is shorter.
    Subaction& subaction_at(std::size_t index);

    // The article blocks as offset and size pairs.
    ArticleBlocks article_blocks() const;

    // Scripts of unmarked subactions, the subaction table, attributes in list order, projectile
    // hitboxes last: later writes win where two cover the same bytes.
    void write_back();

    std::string name;
    std::unique_ptr<FighterDat> dat_file;
    std::vector<Subaction> subactions;  // table order; position == index
    std::vector<Attribute> attributes;
    int fighter_id = -1;
    std::uint32_t special_attribute_block_size = 0;  // 0: no special block
    std::vector<std::uint32_t> articles_offsets;     // data-block offsets
    std::vector<std::uint32_t> articles_sizes;
    std::vector<std::shared_ptr<Hitbox>> projectile_hitboxes;
    std::vector<Bytes> article_datas;

private:
    MessageSink messages_;
};

// Runs the 32 descriptors in roster order. Errors name the fighter and the block or offset.
std::vector<Fighter> load_fighters(DiscImage& disc, EventRegistry& registry, const MessageSink& messages);

// Writes every fighter back into its archive, in list order.
void write_fighter_data(std::vector<Fighter>& fighters);

}  // namespace pebble
