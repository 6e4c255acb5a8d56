#pragma once

#include <filesystem>
#include <string_view>

namespace pebble {

// A file beside the program that a run reads, with what it is for (named when it is missing).
struct DataFile {
    std::string_view path;
    std::string_view purpose;
};

inline constexpr DataFile kPatchedDol{"Data/patched.dol", "the patched game executable"};
inline constexpr DataFile kReferenceBanner{"Data/opening_ref.bnr", "the reference banner the seed is written into"};
inline constexpr DataFile kBlankMovie{"Data/blank.mth", "the blank movie that replaces the intro movies"};
inline constexpr DataFile kColorCatalogue{"Data/colors.json", "the colour targets of the recoloured files"};
inline constexpr std::string_view kWrittenBanner = "Data/opening.bnr";

// An image file replaced whole by a file beside the program, in the order they are installed.
struct Replacement {
    std::string_view image_file;
    DataFile with;
};

inline constexpr Replacement kReplacements[] = {
    {"GmTtAll.usd", {"Textures/Title Screen/GmTtAll-pebble.usd", "the replacement title screen"}},
    {"MnSlChr.usd", {"Textures/CSS/MnSlChr-rando.usd", "the replacement character-select screen"}},
    {"GrPs.usd", {"Data/GrPs-patched.usd", "the replacement stage"}},
};

inline constexpr std::string_view kBlankedMovies[] = {"MvHowto.mth", "MvOmake15.mth"};

// The file's path, after checking it is there: a missing one is an Error naming it and its use.
std::filesystem::path require(const DataFile& file);

}  // namespace pebble
