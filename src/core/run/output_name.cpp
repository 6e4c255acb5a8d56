/*
 * Settles where the image goes: only when the output is an existing folder is the seed checked and
 * made into a file name inside it.
 */
#include "run/output_name.hpp"

#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

constexpr std::string_view kRefusedInFileNames = "<>:\"/\\|?*";

}  // namespace

std::optional<std::string> seed_file_name_problem(std::string_view seed) {
    for (const char c : seed) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "it holds control characters such as tabs or line breaks";
        if (kRefusedInFileNames.find(c) != std::string_view::npos) {
            return std::string("it holds the character ") + c +
                   ", and the characters < > : \" / \\ | ? * are not allowed in file names";
        }
    }
    return std::nullopt;
}

std::filesystem::path output_image_path(const std::filesystem::path& folder, const std::string& seed) {
    return folder / (seed + std::string(kOutputSuffix));
}

std::filesystem::path output_for_seed(const std::filesystem::path& output, const std::string& seed) {
    std::error_code unknown;
    // A path whose status cannot be read counts as no folder and is returned unchanged, with the
    // seed unchecked.
    if (!std::filesystem::is_directory(output, unknown)) return output;
    if (const auto problem = seed_file_name_problem(seed)) {
        throw Error("the seed \"" + printable(seed) + "\" cannot name the image in the folder " + output.string() +
                    ": " + *problem + "; name the image itself as OUTPUT");
    }
    return output_image_path(output, seed);
}

}  // namespace pebble
