/*
 * Locates the fighter header in an archive and uses its offsets to read and overwrite the
 * attribute blocks and the subaction table. A request goes from ft_node, whose data offset is
 * cached, through ft_header_offset, which rereads the header and checks the field against the data
 * block. Block reads are copied out of data_block, while writes go to the file bytes at
 * kHeaderSize plus the data-block offset.
 */
#include "fighters/fighter_dat.hpp"

#include <string_view>

#include "events/event_registry.hpp"
#include "events/field_lookup.hpp"
#include "fighters/fighter_header.hpp"
#include "util/data_block_range.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

constexpr bits::Field kAttributesOffset = field_of(kFighterHeaderFields, "ft_attributes_offset");
constexpr bits::Field kAttributesEnd = field_of(kFighterHeaderFields, "ft_attributes_end");
constexpr bits::Field kSubactionsOffset = field_of(kFighterHeaderFields, "ft_subactions_offset");
constexpr bits::Field kSubactionsEnd = field_of(kFighterHeaderFields, "ft_subactions_end");
constexpr bits::Field kEntryNameOffset = field_of(kSubactionEntryFields, "name_offset");

constexpr std::string_view kFighterNodeMark = "ftData";
constexpr const char* kNoFighterNode = "No ftData node was found.";

}  // namespace

// The mark may stand anywhere in the name, so "ftDataX" matches as well as "ftData". With no
// match, the message goes out first and then one of two errors is thrown, so callers get a node or
// an exception.
Node FighterDat::ft_node() const {
    for (Node& node : get_nodes())
        if (node.name.find(kFighterNodeMark) != std::string::npos) return node;
    messages()(kNoFighterNode);
    // Bytes behind the string table's last zero form no name: the likeliest reason for a missing node.
    if (string_table_offset() < file_data()->size() && file_data()->back() != 0) {
        throw Error(file_name() +
                    ": the string table is unterminated (no zero byte ends its last name), so the "
                    "ftData node and the fighter header cannot be found");
    }
    throw Error(file_name() + ": no ftData node, so the fighter header cannot be found");
}

// Found once: the node table never changes (insert_data moves it whole, offsets unchanged), and
// a search names every node.
std::uint32_t FighterDat::ft_start_offset() const {
    // An optional marks "not searched yet", since 0 is a possible data offset. A failed search
    // throws before the assignment, so the cache stays empty and the next call searches again.
    if (!ft_start_) ft_start_ = ft_node().data_offset_value();
    return *ft_start_;
}

Bytes FighterDat::ft_header() const {
    const std::uint32_t start = ft_start_offset();
    // The start counts from the data block, so it is checked against that block's size before
    // kHeaderSize turns it into a file position. A header at 0x100 ends at 0x118 and does not fit
    // a data block of 0x110 bytes.
    in_file([&] { check_data_block_range(data_block_size(), start, kFighterHeaderSize, "fighter header"); });
    return read_file_bytes(kHeaderSize + start, kFighterHeaderSize);
}

std::uint32_t FighterDat::ft_header_offset(const bits::Field& field) const {
    const auto value = static_cast<std::uint32_t>(bits::read_field(ft_header(), field));
    // A value equal to the size passes, because an end offset may lie just past the last byte.
    // With a data block of 0x400 bytes, 0x400 is accepted and 0x401 throws.
    if (value > data_block_size()) {
        throw Error(file_name() + ": " + std::string(field.name) + " " + hex(value) + " lies outside the data block (" +
                    hex(data_block_size()) + ")");
    }
    return value;
}

std::uint32_t FighterDat::ft_attributes_offset() const { return ft_header_offset(kAttributesOffset); }
std::uint32_t FighterDat::ft_attributes_end() const { return ft_header_offset(kAttributesEnd); }
std::uint32_t FighterDat::ft_subactions_offset() const { return ft_header_offset(kSubactionsOffset); }
std::uint32_t FighterDat::ft_subactions_end() const { return ft_header_offset(kSubactionsEnd); }

std::uint32_t FighterDat::block_length(const bits::Field& start_field, const bits::Field& end_field,
                                       const std::string& what) const {
    const std::uint32_t start = ft_header_offset(start_field);
    const std::uint32_t end = ft_header_offset(end_field);
    // Without this test the unsigned subtraction would wrap: start 0x20 and end 0x10 would give a
    // length of 0xFFFFFFF0. Equal offsets are allowed and mean an empty block.
    if (end < start) {
        throw Error(file_name() + ": " + what + " ends at " + hex(end) + ", before its start " + hex(start));
    }
    return end - start;
}

