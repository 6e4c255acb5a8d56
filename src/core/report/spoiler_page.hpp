#pragma once

#include <filesystem>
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

// Writes the page beside `image`; it takes its place on `commit`, like the log.
PartialFile make_spoiler_page(const std::filesystem::path& image, const RunSnapshot& run,
                              std::shared_ptr<PartialFolder> folder, const StopCheck& stop = {});

}  // namespace pebble
