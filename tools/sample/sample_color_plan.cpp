/*
 * Holds the shape of the sample colour catalogue as constant tables, one row per game file in
 * `kGroups`, with spans pointing at the arrays above it. Nothing is placed here; sample_colors.cpp
 * claims the fixed offsets, shares out what remains of each texture total and places the other
 * targets. Counts and totals therefore have to agree with the fixed lists, and a mismatch can make
 * the layout throw.
 */
#include "sample_color_plan.hpp"

#include <array>

namespace pebble::sample {
namespace {

using enum TextureFormat;
using enum RecordKind;

constexpr std::string_view kMethodOffsets75[] = {"method", "offsets 75"};
constexpr std::string_view kOffsets75[] = {"offsets 75"};
constexpr std::string_view kMethodOffsets128[] = {"method", "offsets 128"};
// place_group keeps the order of these tokens, so this list and kLaterStage differ in the order of
// swap and invert as well as in the method.
constexpr std::string_view kFirstStage[] = {"method 0", "offsets 50", "invert", "swap"};
constexpr std::string_view kLaterStage[] = {"offsets 50", "swap", "invert"};

// Two single textures and a row of 28 back to back, the last at 195680 + 512 * 27 = 209504.
// Together they are 30 * 512 = 15360 bytes, the whole total of kG1Textures, so nothing is left to
// place.
constexpr std::array<FixedTexture, 30> title_textures() {
    std::array<FixedTexture, 30> textures{};
    textures[0] = {80256, 512};
    textures[1] = {89216, 512};
    for (std::uint32_t k = 0; k < 28; ++k) textures[2 + k] = {195680 + 512 * k, 512};
    return textures;
}
constexpr auto kTitleTextures = title_textures();

// 1: GmTtAll.usd
constexpr TextureRun kG1Textures[] = {{cmpr, 30, 15360, kTitleTextures}};
constexpr RecordRun kG1Records[] = {{zero_seven, 6}, {four_two_four_eight, 34}};
// 2: GmTitle.usd
constexpr RecordRun kG2Records[] = {{zero_seven, 10}, {four_two_four_eight, 12}};
// 3: MnMaAll.usd
constexpr TextureRun kG3Textures[] = {{rgb5a3, 4, 128}};
// Nine listings of three distinct offsets; they count towards the 78 of the run, which leaves 69
// for the layout to choose.
constexpr std::uint32_t kG3ZeroSevens[] = {440624, 440624, 440624, 440624, 1065532, 1065532, 1236128, 1236128, 1236128};
constexpr std::uint32_t kG3Matrix[] = {764160};
// Of the 274 listings 14 are repeats, so 274 - 14 = 260 offsets are chosen and the first 14 of
// them listed twice.
constexpr RecordRun kG3Records[] = {
    {zero_seven, 78, kG3ZeroSevens}, {four_two_four_eight, 274, {}, 14}, {matrix, 1, kG3Matrix, 0, 3}};
// 4: MnSlChr.usd
constexpr TextureRun kG4Textures[] = {{rgb5a3, 2, 64}};
constexpr RecordRun kG4Records[] = {{zero_seven, 3}, {four_two_four_eight, 401}};
// 5: MnSlMap.usd
constexpr TextureRun kG5Textures[] = {{cmpr, 1, 8192}, {rgb5a3, 1, 32}};
constexpr RecordRun kG5Records[] = {{zero_seven, 4}, {four_two_four_eight, 63}};
// 6: EfCaData.dat
constexpr FixedTexture kG6Cmpr[] = {{77056, 2048}, {79104, 512}};
constexpr FixedTexture kG6Rgb5a3[] = {{68864, 8192}, {79616, 4096}, {83712, 16384},
                                      {65280, 512},  {65792, 512},  {66304, 512}};
// Both runs are fixed throughout, so their sizes must add up exactly: 2048 + 512 = 2560, and the
// six others make 30208.
constexpr TextureRun kG6Textures[] = {{cmpr, 2, 2560, kG6Cmpr}, {rgb5a3, 6, 30208, kG6Rgb5a3}};
constexpr RecordRun kG6Records[] = {{cf2_color, 39}, {zero_seven, 13}, {four_two_four_eight, 3}};
// 7: PlDr.dat
constexpr RecordRun kG7Records[] = {{four_two_four_eight, 1}};
// 8: PlFx.dat
constexpr std::uint32_t kG8Matrices[] = {81440, 81600, 81760, 81440, 81920, 81955};
// A matrix run has to fix all its offsets, as there is no fixed length to place one by. The 35
// bytes from 81920 to 81955 are all the room the matrix at 81920 gets.
constexpr RecordRun kG8Records[] = {{four_two_four_eight, 1}, {matrix, 6, kG8Matrices, 0, 2}};
// 9: PlFc.dat
constexpr std::uint32_t kG9Matrices[] = {78912, 79072, 79232, 79392, 79427};
constexpr RecordRun kG9Records[] = {{four_two_four_eight, 1}, {matrix, 5, kG9Matrices, 0, 2}};
// 10: EfFxData.dat
constexpr std::uint32_t kG10Singles[] = {750, 756, 804, 811, 1326, 1334};
constexpr std::uint32_t kG10Matrices[] = {115360, 115360, 116960, 117023, 117086};
constexpr RecordRun kG10Records[] = {
    {cf2_color, 13}, {cf1_color, 6, kG10Singles}, {zero_seven, 5}, {matrix, 5, kG10Matrices, 0, 2}};
// 11: PlPe.dat
constexpr std::uint32_t kG11Repeated[] = {121048, 121048};
constexpr RecordRun kG11Records[] = {{four_two_four_eight, 23, kG11Repeated}};
// 12, 13: PlPk.dat, PlPc.dat
constexpr RecordRun kG12Records[] = {{zero_seven, 7}};
// 14: EfPkData.dat
constexpr RecordRun kG14Records[] = {{zero_seven, 7}, {four_two_four_eight, 1}, {cf2_color, 12}};
// 15: GrSt.dat; the 8,192-byte texture is listed twice and recoloured twice.
constexpr FixedTexture kG15Cmpr[] = {{577312, 8192}, {577312, 8192}};
// The repeated texture counts twice in both count and total: 52 - 2 = 50 others share 533056 - 2 *
// 8192 = 516672 bytes.
constexpr TextureRun kG15Textures[] = {{rgb5a3, 6, 34496}, {cmpr, 52, 533056, kG15Cmpr}, {rgb565, 2, 640}};
// 16: GrPs.usd
constexpr TextureRun kG16Textures[] = {{cmpr, 6, 62976}, {rgb565, 13, 5696}, {rgb5a3, 1, 320}};
// 17: GrOp.dat, with the odd and small sizes
constexpr std::uint32_t kG17SmallRgb5a3[] = {15, 21, 31, 14, 26};
constexpr std::uint32_t kG17SmallRgb565[] = {14, 31, 28, 30, 29, 32, 34, 32};
constexpr TextureRun kG17Textures[] = {{rgb5a3, 25, 25606, {}, kG17SmallRgb5a3},
                                       {rgb565, 8, 230, {}, kG17SmallRgb565},
                                       {rgba8, 1, 524288},
                                       {cmpr, 4, 2048}};
// 18: GrIz.dat
constexpr TextureRun kG18Textures[] = {{cmpr, 37, 213760}, {rgb5a3, 12, 9468}, {rgba8, 2, 131072}};
// 19: GrNBa.dat
constexpr TextureRun kG19Textures[] = {{cmpr, 11, 15616}, {rgb565, 6, 150528}, {rgb5a3, 1, 32768}};
// 20: GrNLa.dat
constexpr TextureRun kG20Textures[] = {{cmpr, 3, 49152}, {rgba8, 1, 65536}};
constexpr RecordRun kG20Records[] = {{zero_seven, 54}, {four_two_four_eight, 81}};

// A non-zero number is the offset of the group's select texture in MnSlMap.usd, not in the group's
// own file. PlPk.dat and PlPc.dat share their record list, yet offsets are chosen for each file
// separately.
constexpr GroupPlan kGroups[] = {
    {"GmTtAll.usd", kMethodOffsets75, kG1Textures, 0, kG1Records, true},
    {"GmTitle.usd", {}, {}, 0, kG2Records, true},
    {"MnMaAll.usd", kMethodOffsets75, kG3Textures, 0, kG3Records, true},
    {"MnSlChr.usd", kMethodOffsets75, kG4Textures, 0, kG4Records, true},
    {"MnSlMap.usd", kOffsets75, kG5Textures, 0, kG5Records, true},
    {"EfCaData.dat", kMethodOffsets128, kG6Textures, 0, kG6Records, true},
    {"PlDr.dat", kMethodOffsets128, {}, 0, kG7Records, true},
    {"PlFx.dat", kMethodOffsets128, {}, 0, kG8Records, true},
    {"PlFc.dat", kMethodOffsets128, {}, 0, kG9Records, true},
    {"EfFxData.dat", kMethodOffsets128, {}, 0, kG10Records, true},
    {"PlPe.dat", kMethodOffsets128, {}, 0, kG11Records, true},
    {"PlPk.dat", kMethodOffsets128, {}, 0, kG12Records, true},
    {"PlPc.dat", kMethodOffsets128, {}, 0, kG12Records, true},
    {"EfPkData.dat", kMethodOffsets128, {}, 0, kG14Records, true},
    {"GrSt.dat", kFirstStage, kG15Textures, 94656, {}, false},
    {"GrPs.usd", kLaterStage, kG16Textures, 119424, {}, true},
    {"GrOp.dat", kLaterStage, kG17Textures, 167680, {}, false},
    {"GrIz.dat", kLaterStage, kG18Textures, 102912, {}, false},
    {"GrNBa.dat", kLaterStage, kG19Textures, 160704, {}, false},
    {"GrNLa.dat", kLaterStage, kG20Textures, 164832, kG20Records, true},
};

}  // namespace

std::span<const GroupPlan> sample_color_groups() { return kGroups; }

}  // namespace pebble::sample
