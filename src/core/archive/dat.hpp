#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/dat_header.hpp"
#include "archive/node.hpp"
#include "events/subaction.hpp"
#include "fighters/roster.hpp"
#include "util/bitfield.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"
#include "util/message_sink.hpp"

namespace pebble {

struct EventRegistry;

// A name of an archive's string table, with the position of its first byte in the table.
struct TableString {
    std::string name;
    std::uint32_t offset;
};

// One archive of the game's DAT format (header, data block, relocation table, node table,
// string table), opened on a disc file's data buffer. The buffer is shared, never copied: every
// write and insertion made here is made to the disc file. `header` and `data_block` are copies
// taken at construction and never refreshed, so reads through them always see the archive as
// loaded; reads after a change must use `file_data`. Offsets called data-block offsets count from
// the start of the data block (file offset = data-block offset + HEADER_SIZE). Every error names
// the file.
class DAT {
public:
    static constexpr std::size_t HEADER_SIZE = dat_header::kSize;

    // Refuses an archive whose header, data block, relocation table or node table does not lie
    // inside the file. Soft-failure lines go to `messages`.
    DAT(std::string file_name, SharedBytes file_data, MessageSink messages);

    const std::string& file_name() const { return file_name_; }
    const SharedBytes& file_data() const { return file_data_; }
    const Bytes& header() const { return header_; }
    const Bytes& data_block() const { return data_block_; }

    // Header words, live in file_data.
    std::uint32_t file_size() const;
    void set_file_size(std::uint32_t value);
    std::uint32_t data_block_size() const;
    void set_data_block_size(std::uint32_t value);
    std::uint32_t relocation_count() const;

    // File offsets of the tables, located through the live data block size.
    std::uint64_t relocation_table_offset() const;
    std::uint64_t string_table_offset() const;

    // Every node of the node table in table order, each named through the string table.
    std::vector<Node> get_nodes() const;
    // The string table cut at each zero byte; bytes behind the last zero form no name.
    std::vector<TableString> get_strings() const;
    // The name starting exactly at `offset` of the string table; when there is none, reports
    // it and gives "No Name!".
    std::string find_string(const std::vector<TableString>& strings, std::uint32_t offset) const;
    // The zero-terminated string at data-block offset `offset` of file_data.
    std::string get_string(std::uint32_t offset) const;

    // Inserts `bytes` into file_data at `file_offset` (0: nothing happens) and grows the file
    // size and data block size words by their length. Nothing else moves: no relocation entry,
    // node offset, fighter header, subaction entry or copy changes, so only the end of the data
    // block keeps the archive consistent. The caller hands the grown buffer to the disc.
    void insert_data(std::span<const std::uint8_t> bytes, std::size_t file_offset);

    // Checked copies to and from file_data at a file offset; the length never changes.
    Bytes read_file_bytes(std::size_t file_offset, std::size_t size) const;
    void write_file_bytes(std::size_t file_offset, std::span<const std::uint8_t> bytes);

    // The fighter data block: a 24-byte header at the data of the first node whose name contains
    // "ftData" (searched for once), read from file_data on every use; its offsets must lie inside the data block.
    // Block reads come from the load-time data_block. An archive without such a node reports it
    // and is refused at the first use of the header.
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
    template <typename Body>
    decltype(auto) in_file(Body&& body) const {
        return with_context(file_name_, body);
    }

    std::uint32_t header_word(std::size_t offset) const;
    void set_header_word(std::size_t offset, std::uint32_t value);
    std::uint64_t node_table_offset() const;
    std::uint64_t node_count() const;
    std::string string_at(std::uint32_t offset) const;

    std::uint32_t ft_header_offset(const bits::Field& field) const;
    Bytes loaded_block(std::uint64_t offset, std::uint64_t size, const std::string& what) const;
    std::uint32_t block_length(const bits::Field& start_field, const bits::Field& end_field,
                               const std::string& what) const;

    std::string file_name_;
    SharedBytes file_data_;
    MessageSink messages_;
    Bytes header_;
    Bytes data_block_;
    mutable std::optional<std::uint32_t> ft_start_;  // the fighter header's place, once found
};

}  // namespace pebble
