#include "sample_disc.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "archive/pl_common.hpp"
#include "fighter_archive.hpp"
#include "fighters/roster.hpp"
#include "gamecube_image.hpp"
#include "run/data_files.hpp"
#include "sample_colors.hpp"
#include "sample_music.hpp"
#include "sample_random.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble::sample {
namespace {

// Files the program looks up by name, beside the fighter archives, with the sizes of their
// synthetic stand-ins.
struct NamedFile {
    std::string_view name;
    std::uint32_t size;
};

inline constexpr NamedFile kRootFiles[] = {
    {"PlCo.dat", 43008},
    {"MvHowto.mth", 24576},
    {"MvOmake15.mth", 20480},
    {"opening.bnr", 6496},
    {"GmTtAll.usd", 12288},
    {"GmTitle.usd", 8192},
    {"MnMaAll.usd", 16384},
    {"MnSlChr.usd", 12288},
    {"MnSlMap.usd", 10240},
    {"EfCaData.dat", 9216},
    {"EfFxData.dat", 9216},
    {"EfPkData.dat", 9216},
    {"GrSt.dat", 14336},
    {"GrPs.usd", 12288},
    {"GrOp.dat", 12288},
    {"GrIz.dat", 12288},
    {"GrNBa.dat", 12288},
    {"GrNLa.dat", 12288},
    // Contains "PlCo.dat" and is stored behind it: a lookup by substring must still find the real one.
    {"PlCo.dat.old", 512},
};

inline constexpr std::string_view kSongs[] = {
    "hyaku.hps",    "sp_metal.hps", "sp_zako.hps",  "target.hps",   "menu02.hps",   "sp_giga.hps",  "inis1_01.hps",
    "inis2_01.hps", "mrider.hps",   "baloon.hps",   "flatzone.hps", "kraid.hps",    "garden.hps",   "kongo.hps",
    "old_dk.hps",   "akaneia.hps",  "hyaku2.hps",   "sp_end.hps",   "izumi.hps",    "mutecity.hps", "bigblue.hps",
    "continue.hps", "icemt.hps",    "old_kb.hps",   "greens.hps",   "docmari.hps",  "rcruise.hps",  "castle.hps",
    "smari3.hps",   "menu01.hps",   "menu3.hps",    "zebes.hps",    "fourside.hps", "onetto.hps",   "onetto2.hps",
    "opening.hps",  "pokesta.hps",  "pstadium.hps", "pura.hps",     "siren.hps",    "1p_qk.hps",    "corneria.hps",
    "venom.hps",    "ystory.hps",   "yorster.hps",  "old_ys.hps",   "saria.hps",    "shrine.hps",   "greatbay.hps",
    "inis1_02.hps", "inis2_02.hps",
};

inline constexpr std::string_view kFillerFolders[] = {"audio", "fill_a", "fill_b", "fill_c"};

// One section of the executable: where its bytes are in the file, where they load, how many.
struct DolSection {
    bool text;
    std::size_t slot;
    std::uint32_t offset;
    std::uint32_t address;
    std::uint32_t size;
};

// The sections lie where the program's RAM-to-executable tables and free-space ranges expect
// them, so Gecko codes land on the sample as they would on the game; the file ends where the
// program's extra data section goes.
constexpr DolSection kDolSections[] = {
    {true, 0, 0x100, 0x80003100, 0x2420},     {true, 1, 0x2520, 0x80005940, 0x3B1900},
    {true, 2, 0x3B3E20, 0x80005520, 0x420},   {false, 0, 0x3B4240, 0x803B7240, 0x7A480},
    {false, 1, 0x42E6C0, 0x804D36A0, 0x2D00}, {false, 2, 0x4313C0, 0x804D79E0, 0x7220},
};
constexpr std::uint32_t kDolLength = 0x4385E0;
constexpr std::uint32_t kDolHeaderSize = 0x100;

// A DOL header with the sections above, then filler code bytes.
Bytes executable(std::string_view label, std::uint32_t variant) {
    Bytes dol = stand_in(label, kDolLength, variant);
    std::fill_n(dol.begin(), kDolHeaderSize, 0);
    for (const DolSection& section : kDolSections) {
        const std::size_t slot = section.text ? section.slot : 7 + section.slot;
        write_be32(dol, 0x00 + 4 * slot, section.offset);
        write_be32(dol, 0x48 + 4 * slot, section.address);
        write_be32(dol, 0x90 + 4 * slot, section.size);
    }
    write_be32(dol, 0xD8, 0x804316C0);  // bss address
    write_be32(dol, 0xDC, 0xA1FE0);     // bss size
    write_be32(dol, 0xE0, 0x8000522C);  // entry point
    return dol;
}

// Believable values for the constants that commands change, in the table's order; the rest of
// the stand-in stays filler.
constexpr double kCommonConstantValues[] = {7, 2.0, 1.0, 0.4, 3.0, 60.0, 0.5, 0.7, 3.0, 10.0, 30, 20, 120};
static_assert(std::size(kCommonConstantValues) == std::size(kCommonConstants));

Bytes common_constants(std::uint32_t size, std::uint32_t variant) {
    auto data = std::make_shared<Bytes>(stand_in(PlCo::kFileName, size, variant));
    PlCo constants(data);
    for (std::size_t i = 0; i < std::size(kCommonConstants); ++i) {
        constants.set_value(kCommonConstants[i], kCommonConstantValues[i]);
    }
    return std::move(*data);
}

// An image file with its colour targets, unless a kit file replaces it before colours are made.
Bytes image_color_file(const NamedFile& file, std::uint32_t variant) {
    Bytes filler = stand_in(file.name, file.size, variant);
    const bool replaced =
        std::ranges::find(kReplacements, file.name, &Replacement::image_file) != std::end(kReplacements);
    return replaced ? filler : with_color_targets(file.name, std::move(filler), variant);
}

ImagePlan sample_plan(const SampleOptions& options) {
    ImagePlan plan;
    plan.title = "Pebblestorm synthetic sample disc";
    plan.dol = executable("main.dol", options.variant);
    plan.dol_region = kSampleDolRegion;
    plan.variant = options.variant;
    plan.pad_to = options.pad_to;
    for (const RosterEntry& fighter : kRoster) {
        plan.files.push_back(
            {std::string(fighter.archive),
             fighter_archive(fighter.archive, options.variant, color_target_pieces(fighter.archive, options.variant))});
    }
    for (const NamedFile& file : kRootFiles) {
        plan.files.push_back({std::string(file.name), file.name == PlCo::kFileName
                                                          ? common_constants(file.size, options.variant)
                                                          : image_color_file(file, options.variant)});
    }
    SampleRandom sizes("sizes", options.variant);
    for (const std::string_view song : kSongs) {
        // Songs come in whole 32-byte blocks, so a track replaced by another song leaves the files
        // behind it at offsets a disc reader can read from.
        plan.files.push_back(
            {"audio/" + std::string(song), stand_in(song, 32 * sizes.between(64, 256), options.variant)});
    }
    const std::size_t folders = std::size(kFillerFolders);
    const std::size_t fillers = kSampleEntryCount - 1 - folders - plan.files.size();
    for (std::size_t i = 0; i < fillers; ++i) {
        const std::string name = "fl" + std::to_string(1000 + i) + ".dat";
        const std::string folder(kFillerFolders[1 + i % (folders - 1)]);
        plan.files.push_back({folder + "/" + name, stand_in(name, sizes.between(32, 1024), options.variant)});
    }
    plan.entry_count = kSampleEntryCount;

    // Stored in a shuffled order, not the table's, with the look-alike name stored last.
    SampleRandom order("order", options.variant);
    for (std::size_t i = 0; i < plan.files.size(); ++i) plan.storage_order.push_back(i);
    for (std::size_t i = plan.storage_order.size() - 1; i > 0; --i) {
        std::swap(plan.storage_order[i], plan.storage_order[order.next() % (i + 1)]);
    }
    const auto look_alike = std::find_if(plan.storage_order.begin(), plan.storage_order.end(),
                                         [&](std::size_t file) { return plan.files[file].path == "PlCo.dat.old"; });
    std::rotate(look_alike, look_alike + 1, plan.storage_order.end());
    return plan;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    write_whole_file(path, bytes);
}

// The kit file that replaces the image's `image_file`, where the run looks for it: the colour
// targets lie in it.
void write_kit_color_file(const std::filesystem::path& folder, std::string_view image_file, std::uint32_t size,
                          std::uint32_t variant) {
    const auto replacement = std::ranges::find(kReplacements, image_file, &Replacement::image_file);
    if (replacement == std::end(kReplacements)) throw Error("no kit file replaces " + std::string(image_file));
    const std::string name = std::filesystem::path(replacement->with.path).filename().string();
    write_file(folder / replacement->with.path, with_color_targets(image_file, stand_in(name, size, variant), variant));
}

void write_sample_kit(const std::filesystem::path& folder, std::uint32_t variant) {
    write_file(folder / kPatchedDol.path, executable("patched.dol", variant));
    write_kit_color_file(folder, "GmTtAll.usd", 13312, variant);
    write_kit_color_file(folder, "MnSlChr.usd", 11264, variant);
    write_kit_color_file(folder, "GrPs.usd", 12800, variant);
    const std::string catalogue = sample_color_catalogue_json();
    write_file(folder / kColorCatalogue.path,
               std::span(reinterpret_cast<const std::uint8_t*>(catalogue.data()), catalogue.size()));
}

}  // namespace

void write_sample_image(const std::filesystem::path& path, const SampleOptions& options) {
    write_gamecube_image(path, sample_plan(options));
}

void write_working_folder(const std::filesystem::path& folder, const SampleOptions& options) {
    std::filesystem::create_directories(folder);
    write_sample_image(folder / kSampleImage, options);
    if (options.kit) write_sample_kit(folder, options.variant);
    const std::filesystem::path shipped(PEBBLE_SHIPPED_DATA_DIR);
    if (!std::filesystem::is_directory(shipped))
        throw Error("the program's Data folder is missing: " + shipped.string());
    std::filesystem::create_directories(folder / "Data");
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.is_regular_file()) {
            std::filesystem::copy_file(entry.path(), folder / "Data" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    if (options.music) write_music_folders(folder, options.variant);
}

}  // namespace pebble::sample
