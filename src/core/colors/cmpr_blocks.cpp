/*
 * Recolours the two stored colours of each CMPR block while keeping the block in its four-colour
 * or three-colour mode. The mode is noted from the original pair, because the recoloured pair may
 * come out in the other order. The new pair is then encoded, put back in the noted order and
 * written, and the index bytes keep their meaning.
 */
#include "colors/cmpr_blocks.hpp"

#include <array>
#include <vector>

#include "colors/rgb565.hpp"
#include "util/bytes.hpp"

namespace pebble {
namespace {

constexpr std::uint16_t kRedStep = 2048;
constexpr std::uint16_t kGreenStep = 32;
constexpr std::uint16_t kBlueStep = 1;
// Below these limits a step ends at 65534 at most, so raising c0 cannot wrap round to a small
// number.
constexpr std::uint16_t kLastRedStepBelow = 63487;    // 65535 - 2048
constexpr std::uint16_t kLastGreenStepBelow = 65503;  // 65535 - 32

struct Block {
    std::array<RGBA, 2> colors;
    bool three_colour;  // colour 0 was not above colour 1
};

}  // namespace

// In three-colour mode 5000 and 3000 become 2952 and 3000 after one red step; in four-colour mode
// 3000 and 5000 become 5048 and 5000.
CmprColors restore_cmpr_order(std::uint16_t c0, std::uint16_t c1, bool three_colour) {
    if (three_colour) {
        while (c0 > c1) c0 -= c0 > kRedStep ? kRedStep : c0 > kGreenStep ? kGreenStep : kBlueStep;
        return {c0, c1};
    }
    while (c0 < c1) c0 += c0 < kLastRedStepBelow ? kRedStep : c0 < kLastGreenStepBelow ? kGreenStep : kBlueStep;
    // Equal colours would switch the block to three colours and make its last index transparent.
    if (c0 == c1) {
        if (c1 > 0) {
            --c1;
        } else {
            // Both are 0 here, and lowering c1 would wrap it to 65535, above c0.
            ++c0;
        }
    }
    return {c0, c1};
}

void randomize_cmpr_blocks(std::span<std::uint8_t> bytes, ColorContext context) {
    // The division drops a partial block: 20 bytes give 2 blocks.
    const std::size_t count = bytes.size() / kCmprBlockSize;
    std::vector<Block> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t c0 = read_be16(bytes, i * kCmprBlockSize);
        const std::uint16_t c1 = read_be16(bytes, i * kCmprBlockSize + 2);
        blocks.push_back({{decode_rgb565(c0), decode_rgb565(c1)}, c0 <= c1});
    }
    for (Block& block : blocks) randomize_colors(block.colors, context);
    for (std::size_t i = 0; i < count; ++i) {
        const CmprColors colors = restore_cmpr_order(encode_rgb565(blocks[i].colors[0]),
                                                     encode_rgb565(blocks[i].colors[1]), blocks[i].three_colour);
        write_be16(bytes, i * kCmprBlockSize, colors.c0);
        write_be16(bytes, i * kCmprBlockSize + 2, colors.c1);
    }
}

}  // namespace pebble
