/*
 * Turns a run's error text into a message for the user by searching it for known phrases. A quoted
 * command is looked up among the ticked flags first, then the disc image phrases are tried, and a
 * general sentence covers the rest. Whichever branch answers, the original text is appended as
 * details.
 */
#include "model/failure_text.hpp"

#include <regex>

namespace pebble::gui {

namespace {

constexpr const char* kNotADisc = "is not a GameCube image";
constexpr const char* kSourceImage = "the source image ";

// The command a run's error quotes as "command |...|", or nothing.
std::string quoted_command(const std::string& failure) {
    static const std::regex quote(R"(command \|([^|]*)\|)");
    std::smatch match;
    return std::regex_search(failure, match, quote) ? "|" + match[1].str() + "|" : std::string();
}

std::string detail(const std::string& failure) { return "\n\nDetails: " + failure; }

}  // namespace

std::string failure_text(const std::string& failure, const std::vector<TickedFlag>& ticked) {
    if (const std::string command = quoted_command(failure); !command.empty()) {
        for (const TickedFlag& flag : ticked) {
            // The bars are part of the search, so |-a 1| is not found inside |-a 12|. The first
            // matching flag in list order is the one named.
            if (flag.commands.find(command) == std::string::npos) continue;
            return "The flag \"" + flag.name + "\" (" + flag.tab +
                   " tab) cannot be applied to this disc. "
                   "Untick it or change it, then try again." +
                   detail(failure);
        }
    }
    // Tried before the source image phrase, so a failure holding both gets this more specific
    // answer.
    if (failure.find(kNotADisc) != std::string::npos) {
        return "The file chosen as ISO Path is not a GameCube disc image. Choose your clean Melee v1.02 NTSC "
               "disc image (an .iso file) and try again." +
               detail(failure);
    }
    if (failure.find(kSourceImage) != std::string::npos) {
        return "The file chosen as ISO Path cannot be used." + detail(failure);
    }
    return "The seed could not be generated." + detail(failure);
}

}  // namespace pebble::gui
