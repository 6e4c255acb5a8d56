// An image longer than a GameCube disc is still written, with a warning first.
#include "disc/disc_capacity.hpp"

#include <gtest/gtest.h>

namespace pebble {
namespace {

TEST(DiscCapacity, OnlyAnImageLongerThanADiscIsWarnedAbout) {
    EXPECT_EQ(disc_capacity_warning(0), std::nullopt);
    EXPECT_EQ(disc_capacity_warning(1'459'978'240), std::nullopt);  // the disc exactly: fits
    // Images end on a multiple of 32,768 bytes, so one granule is the least they can be over.
    EXPECT_EQ(disc_capacity_warning(1'459'978'240 + 32768),
              "Warning: the image is larger than a GameCube disc by 32768 bytes: it cannot be burned to a disc");
}

}  // namespace
}  // namespace pebble
