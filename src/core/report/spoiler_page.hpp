#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "report/run_snapshot.hpp"
#include "util/partial_file.hpp"
#include "util/stop_check.hpp"
#include "util/text_output.hpp"

namespace pebble {

// The page beside an image: the log's name with ".html" in place of ".json".
std::filesystem::path spoiler_page_path(const std::filesystem::path& image);

// One self-contained HTML page (inline style and script, nothing fetched) that answers "what did
// this seed change?": the run's seed, seed hash, version, command string and flagset, the global
// rules, the Gecko codes written, the music per track, the recoloured textures (folded), and every
// fighter's values beside the source's, by default only those that changed.
// Written into `out` as it is made; `stop` is called between its parts.
void write_spoiler_page(TextOutput& out, const RunSnapshot& run, const StopCheck& stop = {});
// The page as one text.
std::string spoiler_page(const RunSnapshot& run, const StopCheck& stop = {});

// The page beside `image`, written in `folder` (the image's own partial folder) around its run
// header, whose seed hash is known only once the image is written: everything else is written
// first, so that the run need not keep the fighters' values while the image is written. It takes
// its place on `commit`, like the log.
class SpoilerPageFile {
public:
    // Writes all but the run header; `stop` is called between its parts.
    SpoilerPageFile(const std::filesystem::path& image, const RunSnapshot& run, std::shared_ptr<PartialFolder> folder,
                    const StopCheck& stop = {});
    // Writes the run header with `seed_hash` and closes the page.
    PartialFile finish(const std::string& seed_hash);

private:
    PartialFile page_;
    // The parts behind the run header, until they are put behind it: the page up to the fighters'
    // data, and the data with the page's end, made first.
    std::optional<PartialFile> rest_;
    std::optional<PartialFile> end_;
    RunHeading heading_;
};

}  // namespace pebble
