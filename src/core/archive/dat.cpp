/*
 * Opens an archive on a shared byte buffer, proves that its tables fit and then answers questions
 * from the live bytes. Positions come from the header words by a chain: the data block size gives
 * the relocation table, whose count gives the node table, whose count gives the string table. The
 * words are read again on every call, so a changed size word moves all later lookups at once.
 * Nodes get their names by matching offsets against the cut-up string table. Changes go straight
 * into the shared buffer, while the two copies made at construction stay as they were.
 */
#include "archive/dat.hpp"

#include <algorithm>

#include "archive/dat_header.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

using namespace dat_header;

constexpr std::size_t kRelocationEntrySize = 4;

// What a node whose name offset starts no string is called, and the line that reports it: the
// text ends in a space, and one more space separates it from the offset.
constexpr const char* kNoName = "No Name!";
constexpr const char* kNoNameFound = "No name found at offset ";

}  // namespace

// The order of the checks matters: the header must be known to fit before data_block_size() can
// read its word, and the copies are taken only once both ranges are proved. For example, a data
// block of 0x100 bytes, 3 relocations, 2 roots and 1 reference put the relocation table at 0x120,
// the node table at 0x12C and the string table at 0x144.
DAT::DAT(std::string file_name, SharedBytes file_data, MessageSink messages)
    : file_name_(std::move(file_name)), file_data_(std::move(file_data)), messages_(std::move(messages)) {
    if (!file_data_) throw Error(file_name_ + ": the file has no data");
    in_file([&] { check_range(file_data_->size(), 0, kHeaderSize, "header"); });
    in_file([&] { check_range(file_data_->size(), kHeaderSize, data_block_size(), "data block"); });
    string_table_offset();  // checks the relocation and node tables
    header_.assign(file_data_->begin(), file_data_->begin() + kHeaderSize);
    data_block_.assign(file_data_->begin() + kHeaderSize, file_data_->begin() + kHeaderSize + data_block_size());
}

std::uint32_t DAT::header_word(std::size_t offset) const {
    return in_file([&] { return read_be32(*file_data_, offset); });
}

void DAT::set_header_word(std::size_t offset, std::uint32_t value) {
    in_file([&] { write_be32(*file_data_, offset, value); });
}

std::uint32_t DAT::file_size() const { return header_word(kFileSizeWord); }
void DAT::set_file_size(std::uint32_t value) { set_header_word(kFileSizeWord, value); }
std::uint32_t DAT::data_block_size() const { return header_word(kDataBlockSizeWord); }
void DAT::set_data_block_size(std::uint32_t value) { set_header_word(kDataBlockSizeWord, value); }
std::uint32_t DAT::relocation_count() const { return header_word(kRelocationCountWord); }

// Summed in 64 bits, because a size word near 2^32 would otherwise wrap to a small offset and pass
// the range checks.
std::uint64_t DAT::relocation_table_offset() const { return kHeaderSize + std::uint64_t{data_block_size()}; }

std::uint64_t DAT::node_count() const {
    return std::uint64_t{header_word(kRootCountWord)} + header_word(kReferenceCountWord);
}

std::uint64_t DAT::node_table_offset() const {
    const std::uint64_t offset = relocation_table_offset();
    const std::uint64_t size = kRelocationEntrySize * std::uint64_t{relocation_count()};
    in_file([&] { check_range(file_data_->size(), offset, size, "relocation table"); });
    return offset + size;
}

// Checks both tables on the way: node_table_offset() the relocation table, this method the node
// table. The result may equal the file size, which means an empty string table.
std::uint64_t DAT::string_table_offset() const {
    const std::uint64_t offset = node_table_offset();
    const std::uint64_t size = Node::kSize * node_count();
    in_file([&] { check_range(file_data_->size(), offset, size, "node table"); });
    return offset + size;
}

