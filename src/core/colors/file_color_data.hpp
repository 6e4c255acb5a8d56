#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colors/color_records.hpp"
#include "colors/color_transforms.hpp"
#include "colors/matrix.hpp"
#include "util/bytes.hpp"

namespace pebble {

// The colour targets of one disc file. It edits the disc file's own data buffer (not a copy):
// textures at once, records when randomize_all writes them back. The same offset may be added
// more than once; each addition is a record of its own, and the later write stands.
class FileColorData {
public:
    FileColorData(std::string file_name, SharedBytes data);

    void add_cf_one(std::uint32_t offset, std::string label = {});
    void add_cf_two(std::uint32_t offset, std::string label = {});
    void add_zero_seven(std::uint32_t offset, std::string label = {});
    void add_four_two_four_eight(std::uint32_t offset, std::string label = {});
    void add_matrix(std::uint32_t offset, std::uint32_t dimension = 3, std::string label = {});

    // All CF1Color records in one call (made even with none), then one call per CF2Color,
    // ZeroSeven, FourTwoFourEight and Matrix; then every record is written back, kind by kind.
    void randomize_all(ColorContext context);

    const std::string& file_name() const { return file_name_; }
    Bytes& data() { return *data_; }

private:
    std::string file_name_;
    SharedBytes data_;
    std::vector<CF1Color> cf_ones_;
    std::vector<CF2Color> cf_twos_;
    std::vector<ZeroSeven> zero_sevens_;
    std::vector<FourTwoFourEight> four_two_four_eights_;
    std::vector<Matrix> matrices_;
};

}  // namespace pebble
