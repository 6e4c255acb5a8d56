/*
 * Lists the files of a run by asking the file system for the size of each expected path.
 */
#include "model/written_files.hpp"

#include "report/generation_log.hpp"
#include "report/spoiler_page.hpp"

namespace pebble::gui {

std::vector<WrittenFile> written_files(const std::filesystem::path& image, bool log, bool report) {
    std::vector<WrittenFile> files;
    const auto add = [&](const char* what, const std::filesystem::path& path) {
        std::error_code missing;
        // The error_code overload reports failure without throwing, so any path whose size cannot
        // be read is skipped, not just an absent one.
        const std::uintmax_t size = std::filesystem::file_size(path, missing);
        if (!missing) files.push_back({what, path, size});
    };
    add("Image", image);
    if (log) add("Log", log_path(image));
    if (report) add("Spoiler page", spoiler_page_path(image));
    return files;
}

}  // namespace pebble::gui
