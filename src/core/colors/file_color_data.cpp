/*
 * Gathers the colour records of one file as copies, recolours the copies and writes them into the
 * shared buffer. The add methods read the file at the moment of the call, so later changes to
 * those bytes are not seen by randomize_all. Records stay in their lists afterwards, so a second
 * randomize_all would start from the colours the first one produced.
 */
#include "colors/file_color_data.hpp"

#include "util/error.hpp"

namespace pebble {
namespace {

// Gives each record its own randomize_colors call, so the offsets may change between two records
// but not between the colours of one.
template <typename Record>
void randomize_pairs(std::vector<Record>& records, ColorContext context) {
    for (ColorRecord& record : records) {
        std::vector<RGBA> pair = record.colors();
        randomize_colors(pair, context);
        record.set_colors(pair);
    }
}

template <typename Record>
void write_records(const std::vector<Record>& records, std::span<std::uint8_t> file) {
    for (const Record& record : records) record.write_back(file);
}

}  // namespace

FileColorData::FileColorData(std::string file_name, SharedBytes data)
    : file_name_(std::move(file_name)), data_(std::move(data)) {
    // The add methods dereference data_ without a check, so null is refused here. The message uses
    // the member because the parameter has been moved from.
    if (!data_) throw Error("no data for the colour targets of " + file_name_);
}

void FileColorData::add_cf_one(std::uint32_t offset, std::string label) {
    // If the record's constructor refuses the offset, emplace_back leaves the list as it was.
    with_context(file_name_, [&] { cf_ones_.emplace_back(*data_, offset, std::move(label)); });
}
void FileColorData::add_cf_two(std::uint32_t offset, std::string label) {
    with_context(file_name_, [&] { cf_twos_.emplace_back(*data_, offset, std::move(label)); });
}
void FileColorData::add_zero_seven(std::uint32_t offset, std::string label) {
    with_context(file_name_, [&] { zero_sevens_.emplace_back(*data_, offset, std::move(label)); });
}
void FileColorData::add_four_two_four_eight(std::uint32_t offset, std::string label) {
    with_context(file_name_, [&] { four_two_four_eights_.emplace_back(*data_, offset, std::move(label)); });
}
void FileColorData::add_matrix(std::uint32_t offset, std::uint32_t dimension, std::string label) {
    with_context(file_name_, [&] { matrices_.emplace_back(*data_, offset, dimension, std::move(label)); });
}

void FileColorData::randomize_all(ColorContext context) {
    std::vector<RGBA> singles;
    // A CF1Color holds exactly one colour, so front() is all of it, and singles[i] belongs to
    // cf_ones_[i].
    for (const CF1Color& record : cf_ones_) singles.push_back(record.colors().front());
    randomize_colors(singles, context);
    for (std::size_t i = 0; i < cf_ones_.size(); ++i) cf_ones_[i].set_colors({&singles[i], 1});

    randomize_pairs(cf_twos_, context);
    randomize_pairs(zero_sevens_, context);
    randomize_pairs(four_two_four_eights_, context);
    for (Matrix& matrix : matrices_) {
        std::vector<RGBA> colors = matrix.vertex_colors();
        randomize_colors(colors, context);
        matrix.set_vertex_colors(colors);
    }

    // Writing starts once all copies are recoloured, so an exception during recolouring leaves the
    // buffer unchanged. Where records of different kinds overlap, the later kind in this order
    // wins.
    write_records(cf_ones_, *data_);
    write_records(cf_twos_, *data_);
    write_records(zero_sevens_, *data_);
    write_records(four_two_four_eights_, *data_);
    write_records(matrices_, *data_);
}

}  // namespace pebble