Bytes FighterDat::loaded_block(std::uint64_t offset, std::uint64_t size, const std::string& what) const {
    // The limit is the size of data_block itself, the container the iterators below walk, so the
    // range must pass before they are formed. The result is a copy: changing it leaves the archive
    // as it was.
    in_file([&] { check_data_block_range(data_block().size(), offset, size, what); });
    const auto first = data_block().begin() + static_cast<std::ptrdiff_t>(offset);
    return Bytes(first, first + static_cast<std::ptrdiff_t>(size));
}

Bytes FighterDat::get_attribute_data() const {
    return loaded_block(ft_attributes_offset(),
                        block_length(kAttributesOffset, kAttributesEnd, "common attribute block"),
                        "common attribute block");
}

Bytes FighterDat::get_special_attribute_data(std::size_t size) const {
    // The header records only where this block starts, namely at the end of the common block, so
    // its length has to come from the caller.
    return loaded_block(ft_attributes_end(), size, "special attribute block");
}

std::vector<Bytes> FighterDat::get_article_data(std::span<const ArticleBlock> articles) const {
    std::vector<Bytes> blocks;
    // The label counts from zero, matching the k in the attribute code kFirstArticle + k.
    for (std::size_t k = 0; k < articles.size(); ++k)
        blocks.push_back(loaded_block(articles[k].offset, articles[k].size, "article " + std::to_string(k) + " block"));
    return blocks;
}

Bytes FighterDat::get_subaction_data() const {
    return loaded_block(ft_subactions_offset(), block_length(kSubactionsOffset, kSubactionsEnd, "subaction table"),
                        "subaction table");
}

std::size_t FighterDat::ft_subaction_count() const {
    return block_length(kSubactionsOffset, kSubactionsEnd, "subaction table") / Subaction::kEntrySize;
}

std::vector<Subaction> FighterDat::get_subactions(EventRegistry& registry) const {
    const Bytes table = get_subaction_data();
    // Bytes after the last whole entry are ignored: a table of 50 bytes yields 2 entries.
    const std::size_t count = table.size() / Subaction::kEntrySize;
    std::vector<Subaction> subactions;
    subactions.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        // Entry 2, for example, covers table bytes 48 to 71.
        const auto entry = std::span(table).subspan(index * Subaction::kEntrySize, Subaction::kEntrySize);
        // The context puts the file name and subaction index on whatever fails inside, be it the
        // name lookup or the script decoding.
        subactions.push_back(with_context(file_name() + ": subaction " + std::to_string(index), [&] {
            const auto name_offset = static_cast<std::uint32_t>(bits::read_field(entry, kEntryNameOffset));
            return Subaction(entry, index, string_at(name_offset), data_block(), registry);
        }));
    }
    return subactions;
}

void FighterDat::write_subaction_data(std::span<const std::uint8_t> entries) {
    // The expected size is rounded down to whole entries, so leftover bytes behind the last entry
    // are not overwritten. For a 50-byte table, entries must be exactly 48 bytes.
    const std::size_t table_size = ft_subaction_count() * Subaction::kEntrySize;
    if (entries.size() != table_size) {
        throw Error(file_name() + ": the subaction table holds " + std::to_string(table_size) +
                    " bytes of entries, not " + std::to_string(entries.size()));
    }
    write_file_bytes(kHeaderSize + std::size_t{ft_subactions_offset()}, entries);
}

void FighterDat::write_attribute_data(std::span<const std::uint8_t> value, std::uint32_t offset, unsigned special,
                                      std::span<const ArticleBlock> articles) {
    // 64 bits wide, so that adding the attribute's offset below cannot wrap as a 32-bit sum could.
    std::uint64_t block = 0;
    if (special == kCommonBlock) {
        block = ft_attributes_offset();
    } else if (special == kSpecialBlock) {
        // The special block starts where the common one ends, so the common block's end offset
        // serves as its base.
        block = ft_attributes_end();
    } else if (special - kFirstArticle < articles.size()) {
        block = articles[special - kFirstArticle].offset;
    } else {
        throw Error(file_name() + ": attribute block " + std::to_string(special) + " names article " +
                    std::to_string(special - kFirstArticle) + ", but the fighter has " +
                    std::to_string(articles.size()) + " articles");
    }
    // Checked as a data-block position, before the header size is added: an article at 0x3000 with
    // an attribute at 0x10 is checked from 0x3010.
    in_file([&] { check_data_block_range(data_block_size(), block + offset, value.size(), "attribute"); });
    write_file_bytes(kHeaderSize + block + offset, value);
}

}  // namespace pebble
