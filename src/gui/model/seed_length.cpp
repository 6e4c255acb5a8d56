/*
 * Finds the longest file name the seed leads to among the requested outputs and compares it, in
 * bytes, with what the output folder takes.
 */
#include "model/seed_length.hpp"

#include <algorithm>

#include "report/generation_log.hpp"
#include "report/spoiler_page.hpp"
#include "run/output_name.hpp"
#include "run/run_paths.hpp"

namespace pebble::gui {

std::optional<std::string> seed_length_problem(const std::string& output_folder, const std::string& seed, bool log,
                                               bool report) {
    const std::filesystem::path image = output_image_path(output_folder, seed);
    std::size_t longest_name = image.filename().string().size();
    if (log) longest_name = std::max(longest_name, log_path(image).filename().string().size());
    if (report) longest_name = std::max(longest_name, spoiler_page_path(image).filename().string().size());
    const std::size_t limit = longest_file_name(output_folder);
    if (longest_name <= limit) return std::nullopt;
    // What the name adds around the seed, which must be free of "/" so that filename() keeps it
    // whole. With a 280-byte name, a 250-byte seed and a limit of 255, this is 30 and the seed may
    // have 225.
    const std::size_t around_seed = longest_name - seed.size();
    const std::size_t longest_seed = limit > around_seed ? limit - around_seed : 0;
    return "Shorten the seed to at most " + std::to_string(longest_seed) + " bytes (it has " +
           std::to_string(seed.size()) + "). The seed is part of the file names, and this output folder takes names " +
           "of up to " + std::to_string(limit) + " bytes.";
}

}  // namespace pebble::gui