std::vector<Node> DAT::get_nodes() const {
    // This call comes first for more than the names: it goes through string_table_offset(), which
    // checks the node table against the live header, so the unchecked copies below stay inside the
    // buffer.
    const std::vector<TableString> strings = get_strings();
    const std::uint64_t table = node_table_offset();
    const std::uint64_t count = node_count();
    std::vector<Node> nodes;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto record = file_data_->begin() + static_cast<std::ptrdiff_t>(table + Node::kSize * i);
        Node node{};
        std::copy_n(record, 4, node.data_offset.begin());
        std::copy_n(record + 4, 4, node.string_offset.begin());
        node.name = find_string(strings, node.string_offset_value());
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// The bytes "ab", 0, "c", 0 give "ab" at offset 0 and "c" at offset 3. Two zeros in a row give an
// empty name, which keeps its own offset.
std::vector<TableString> DAT::get_strings() const {
    const auto table = file_data_->begin() + static_cast<std::ptrdiff_t>(string_table_offset());
    std::vector<TableString> strings;
    auto start = table;
    for (auto zero = std::find(start, file_data_->end(), 0); zero != file_data_->end();
         zero = std::find(start, file_data_->end(), 0)) {
        strings.push_back({std::string(start, zero), static_cast<std::uint32_t>(start - table)});
        start = zero + 1;
    }
    return strings;
}

// Only an exact start matches; an offset into the middle of a name counts as not found. A miss is
// reported and does not throw, so one bad node does not stop get_nodes().
std::string DAT::find_string(const std::vector<TableString>& strings, std::uint32_t offset) const {
    const auto found = std::find_if(strings.begin(), strings.end(),
                                    [&](const TableString& string) { return string.offset == offset; });
    if (found != strings.end()) return found->name;
    messages_(std::string(kNoNameFound) + " " + std::to_string(offset));
    return kNoName;
}

// Searches the live buffer, not the data_block copy, so it sees earlier writes. The start is
// checked first because the search needs a first position that is not past the last.
std::string DAT::string_at(std::uint32_t offset) const {
    const std::uint64_t block_end = live_data_block_end();
    const std::uint64_t start = kHeaderSize + std::uint64_t{offset};
    if (start >= block_end) {
        throw Error("string at " + hex(offset) + " lies outside the data block (" + hex(data_block_size()) + ")");
    }
    const auto first = file_data_->begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = file_data_->begin() + static_cast<std::ptrdiff_t>(block_end);
    const auto zero = std::find(first, last, 0);
    if (zero == last) {
        throw Error("string at " + hex(offset) + " has no terminating zero inside the data block (" +
                    hex(data_block_size()) + ")");
    }
    return std::string(first, zero);
}

void DAT::insert_data(std::span<const std::uint8_t> bytes, std::size_t file_offset) {
    if (file_offset == 0) return;
    in_file([&] {
        // The size words live in the header, so an insertion there would shift them away from the
        // offsets at which they are updated below.
        if (file_offset < kHeaderSize) throw Error("cannot insert at " + hex(file_offset) + ", inside the header");
        // A length of 0 lets the insertion point be the very end of the file.
        check_range(file_data_->size(), file_offset, 0, "insertion point");
    });
    // Growing the buffer can move it in memory, so a span taken earlier from live_data_block()
    // must not be used afterwards.
    file_data_->insert(file_data_->begin() + static_cast<std::ptrdiff_t>(file_offset), bytes.begin(), bytes.end());
    const auto grown = static_cast<std::uint32_t>(bytes.size());
    set_file_size(file_size() + grown);
    set_data_block_size(data_block_size() + grown);
}

Bytes DAT::read_file_bytes(std::size_t file_offset, std::size_t size) const {
    const auto bytes = in_file([&] { return slice(*file_data_, file_offset, size, "read"); });
    return Bytes(bytes.begin(), bytes.end());
}

void DAT::write_file_bytes(std::size_t file_offset, std::span<const std::uint8_t> bytes) {
    // The whole range is checked before the first byte is copied, so a refused write changes
    // nothing.
    in_file([&] { check_range(file_data_->size(), file_offset, bytes.size(), "write"); });
    std::copy(bytes.begin(), bytes.end(), file_data_->begin() + static_cast<std::ptrdiff_t>(file_offset));
}

std::span<std::uint8_t> DAT::live_data_block() {
    return std::span(*file_data_).subspan(kHeaderSize, live_data_block_end() - kHeaderSize);
}

// A data block size set past the file's end still reaches nothing outside the buffer.
std::uint64_t DAT::live_data_block_end() const {
    // With a size word of 0x1000 and a file of 0x800 bytes the end is 0x800, not 0x1020.
    return std::min<std::uint64_t>(kHeaderSize + std::uint64_t{data_block_size()}, file_data_->size());
}

}  // namespace pebble
