// The source's fingerprint is XXH3-128 of the whole file, whatever the output passed and in
// whatever order: xxh128sum, an independent reader, gives the same digest.
#include "disc/source_fingerprint.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "disc/image_layout.hpp"
#include "disc/output_file.hpp"
#include "disc/source_image.hpp"
#include "run/program.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// Bytes no two megabytes of which are alike, over more than two of the fingerprint's reads.
Bytes source_bytes() {
    Bytes bytes(9 * kMiB + 123);
    std::uint32_t state = 1;
    for (std::uint8_t& byte : bytes) {
        state = state * 1664525 + 1013904223;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

std::string xxh128sum(const test::TempFolder& folder) {
    const test::ProgramResult sum = test::run_program({"xxh128sum", "source.iso"}, folder.path());
    EXPECT_EQ(sum.exit_code, 0) << sum.err;
    return sum.out.substr(0, sum.out.find(' '));
}

TEST(SourceFingerprint, IsTheWholeFilesDigestWhateverPassedAndInWhateverOrder) {
    if (test::run_program({"sh", "-c", "command -v xxh128sum"}, ".").exit_code != 0) {
        GTEST_SKIP() << "xxh128sum (Debian's xxhash) is not installed";
    }
    const test::TempFolder folder;
    const Bytes bytes = source_bytes();
    write_whole_file(folder / "source.iso", bytes);
    const std::string expected = xxh128sum(folder);
    ASSERT_EQ(expected.size(), 32u);
    const SourceImage source(folder / "source.iso");
    const auto part = [&](std::uint64_t offset, std::uint64_t length) {
        return std::span<const std::uint8_t>(bytes.data() + offset, length);
    };
    const struct {
        const char* name;
        std::function<void(SourceFingerprint&)> pass;
    } cases[] = {
        {"nothing passed", [](SourceFingerprint&) {}},
        {"everything in order",
         [&](SourceFingerprint& f) {
             for (std::uint64_t at = 0; at < bytes.size(); at += kMiB)
                 f.passed(at, part(at, std::min<std::uint64_t>(kMiB, bytes.size() - at)));
         }},
        {"gaps, overlaps and steps back",
         [&](SourceFingerprint& f) {
             f.passed(100, part(100, 4900));
             f.passed(50, part(50, 150));
             f.reach(3 * kMiB);
             f.passed(2 * kMiB, part(2 * kMiB, 2 * kMiB));
             f.passed(7 * kMiB, part(7 * kMiB, kMiB));
             f.reach(kMiB);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFingerprint fingerprint(source);
        c.pass(fingerprint);
        EXPECT_EQ(fingerprint.finish(), expected);
    }
    // As a front end takes it ahead of a run.
    EXPECT_EQ(fingerprint_of(source), expected);

    // Through the output, by each way of copying: edits and moved ranges leave it the source's.
    for (const CopyMethod method : {CopyMethod::clone, CopyMethod::kernel, CopyMethod::plain}) {
        ImageLayout layout(source);
        layout.write(5 * kMiB, Bytes(3000, 0xAA));
        layout.copy_from_source(6 * kMiB + 7, 2 * kMiB, 2 * kMiB);
        layout.truncate(8 * kMiB);
        OutputFile output(folder / "out.iso", method);
        SourceFingerprint fingerprint(source);
        output.write(layout, source, {}, &fingerprint);
        EXPECT_EQ(fingerprint.finish(), expected);
    }
}

}  // namespace
}  // namespace pebble
