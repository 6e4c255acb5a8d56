#pragma once

#include <filesystem>
#include <string_view>

#include "engine/explain.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// How the command string reads, with what each command selects in the image `source`: the image
// is opened and checked as a run opens it and its fighters are loaded; nothing is written.
// `typed_from` is the folder the user's paths are relative to, as in GenerationRequest.
Explanation explain_commands_in_image(const std::filesystem::path& source, std::string_view commands,
                                      const GameKit& kit, const MessageSink& messages,
                                      const std::filesystem::path& typed_from = {});

}  // namespace pebble
