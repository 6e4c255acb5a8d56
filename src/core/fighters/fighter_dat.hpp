#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/dat.hpp"
#include "events/subaction.hpp"
#include "fighters/roster.hpp"
#include "util/bitfield.hpp"
#include "util/bytes.hpp"

namespace pebble {

struct EventRegistry;

// A fighter's archive: the generic archive plus its fighter data block, a 24-byte header at the
// data of the first node whose name contains "ftData" (searched for once), read from file_data on
// every use; its offsets must lie inside the data block. Block reads come from the load-time
// data_block. An archive without such a node reports it and is refused at the first use of the
// header. Every error names the file.
class FighterDat : public DAT {
public:
    using DAT::DAT;

    Node ft_node() const;
    std::uint32_t ft_start_offset() const;
    Bytes ft_header() const;
    std::uint32_t ft_attributes_offset() const;
    std::uint32_t ft_attributes_end() const;  // also where the special attribute block starts
    std::uint32_t ft_subactions_offset() const;
    std::uint32_t ft_subactions_end() const;

    Bytes get_attribute_data() const;
    Bytes get_special_attribute_data(std::size_t size) const;
    // One block per article, in the given order.
    std::vector<Bytes> get_article_data(std::span<const ArticleBlock> articles) const;
    Bytes get_subaction_data() const;
    std::size_t ft_subaction_count() const;  // table length / 24, rounded down
    // One Subaction per table entry, in table order, each with its script decoded; the records
    // join `registry` in that order.
    std::vector<Subaction> get_subactions(EventRegistry& registry) const;

    // Overwrites the subaction table with `entries`, exactly 24 bytes per subaction.
    void write_subaction_data(std::span<const std::uint8_t> entries);
    // Writes an attribute's bytes at `offset` within the block that `special` names: 0 the common
    // attribute block, 1 the special block, 2 + k article k of `articles`.
    void write_attribute_data(std::span<const std::uint8_t> value, std::uint32_t offset, unsigned special,
                              std::span<const ArticleBlock> articles);

private:
    std::uint32_t ft_header_offset(const bits::Field& field) const;
    Bytes loaded_block(std::uint64_t offset, std::uint64_t size, const std::string& what) const;
    std::uint32_t block_length(const bits::Field& start_field, const bits::Field& end_field,
                               const std::string& what) const;

    mutable std::optional<std::uint32_t> ft_start_;  // the fighter header's place, once found
};

}  // namespace pebble
