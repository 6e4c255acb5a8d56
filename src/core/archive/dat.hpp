#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/dat_header.hpp"
#include "archive/node.hpp"
#include "util/bitfield.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"
#include "util/message_sink.hpp"

namespace pebble {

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
// the start of the data block (file offset = data-block offset + kHeaderSize). Every error names
// the file.
class DAT {
public:
    static constexpr std::size_t kHeaderSize = dat_header::kSize;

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

    // Inserts `bytes` into file_data at `file_offset` (0: nothing happens) and grows the file
    // size and data block size words by their length. Nothing else moves: no relocation entry,
    // node offset, fighter header, subaction entry or copy changes, so only the end of the data
    // block keeps the archive consistent. The caller hands the grown buffer to the disc.
    void insert_data(std::span<const std::uint8_t> bytes, std::size_t file_offset);

    // Checked copies to and from file_data at a file offset; the length never changes.
    Bytes read_file_bytes(std::size_t file_offset, std::size_t size) const;
    void write_file_bytes(std::size_t file_offset, std::span<const std::uint8_t> bytes);
    // The data block as it stands in file_data, to write records back in place at their
    // data-block offsets; it ends at the live data block size, or at the file's end if sooner.
    std::span<std::uint8_t> live_data_block();

protected:
    template <typename Body>
    decltype(auto) in_file(Body&& body) const {
        return with_context(file_name_, body);
    }

    const MessageSink& messages() const { return messages_; }
    // The zero-terminated string at data-block offset `offset`, with no file name in its errors.
    std::string string_at(std::uint32_t offset) const;

private:
    std::uint32_t header_word(std::size_t offset) const;
    void set_header_word(std::size_t offset, std::uint32_t value);
    std::uint64_t node_table_offset() const;
    std::uint64_t node_count() const;
    std::uint64_t live_data_block_end() const;  // a file offset

    std::string file_name_;
    SharedBytes file_data_;
    MessageSink messages_;
    Bytes header_;
    Bytes data_block_;
};

}  // namespace pebble
