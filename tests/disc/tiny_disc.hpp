#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "disc/disc_image.hpp"
#include "disc/tiny_image.hpp"
#include "support/temp_folder.hpp"

namespace pebble::test {

// A tiny image on disk holding standard_files(), opened as a run opens its source; the soft
// messages are kept in `messages`.
class TinyDiscTest : public ::testing::Test {
protected:
    // Table order differs from storage order: a.dat (0x4000), c.dat (0x4000, empty), e.dat
    // (0x4800), b.dat (0x5000), d.dat (0x6000, ends at 0x6010); "sub" is a directory.
    static std::vector<TinyFile> standard_files();
    // Not a multiple of 0x8000, so an unchanged image still loses its tail past the last file.
    static constexpr std::uint64_t kLength = 0x8123;

    TinyDiscTest();

    std::filesystem::path source_path() const { return folder / "source.iso"; }

    TempFolder folder;
    Bytes source_bytes;
    std::vector<std::string> messages;
    std::unique_ptr<DiscImage> disc;
};

}  // namespace pebble::test
