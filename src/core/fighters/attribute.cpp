/*
 * Reads, checks and writes one 4-byte attribute held as a private copy of its bytes. The
 * constructor cuts the bytes out of a block and builds the tags; value and set_value then convert
 * between those bytes and a double. Both follow the integer flag, which starts out false, so it
 * has to be set before the first use of an integer attribute.
 */
#include "fighters/attribute.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include "events/model_tags.hpp"
#include "util/bit_cast.hpp"
#include "util/bitfield.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {

namespace {

std::string number_text(double value) {
    std::ostringstream text;
    // 17 significant digits tell any two doubles apart, so the error shows the exact value
    // refused.
    text.precision(17);
    text << value;
    return text.str();
}

}  // namespace

std::string compact_tag(std::string_view name) {
    std::string tag = lower_case(name);
    std::erase(tag, ' ');
    return tag;
}

Attribute::Attribute(std::span<const std::uint8_t> block, std::uint32_t offset, std::string name, unsigned special)
    : name(std::move(name)), offset(offset), special(special) {
    // The offset is compared first so that the unsigned subtraction cannot wrap. In a 384-byte
    // block offset 380 leaves 4 bytes and passes, while 381 leaves 3 and throws. The message uses
    // this->name because the parameter has been moved from.
    if (offset > block.size() || block.size() - offset < kSize)
        throw Error("attribute \"" + this->name + "\" at offset " + std::to_string(offset) + " lies outside its " +
                    std::to_string(block.size()) + "-byte block");
    data.assign(block.begin() + offset, block.begin() + offset + kSize);
    // The index is capped, so every special value from kFirstArticle up gets the same block tag.
    tags = {std::string(model_tags::kAttribute), std::string(model_tags::kBlockTags[std::min(special, kFirstArticle)]),
            compact_tag(this->name)};
}

double Attribute::value() const {
    const std::uint32_t word = bits::to_word(data);
    if (integer) return word;
    return bit_cast<float>(word);
}

void Attribute::set_value(double value) {
    if (integer) {
        // The range test is negated so that a NaN, which fails every comparison, is refused too.
        if (!(value >= 0 && value <= std::numeric_limits<std::uint32_t>::max()) || value != std::floor(value))
            throw Error("the integer attribute \"" + name + "\" cannot hold " + number_text(value) +
                        " (only whole numbers from 0 to 4294967295)");
        bits::set_word(data, static_cast<std::uint32_t>(value));
        return;
    }
    // Checked before narrowing, because converting a double outside float's range is undefined. A
    // value within range is rounded: 0.1 reads back as about 0.1000000015.
    const double limit = std::numeric_limits<float>::max();
    if (!std::isfinite(value) || std::fabs(value) > limit)
        throw Error("the attribute \"" + name + "\" cannot hold " + number_text(value) +
                    " (outside single precision's range)");
    bits::set_word(data, bit_cast<std::uint32_t>(static_cast<float>(value)));
}

}  // namespace pebble
