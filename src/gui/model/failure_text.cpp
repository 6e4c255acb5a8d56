#include "model/failure_text.hpp"

#include <regex>

namespace pebble::gui {

namespace {

constexpr const char* kNotADisc = "is not a GameCube image";
constexpr const char* kSourceImage = "the source image ";
constexpr const char* kLockFile = "lock file";
constexpr const char* kChooseIso = "Choose another ISO";

// The command a run's error quotes as "command |...|", or nothing.
std::string quoted_command(const std::string& failure) {
    static const std::regex quote(R"(command \|([^|]*)\|)");
    std::smatch match;
    return std::regex_search(failure, match, quote) ? "|" + match[1].str() + "|" : std::string();
}

std::string detail(const std::string& failure) {
    static const std::regex offset(R"((,? (at|from|of) )?(offset )?0x[0-9A-Fa-f]+)");
    return "\n\nDetails: " + std::regex_replace(failure, offset, "");
}

}  // namespace

FailureText failure_text(const std::string& failure, const std::vector<TickedFlag>& ticked) {
    if (const std::string command = quoted_command(failure); !command.empty()) {
        for (const TickedFlag& flag : ticked) {
            if (flag.commands.find(command) == std::string::npos) continue;
            return {"Untick or change a flag", "The flag \"" + flag.name + "\" (" + flag.tab +
                                                   " tab) cannot be applied to this disc. "
                                                   "Untick it or change it, then try again." +
                                                   detail(failure)};
        }
    }
    if (failure.find(kNotADisc) != std::string::npos) {
        return {kChooseIso,
                "The file chosen as ISO Path is not a GameCube disc image. Choose your clean Melee v1.02 NTSC disc "
                "image (an .iso file) and try again." +
                    detail(failure)};
    }
    if (failure.find(kSourceImage) != std::string::npos) {
        return {kChooseIso,
                "The file chosen as ISO Path cannot be used. Choose another and try again." + detail(failure)};
    }
    if (failure.find(kLockFile) != std::string::npos) {
        return {"Choose another output folder",
                "The image cannot be written in the output folder: another Pebblestorm may be writing it, or the "
                "folder does not let us write there. Wait for the other run to finish, or choose another output "
                "folder."};
    }
    return {"The seed was not made",
            "Nothing was written. Try again; if it happens again, the details below "
            "say what went wrong." +
                detail(failure)};
}

}  // namespace pebble::gui
