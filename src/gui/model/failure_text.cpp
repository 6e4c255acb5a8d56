/*
 * Turns a refusal into a headline and advice for the user. failure_text first asks flag_of whether
 * a ticked flag's commands hold the refused command, and falls back on the refusal's kind when
 * none does.
 */
#include "model/failure_text.hpp"

namespace pebble::gui {

namespace {

constexpr const char* kChooseIso = "Choose another ISO";

std::string detail(const Refusal& failure) { return "\n\nDetails: " + failure.message; }

}  // namespace

std::optional<TickedFlag> flag_of(const Refusal& refusal, const std::vector<TickedFlag>& ticked) {
    if (refusal.subject.kind != SubjectKind::command) return std::nullopt;
    // The name is looked for as plain text anywhere in a flag's commands, and the first match in
    // ticked order wins.
    for (const TickedFlag& flag : ticked) {
        if (flag.commands.find(refusal.subject.name) != std::string::npos) return flag;
    }
    return std::nullopt;
}

FailureText failure_text(const Refusal& failure, const std::vector<TickedFlag>& ticked) {
    // Tested ahead of the kind, so a command refusal that matches a flag gets this advice whatever
    // its kind is.
    if (const std::optional<TickedFlag> flag = flag_of(failure, ticked)) {
        return {"Untick or change a flag", "The flag \"" + flag->name + "\" (" + flag->tab +
                                               " tab) cannot be applied to this disc. "
                                               "Untick it or change it, then try again." +
                                               detail(failure)};
    }
    switch (failure.kind) {
        case RefusalKind::not_a_disc:
            return {kChooseIso,
                    "The file chosen as ISO Path is not a GameCube disc image. Choose your clean Melee v1.02 NTSC "
                    "disc image (an .iso file) and try again." +
                        detail(failure)};
        case RefusalKind::source_image:
            return {kChooseIso,
                    "The file chosen as ISO Path cannot be used. Choose another and try again." + detail(failure)};
        // The one answer here that leaves out the technical detail.
        case RefusalKind::output_busy:
            return {"Choose another output folder",
                    "The image cannot be written in the output folder: another Pebblestorm may be writing it, or "
                    "the folder does not let us write there. Wait for the other run to finish, or choose another "
                    "output folder."};
        // Takes each kind without a case above, RefusalKind::failure among them, including command
        // refusals that matched no ticked flag.
        default:
            return {"The seed was not made",
                    "Nothing was written. Try again; if it happens again, the details below "
                    "say what went wrong." +
                        detail(failure)};
    }
}

}  // namespace pebble::gui
