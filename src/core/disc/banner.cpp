/*
 * Puts text into two fixed-size fields: the title in the disc header and a seed's line in a
 * banner. Both fields are zero-filled before the text is laid in, so nothing of a longer old title
 * survives. An overlong header title is refused, while banner_line cuts its text to fit.
 */
#include "disc/banner.hpp"

#include <algorithm>

#include "disc/disc_image.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void set_game_name(DiscImage& disc, std::string_view title) {
    if (title.size() > kGameTitleSize) throw Error("the game title is longer than the header's 992-byte title field");
    Bytes field(kGameTitleSize, 0);
    std::copy(title.begin(), title.end(), field.begin());
    disc.seek_and_write(kGameTitleOffset, std::move(field));
}

std::string banner_line(std::string_view seed_text) {
    std::string line;
    for (const char c : std::string(seed_text) + std::string(kBannerSuffix)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            line += c;
        } else if (!is_utf8_continuation(byte)) {
            line += '?';  // one mark per character, not per byte
        }
    }
    // The cut falls at the end, so a long seed text costs the suffix first: 60 ASCII bytes leave
    // room for only 3 bytes of it.
    line.resize(std::min(line.size(), kLongTitleSize - 1));
    return line;
}

Bytes make_banner(const Bytes& reference_banner, std::string_view seed_text) {
    // The field ends at 6240 + 64 = 6304; a shorter banner would put the fill and copy below past
    // its end.
    if (reference_banner.size() < kLongTitleOffset + kLongTitleSize) {
        throw Error("the reference banner is " + std::to_string(reference_banner.size()) +
                    " bytes, too short to hold the long-title field (it ends at byte " +
                    std::to_string(kLongTitleOffset + kLongTitleSize) + ")");
    }
    Bytes banner = reference_banner;
    const std::string line = banner_line(seed_text);
    std::fill_n(banner.begin() + kLongTitleOffset, kLongTitleSize, 0);
    std::copy(line.begin(), line.end(), banner.begin() + kLongTitleOffset);
    return banner;
}

}  // namespace pebble
