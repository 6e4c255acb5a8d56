// The colour transforms, their draws, the records and the textures of one file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colors/color_transforms.hpp"
#include "colors/file_color_data.hpp"
#include "colors/texture_color.hpp"
#include "colors/vertex_color.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Puts the arguments into the order of the state's fields, where fun comes last as the wildness.
// Here it comes before swap and invert, since most cases below set only the method, the offsets
// and fun.
ColorState state(std::int64_t method, std::array<std::int64_t, 3> adjust, std::int64_t fun = 0, std::int64_t swap = 0,
                 bool invert = false) {
    return {method, adjust, swap, invert, fun};
}

// Two generators at the same point draw the same from now on.
void expect_in_step(Random& a, Random& b) {
    // A draw too many or too few on one side shifts its stream, and four values in a row show
    // that. Both generators advance equally, so they are still in step afterwards. A failed ASSERT
    // leaves this helper only, not the calling test.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());
}

TEST(ColorTransforms, TheWorkedValues) {
    struct Case {
        std::string name;
        ColorState state;
        RGBA before;
        RGBA after;
    };
    // Method 1 adds and wraps by 255: 5 - 15 = -10 becomes 245, and 10 + 300 = 310 becomes 55.
    // Method 0 clamps instead: swap 1 turns 240, 30, 10 into 10, 30, 240, and the offsets give
    // -10, -10 and 270, cut to 0, 0 and 255. In the last case inverting gives 15, 225, 245, the
    // swap 245, 225, 15, and adding 10 to the first ends at 255.
    const Case cases[] = {
        {"method 1, offset 0: 255 wraps to 0, the rest stay", state(1, {0, 0, 0}), {255, 0, 254, 7}, {0, 0, 254, 7}},
        {"method 1 wraps a negative sum into 0..254", state(1, {-15, 300, 0}), {5, 10, 128}, {245, 55, 128}},
        {"method 0, swap 1, offsets clamp", state(0, {-20, -40, 30}, 0, 1), {240, 30, 10}, {0, 0, 255}},
        {"method 0, swap 0 rotates", state(0, {0, 0, 0}, 0, 0), {1, 2, 3}, {2, 3, 1}},
        {"method 0, swap 2 and 3", state(0, {0, 0, 0}, 0, 2), {1, 2, 3}, {1, 3, 2}},
        {"method 0, swap 3", state(0, {0, 0, 0}, 0, 3), {1, 2, 3}, {2, 1, 3}},
        {"method 0 inverts before the offsets", state(0, {10, 0, 0}, 0, 1, true), {240, 30, 10}, {255, 225, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call takes the state by reference and may change it, so it works on a copy and the
        // case keeps the offsets to compare with.
        ColorState colors = c.state;
        // No seed is needed: with methods 0 and 1 and a fun value of 0 the colours follow from the
        // state alone, whatever is drawn.
        Random random;
        std::vector<RGBA> list{c.before};
        randomize_colors(list, {colors, random});
        EXPECT_EQ(list[0], c.after);
        EXPECT_EQ(colors.offsets, c.state.offsets);  // fun value 0: the offsets never change
    }
}

TEST(ColorTransforms, Method2SwapsByTheDrawnNumberOnly) {
    for (const char* seed : {"a", "b", "c", "d", "e", "f"}) {
        // Offsets of 50 and the invert flag are set on purpose: if method 2 used either of them,
        // the plain reorderings expected below would not come out.
        ColorState colors = state(2, {50, 50, 50}, 0, 0, true);
        Random random, twin;
        random.seed(seed);
        twin.seed(seed);
        std::vector<RGBA> list{{1, 2, 3, 9}};
        randomize_colors(list, {colors, random});
        // Indexed by the drawn number: 0 rotates, 1 reverses, 2 swaps the last two and 3 swaps the
        // first two. The alpha of 9 stays in place.
        const RGBA expected[] = {{2, 3, 1, 9}, {3, 2, 1, 9}, {1, 3, 2, 9}, {2, 1, 3, 9}};
        // The twin repeats the first draw of the call, so this holds only while the swap number is
        // drawn before anything else.
        EXPECT_EQ(list[0], expected[twin.integer_inclusive(0, 3)]) << seed;
    }
}

// The draws of one call, made again on a twin generator; new offsets are checked too.
TEST(ColorTransforms, EachCallMakesTheDrawsOfItsMethod) {
    struct Case {
        std::string name;
        std::int64_t method;
        std::int64_t fun;
        std::size_t colors;
        // Replays the draws on the twin and applies any new offsets to the expected state, in the
        // order the transform makes them.
        std::function<void(Random&, ColorState&)> expected;
    };
    // The chance is an eighth of the wildness in percent, so 97 gives 12.125. The offsets are
    // drawn only when it hits, and with the narrow limit of 10 instead of 128.
    const auto chance_then_mild = [](Random& twin, ColorState& colors) {
        if (twin.percent_chance(static_cast<double>(colors.wildness) / 8.0)) draw_offsets({colors, twin}, 10);
    };
    // Method 0 takes a chance draw but keeps its offsets whatever the outcome. At fun 100 methods
    // 1 and 2 skip the chance and go straight to the wide offsets. An empty list costs the same
    // draws as a full one, so a call without colours still moves the stream on.
    const Case cases[] = {
        {"method 0: the discarded swap draw and the chance", 0, 50, 3,
         [](Random& twin, ColorState&) { twin.integer_inclusive(0, 3), twin.percent_chance(50 / 8.0); }},
        {"method 0 at fun 100 still only draws the chance", 0, 100, 1,
         [](Random& twin, ColorState&) { twin.integer_inclusive(0, 3), twin.percent_chance(12.5); }},
        {"method 1 at fun 100: three wide offsets", 1, 100, 2,
         [](Random& twin, ColorState& c) {
             draw_offsets({c, twin}, 128);
         }},
        {"method 1: the chance, then maybe three offsets", 1, 97, 2, chance_then_mild},
        {"method 1 with an empty list", 1, 97, 0, chance_then_mild},
        {"method 2: the swap draw, then method 1's", 2, 100, 2,
         [](Random& twin, ColorState& c) {
             twin.integer_inclusive(0, 3), draw_offsets({c, twin}, 128);
         }},
        {"method 2 with an empty list", 2, 60, 0,
         [&](Random& twin, ColorState& c) { twin.integer_inclusive(0, 3), chance_then_mild(twin, c); }},
    };
    for (const Case& c : cases) {
        for (const char* seed : {"one", "two", "three", "four", "five"}) {
            SCOPED_TRACE(c.name + ", seed " + seed);
            ColorState colors = state(c.method, {1, 2, 3}, c.fun);
            // Copied before the call, so the replay starts from the same offsets as the transform
            // did.
            ColorState expected = colors;
            Random random, twin;
            random.seed(seed);
            twin.seed(seed);
            // The draws belong to the call, not to the single colour: lists of 0, 1, 2 and 3
            // colours are all matched by one replay.
            std::vector<RGBA> list(c.colors, RGBA{100, 100, 100});
            randomize_colors(list, {colors, random});
            c.expected(twin, expected);
            EXPECT_EQ(colors.offsets, expected.offsets);
            // Equal offsets alone would miss a discarded draw, such as the swap number under
            // method 0.
            expect_in_step(random, twin);
        }
    }
}

TEST(ColorTransforms, FunValue100RedrawsOffsetsAfterEveryCallExceptUnderMethod0) {
    Random random;
    for (const std::int64_t method : {0, 1}) {
        ColorState colors = state(method, {5, 6, 7}, 100);
        // Stays true only while each call changes the offsets; one unchanged call makes it false
        // for good. A fresh draw could repeat all three, but if 257 values are equally likely for
        // each offset the chance is about one in 17 million.
        bool changed_every_time = true;
        for (int call = 0; call < 50; ++call) {
            const auto before = colors.offsets;
            std::vector<RGBA> list{{1, 2, 3}};
            randomize_colors(list, {colors, random});
            for (const std::int64_t offset : colors.offsets) {
                EXPECT_GE(offset, -128);
                EXPECT_LE(offset, 128);
            }
            // Method 0 keeps its offsets even at the highest fun value, so they are compared after
            // each single call.
            if (method == 0) {
                EXPECT_EQ(colors.offsets, before);
            }
            changed_every_time = changed_every_time && colors.offsets != before;
        }
        if (method == 1) {
            EXPECT_TRUE(changed_every_time);
        }
    }
}

// A file of `size` bytes counting up from `first`.
SharedBytes counting_file(std::size_t size, std::uint8_t first = 0) {
    auto data = std::make_shared<Bytes>(size);
    // The cast wraps at 256: with a first value of 250, byte 10 holds 260 - 256 = 4.
    for (std::size_t i = 0; i < size; ++i) (*data)[i] = static_cast<std::uint8_t>(first + i);
    return data;
}

TEST(FileColorData, NoRecordsStillMakeOneCallsDraws) {
    for (const char* seed : {"x", "y", "z"}) {
        ColorState colors = state(1, {0, 0, 0}, 99);
        ColorState expected = colors;
        Random random, twin;
        random.seed(seed);
        twin.seed(seed);
        FileColorData targets("empty.dat", counting_file(16));
        // With nothing added this has to act like one transform call on an empty list. Skipping
        // the draws would shift the colours of whatever is recoloured next from the same
        // generator.
        targets.randomize_all({colors, random});
        std::vector<RGBA> none;
        randomize_colors(none, {expected, twin});
        EXPECT_EQ(colors.offsets, expected.offsets);
        expect_in_step(random, twin);
        EXPECT_EQ(targets.data(), *counting_file(16));
    }
}

TEST(FileColorData, RecordsAreCopiesWrittenBackKindByKindTheLaterWriteStanding) {
    // Byte i holds 10 + i, so a wrong position shows as a wrong value, and no sum here comes near
    // the wrap at 255.
    SharedBytes data = counting_file(64, 10);
    const Bytes original = *data;
    FileColorData targets("records.dat", data);
    // With fun at 0 the offsets stay at 1, 2, 3 for the whole run, so each colour gets the same
    // known change.
    ColorState colors = state(1, {1, 2, 3}, 0);
    Random random;
    targets.add_zero_seven(0);
    // Both records copy the bytes before either is written. Byte 4 starts at 14, so each writes
    // 15; working in place would give 16.
    targets.add_zero_seven(0);        // the same bytes twice: +offsets once, not twice
    targets.add_cf_one(30, "label");  // 5 bytes at 30..34, colour at 32..34
    targets.add_four_two_four_eight(40);
    (*data)[4] = 0;  // a change after adding is overwritten by the write-back
    // The colours come from the copies taken when the records were added, so byte 4 ends at 14 + 1
    // = 15 although the file now holds 0 there.
    targets.randomize_all({colors, random});

    // Built from the original bytes, not from the file, whose byte 4 has just been cleared. Bytes
    // outside the positions below, among them 7, 11, 43 and 47 right after colours, must come back
    // unchanged.
    Bytes expected = original;
    for (const std::size_t at : {4, 8}) expected[at] = static_cast<std::uint8_t>(original[at] + 1);
    for (const std::size_t at : {5, 9}) expected[at] = static_cast<std::uint8_t>(original[at] + 2);
    for (const std::size_t at : {6, 10}) expected[at] = static_cast<std::uint8_t>(original[at] + 3);
    for (const std::size_t at : {32, 40, 44}) expected[at] = static_cast<std::uint8_t>(original[at] + 1);
    for (const std::size_t at : {33, 41, 45}) expected[at] = static_cast<std::uint8_t>(original[at] + 2);
    for (const std::size_t at : {34, 42, 46}) expected[at] = static_cast<std::uint8_t>(original[at] + 3);
    EXPECT_EQ(*data, expected);
}

TEST(FileColorData, MatrixChangesOnlyItsVertexColours) {
    // The table has a 4-byte head with the count in bytes 1 and 2, then entries of a 2-byte colour
    // and D further bytes. The odd values around the colours and the byte after the table would
    // show a write that strays.
    auto data = std::make_shared<Bytes>(Bytes{0xAA, 0x00, 0x02, 0xBB,           // count 2
                                              0x80 | 1 << 2, 0x00, 0x11, 0x22,  // red 8, alpha 255; D = 2
                                              0x00, 0x01, 0x33, 0x44,           // blue 8, alpha 0
                                              0xEE});
    const Bytes original = *data;
    FileColorData targets("matrix.dat", data);
    targets.add_matrix(0, 2);
    ColorState colors = state(1, {8, 16, 24}, 0);
    Random random;
    targets.randomize_all({colors, random});
    Bytes expected = original;
    // The first colour 8, 0, 0 becomes 16, 16, 24 and the second 0, 0, 8 becomes 8, 16, 32; both
    // keep their alpha. The entries are 4 bytes apart, hence positions 4 and 8.
    write_be16(expected, 4, encode_vertex_color({16, 16, 24, 255}));
    write_be16(expected, 8, encode_vertex_color({8, 16, 32, 0}));
    EXPECT_EQ(*data, expected);
}

TEST(FileColorData, RecordsOutsideTheFileAreRefused) {
    FileColorData targets("short.dat", counting_file(20));
    EXPECT_THROW(targets.add_four_two_four_eight(3), Error);  // 18 bytes from 3 pass 20
    // A 5-byte record from the highest 32-bit offset ends past the 32-bit range. A sum kept in 32
    // bits would wrap to 4 and look as if it fitted.
    EXPECT_THROW(targets.add_cf_one(UINT32_MAX), Error);
    auto table =
        std::make_shared<Bytes>(Bytes{0, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // 3 entries of D 3 need 19
    FileColorData matrix("matrix.dat", table);
    EXPECT_THROW(matrix.add_matrix(0, 3), Error);
    // The exact limit: 4 head bytes and 3 times 4 make 16, so the end of the table may equal the
    // end of the file. With D 3 it is 4 + 3 * 5 = 19, which is refused above.
    EXPECT_NO_THROW(matrix.add_matrix(0, 2) /* 3 entries of 4 bytes fit in 16 */);
}

TEST(TextureColor, CmprBlocksKeepTheirModeAndIndexes) {
    // Block 0: colour 0 = 0 below colour 1 = 65535 (three colours). Block 1: colour 0 above colour 1
    // (four colours). Block 2: equal colours, which is the three-colour mode.
    auto data = std::make_shared<Bytes>(Bytes{0x00, 0x00, 0xFF, 0xFF, 1, 2, 3, 4,  //
                                              0x84, 0x10, 0x42, 0x08, 5, 6, 7, 8,  //
                                              0x42, 0x08, 0x42, 0x08, 9, 9, 9, 9,  //
                                              0x99});
    FileColorData targets("cmpr.dat", data);
    // The bytes are not reset between seeds, so each pass recolours the result of the last one,
    // and the modes have to survive that as well.
    for (const char* seed : {"p", "q", "r", "s"}) {
        SCOPED_TRACE(seed);
        Random random;
        random.seed(seed);
        ColorState colors = state(1, {100, -60, 200}, 100);  // new wide offsets after every block
        // The size covers all 25 bytes: three whole blocks and one byte that fills no block and
        // has to stay.
        randomize_texture_color(targets, 0, static_cast<std::uint32_t>(data->size()), TextureFormat::cmpr,
                                {colors, random});
        EXPECT_LE(read_be16(*data, 0), read_be16(*data, 2));
        // Strictly above: equal colours would turn this block into the three-colour mode and
        // change what its indexes mean.
        EXPECT_GT(read_be16(*data, 8), read_be16(*data, 10));
        EXPECT_LE(read_be16(*data, 16), read_be16(*data, 18));
        EXPECT_EQ((Bytes{(*data)[4], (*data)[5], (*data)[6], (*data)[7]}), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ((Bytes{(*data)[12], (*data)[13], (*data)[14], (*data)[15]}), (Bytes{5, 6, 7, 8}));
        EXPECT_EQ((Bytes{(*data)[20], (*data)[21], (*data)[22], (*data)[23], (*data)[24]}), (Bytes{9, 9, 9, 9, 0x99}));
    }
}

TEST(TextureColor, TexelsAreRecolouredInOneCallAndAnOddByteStays) {
    auto data = std::make_shared<Bytes>(Bytes{0xFF, 0xFF, 0x00, 0x00, 0x77});
    FileColorData targets("rgb565.dat", data);
    ColorState colors = state(1, {8, 4, 8}, 0);
    // Both are left without a seed, so the comparison at the end relies on two new generators
    // starting at the same point.
    Random random, twin;
    // White reads as 248, 252, 248; each channel becomes 1, which is below one step and packs to
    // 0. Black becomes 8, 4, 8, one step in each channel, which packs to 0x0821. The fifth byte is
    // half a texel.
    randomize_texture_color(targets, 0, 5, TextureFormat::rgb565, {colors, random});
    // White wraps by 255: 248 + 8 = 256 -> 1, 252 + 4 -> 1; black takes one step of each channel.
    EXPECT_EQ(*data, (Bytes{0x00, 0x00, 0x08, 0x21, 0x77}));
    // A chance of 0 can't hit but still takes its draw. One call per texel would have taken two.
    twin.percent_chance(0);  // one call: one chance draw
    expect_in_step(random, twin);
    // Four bytes from position 2 end at 6, one past the 5-byte file.
    EXPECT_THROW(randomize_texture_color(targets, 2, 4, TextureFormat::rgb565, {colors, random}), Error);
}

}  // namespace
}  // namespace pebble
