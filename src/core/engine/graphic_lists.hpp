#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace pebble {

// Graphic ids worth drawing rarely, ascending; a draw's position indexes this order.
inline constexpr std::uint16_t kRare[] = {135, 136, 137, 149, 152, 153, 154, 167, 169, 176, 177, 178, 179, 180, 196,
                                          198, 212, 213, 215, 216, 217, 223, 227, 230, 231, 232, 234, 237, 240, 242,
                                          243, 244, 245, 246, 305, 323, 324, 391, 393, 435, 436, 438, 439, 441, 442,
                                          449, 450, 462, 465, 511, 535, 537, 547, 551, 552, 554, 556, 558, 559, 560,
                                          563, 567, 572, 573, 579, 580, 581, 582, 583, 584, 586, 587, 589, 590, 591};

// Graphic ids never drawn; they only keep kGoodlist clear of them.
inline constexpr std::uint16_t kBadlist[] = {
    68,  85,  86,  87,  88,  110, 112, 122, 123, 130, 131, 132, 133, 134, 146, 147, 155, 181, 188, 189, 190,
    191, 200, 201, 214, 226, 241, 247, 252, 255, 265, 278, 279, 280, 281, 326, 327, 328, 329, 330, 332, 355,
    356, 357, 371, 378, 379, 380, 381, 382, 385, 386, 415, 420, 428, 429, 430, 431, 432, 433, 434, 461, 463,
    464, 466, 467, 468, 469, 488, 496, 519, 520, 541, 543, 550, 576, 585, 588, 592, 593, 594, 595, 596};

inline constexpr std::uint16_t kLastGoodGraphic = 578;
inline constexpr std::size_t kGoodGraphicCount = 439;

// Every id from 0 to 578, ascending, that is neither rare nor bad.
inline constexpr std::array<std::uint16_t, kGoodGraphicCount> kGoodlist = [] {
    std::array<std::uint16_t, kGoodGraphicCount> good{};
    std::size_t count = 0;
    for (std::uint16_t id = 0; id <= kLastGoodGraphic; ++id) {
        if (std::find(std::begin(kRare), std::end(kRare), id) != std::end(kRare) ||
            std::find(std::begin(kBadlist), std::end(kBadlist), id) != std::end(kBadlist))
            continue;
        good.at(count++) = id;  // more good ids than the array holds would not compile
    }
    return count == kGoodGraphicCount ? good : throw "GOODLIST must hold 439 ids";
}();

static_assert(std::size(kRare) == 75 && std::size(kBadlist) == 83);
static_assert(std::is_sorted(std::begin(kRare), std::end(kRare)) &&
              std::is_sorted(std::begin(kBadlist), std::end(kBadlist)));

}  // namespace pebble
