// The common constants, read and written in place in the file's own buffer.
#include "archive/pl_common.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "disc/disc_image.hpp"
#include "sample_disc.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"

namespace pebble {
namespace {

using test::thrown_message;

// 0xA800 bytes, enough for the constants used here; respawn_timer, for one, ends at 0xA4E4.
constexpr std::size_t kFileSize = 43008;

// An unknown name makes value() throw, so a misspelled constant fails its test at once.
CommonConstant constant(std::string_view name) { return find_common_constant(name).value(); }

TEST(PlCo, WritesFourBytesInTheSharedBuffer) {
    // The 0xEE fill makes a stray write visible, because the whole buffer is compared afterwards
    // and not just the two constants.
    const auto file = std::make_shared<Bytes>(kFileSize, 0xEE);
    PlCo common(file);
    common.set_value(constant("shield_hp"), 60);
    common.set_value(constant("ledge_timeout"), 45);
    Bytes expected(kFileSize, 0xEE);
    // Values are stored big-endian. shield_hp is a single-precision number, and 60 is 1.875 times
    // 2^5, which gives 42 70 00 00; ledge_timeout is an integer, and 45 is simply 2D.
    for (const auto& [offset, bytes] : {std::pair<std::size_t, Bytes>{0xA240, {0x42, 0x70, 0x00, 0x00}},
                                        std::pair<std::size_t, Bytes>{0xA478, {0x00, 0x00, 0x00, 0x2D}}}) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    EXPECT_EQ(*file, expected);
    EXPECT_EQ(common.value(constant("shield_hp")), 60.0);
    EXPECT_EQ(common.value(constant("ledge_timeout")), 45.0);
    // An unsigned word reads as unsigned, a real one as its single-precision value.
    common.set_value(constant("respawn_timer"), 4294967295.0);
    // This is 2^32 - 1, with every bit set; a signed read would give -1.
    EXPECT_EQ(common.value(constant("respawn_timer")), 4294967295.0);
    common.set_value(constant("knockback_multiplier"), 0.1);
    // 0.1 has no exact single-precision form, so the value comes back as about 0.1000000015 and
    // would not equal the double 0.1.
    EXPECT_EQ(common.value(constant("knockback_multiplier")), static_cast<double>(0.1f));
}

TEST(PlCo, NamesAreTheCommandWords) {
    // Adding or removing a constant must be matched here.
    ASSERT_EQ(std::size(kCommonConstants), 13u);
    EXPECT_EQ(constant("l_cancel_leniency").offset, 0xA0C4u);
    EXPECT_TRUE(constant("l_cancel_leniency").integer);
    EXPECT_FALSE(constant("air_dodge_lag").integer);
    // A name must match in full: neither a leading part nor a name with an added prefix finds
    // anything.
    EXPECT_FALSE(find_common_constant("shield"));
    EXPECT_FALSE(find_common_constant("common_shield_hp"));
}

TEST(PlCo, RefusesWhatFourBytesCannotHold) {
    PlCo common(std::make_shared<Bytes>(kFileSize, 0));
    // The integer rows sit just outside what an unsigned word holds: a fraction, -1 and 2^32. The
    // last row, 0x1.ffffffp127, lies exactly halfway between the largest single and 2^128, and the
    // tie rounds up to infinity, so it is refused although it is a finite double.
    const struct {
        const char* name;
        double value;
        const char* message;
    } cases[] = {
        {"ledge_timeout", 1.5, "the common constant ledge_timeout takes whole numbers from 0 to 4294967295, not 1.5"},
        {"ledge_timeout", -1, "the common constant ledge_timeout takes whole numbers from 0 to 4294967295, not -1"},
        {"ledge_timeout", 4294967296.0,
         "the common constant ledge_timeout takes whole numbers from 0 to 4294967295, not 4294967296"},
        {"shield_hp", std::numeric_limits<double>::infinity(),
         "the common constant shield_hp takes numbers within single precision, not inf"},
        {"shield_hp", std::nan(""), "the common constant shield_hp takes numbers within single precision, not nan"},
        {"shield_hp", 0x1.ffffffp127,
         "the common constant shield_hp takes numbers within single precision, not 3.4028235677973366e+38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(thrown_message([&] { common.set_value(constant(c.name), c.value); }), c.message);
    }
    // The largest value that still rounds to a finite single is taken.
    common.set_value(constant("shield_hp"), 0x1.fffffefp127);
    // 0x1.fffffefp127 is just below that halfway point, so it rounds down to the largest single.
    EXPECT_EQ(common.value(constant("shield_hp")), static_cast<double>(std::numeric_limits<float>::max()));
}

// The check belongs to the constructor, so a short file is refused before a value is read.
// respawn_timer needs bytes up to 0xA4E4, one more than the first file has. The empty file is
// reported by l_cancel_leniency instead.
TEST(PlCo, RefusesAShortFile) {
    EXPECT_EQ(thrown_message([] { PlCo(std::make_shared<Bytes>(0xA4E3, 0)); }),
              "PlCo.dat: the constant respawn_timer at 0xA4E0 (4 bytes) goes past the end (0xA4E3)");
    EXPECT_EQ(thrown_message([] { PlCo(std::make_shared<Bytes>()); }),
              "PlCo.dat: the constant l_cancel_leniency at 0xA0C4 (4 bytes) goes past the end (0x0)");
}

// Takes the whole path: an image is written to disk, opened again, and its constants file handed
// to PlCo.
TEST(PlCo, SampleImageHoldsBelievableValues) {
    test::TempFolder folder;
    sample::write_sample_image(folder / "sample.iso", {});
    DiscImage disc(folder / "sample.iso", [](const std::string&) {});
    PlCo common(disc.required_file_data(PlCo::kFileName));
    EXPECT_EQ(common.value(constant("l_cancel_leniency")), 7);
    EXPECT_EQ(common.value(constant("shield_hp")), 60);
    EXPECT_EQ(common.value(constant("hitstun_multiplier")), static_cast<double>(0.4f));
    EXPECT_EQ(common.value(constant("respawn_timer")), 120);
    for (const CommonConstant& each : kCommonConstants) {
        SCOPED_TRACE(each.name);
        // The loose range catches a constant read at the wrong place or as the wrong type: the
        // bytes of the real number 60 taken as an integer would be 1114636288.
        EXPECT_GT(common.value(each), 0);
        EXPECT_LT(common.value(each), 1000);
    }
}

}  // namespace
}  // namespace pebble
