#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "run/run_paths.hpp"
#include "support/temp_folder.hpp"
#include "util/error.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// The window saves its options through a partial folder in Data/ while a run it started walks
// Data/ for the files it reads: a folder that goes between being listed and being opened held
// nothing the output could destroy, and must not stop the run.
TEST(FolderReads, AFolderRemovedDuringTheWalkIsPassedOver) {
    const TempFolder folder;
    const fs::path data = folder / "Data";
    fs::create_directories(data);
    std::ofstream(data / "options.json") << "{}";
    std::atomic<bool> done{false};
    std::thread churn([&] {
        const fs::path scratch = data / "options.json.AbCdEf.partial";
        while (!done) {
            fs::create_directory(scratch);
            std::ofstream(scratch / "options.json") << "{}";
            fs::remove_all(scratch);
        }
    });
    std::string failure;
    for (int walk = 0; walk < 4000 && failure.empty(); ++walk) {
        std::vector<ReadPath> reads;
        try {
            add_folder_reads(reads, data, "the data file", folder / "out.iso");
        } catch (const Error& error) {
            failure = error.what();
        }
        const bool options_read = std::any_of(reads.begin(), reads.end(),
                                              [&](const ReadPath& read) { return read.path == data / "options.json"; });
        if (failure.empty() && !options_read) failure = "Data/options.json was not among the files read";
    }
    done = true;
    churn.join();
    EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace pebble::test
