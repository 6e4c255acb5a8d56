#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "colors/color_catalogue.hpp"
#include "disc/disc_capacity.hpp"

namespace pebble {

// Size limits of the files beside the program, checked by the file's status before a byte is
// read. Each is far above what its file really is, so only a wrong file meets it; they stop a
// mistaken (or sparse) file of gigabytes from being read into memory.
inline constexpr std::uint64_t kMaxBannerSize = 64 << 10;   // a banner is 6,496 or 8,096 bytes
inline constexpr std::uint64_t kMaxArchiveSize = 64 << 20;  // menu and stage archives: a few MB
inline constexpr std::uint64_t kMaxMovieSize = 256 << 20;   // a movie that plays nothing is tiny

// A file beside the program that a run reads, with what it is for (named when it is missing).
struct DataFile {
    std::string_view path;
    std::string_view purpose;
    std::uint64_t max_size = kDiscCapacity;
};

// The executable's real limit is the image's executable region, checked when it is written.
inline constexpr DataFile kPatchedDol{"Data/patched.dol", "the patched game executable"};
inline constexpr DataFile kReferenceBanner{"Data/opening_ref.bnr", "the reference banner the seed is written into",
                                           kMaxBannerSize};
inline constexpr DataFile kBlankMovie{"Data/blank.mth", "the blank movie that replaces the intro movies",
                                      kMaxMovieSize};
inline constexpr DataFile kColorCatalogue{"Data/colors.json", "the colour targets of the recoloured files",
                                          kMaxColorCatalogueSize};

// An image file replaced whole by a file beside the program, in the order they are installed.
struct Replacement {
    std::string_view image_file;
    DataFile with;
};

inline constexpr Replacement kReplacements[] = {
    {"GmTtAll.usd", {"Textures/Title Screen/GmTtAll-pebble.usd", "the replacement title screen", kMaxArchiveSize}},
    {"MnSlChr.usd", {"Textures/CSS/MnSlChr-rando.usd", "the replacement character-select screen", kMaxArchiveSize}},
    {"GrPs.usd", {"Data/GrPs-patched.usd", "the replacement stage", kMaxArchiveSize}},
};

inline constexpr std::string_view kBlankedMovies[] = {"MvHowto.mth", "MvOmake15.mth"};

// The file's path, after checking by its status (nothing is opened) that it is there, is a
// regular file (links followed), is not empty and is within its limit: anything else is an Error
// naming the file, what is wrong and what the file is for.
std::filesystem::path require(const DataFile& file);

}  // namespace pebble
