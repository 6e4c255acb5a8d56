/*
 * Checks a seed byte by byte for use in a file name, the first bad byte deciding the message, and
 * builds the image path from it.
 */
#include "model/output_name.hpp"

namespace pebble::gui {

namespace {

constexpr std::string_view kRefusedInFileNames = "<>:\"/\\|?*";

}  // namespace

std::optional<std::string> seed_file_name_problem(std::string_view seed) {
    for (const char c : seed) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would otherwise pass for
        // a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "The seed cannot hold control characters such as tabs or line breaks.";
        if (kRefusedInFileNames.find(c) != std::string_view::npos) {
            return std::string("The seed cannot hold the character ") + c +
                   " because the seed is part of the file name. The characters < > : \" / \\ | ? * are not allowed.";
        }
    }
    return std::nullopt;
}

std::string output_image_path(const std::string& output_folder, const std::string& seed) {
    return output_folder + "/" + seed + std::string(kOutputSuffix);
}

}  // namespace pebble::gui
