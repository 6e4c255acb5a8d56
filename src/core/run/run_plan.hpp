#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/command_vetting.hpp"
#include "engine/kit_abilities.hpp"
#include "flagset/game_share.hpp"
#include "run/generation_request.hpp"
#include "util/error.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// Everything a run decides before it writes anything, checked once: the command line, the window
// and the run itself start from it.
struct RunPlan {
    GenerationRequest request;
    std::filesystem::path output;  // where the image goes: the request's, or output.iso in build-code mode
    std::filesystem::path patch;   // the patch a build-code run writes; empty in any other run
    GameKit kit;                   // as its description says; the installed executable may lack more
    AcceptedCommands commands;     // the commands, parsed and vetted
    GameShare share;               // what a player passes on to repeat the game
};

// The preflight: the delta tool, every path the run writes against every path it reads, the kit
// files, the commands (items, parse, words and numbers, then what `kit` can run, then the Gecko
// codes' layout), what to share and the music folder. The first thing that stops the run is thrown as a typed Error
// (its refusal() names kind and subject); `messages` gets the warnings (which end the plan as errors in strict mode).
RunPlan plan_run(const GenerationRequest& request, const GameKit& kit, const MessageSink& messages);

// What the plan says of a command string alone, for a front end that checks before a run.
struct CommandsVerdict {
    std::optional<Refusal> refusal;      // the first the run gives, its check's or the kit's
    std::optional<Refusal> kit_refusal;  // the first command `kit` cannot run
    std::size_t commands = 0;            // how many commands the string holds
};
// An item that is no built-in expansion or a command that cannot be parsed is an Error, as in a run.
CommandsVerdict vet_command_string(std::string_view commands, const GameKit& kit);

}  // namespace pebble
