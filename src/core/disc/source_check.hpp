#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "disc/disc_image.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// The one release every patch of this program is made for: its game id and revision byte.
inline constexpr std::string_view kGameId = "GALE01";
inline constexpr std::uint8_t kRevision = 2;

// Opens the source image of a run after making sure it is what every patch of the run is made
// for: a plain, clean image of the game's North American release, version 1.02. Anything else
// (a compressed or trimmed image, another game, region or revision, an image this program
// already wrote) is refused with a message that says what the image is and what to do, before
// anything is written. A command the message suggests names a relative source inside
// `typed_from`, the folder the user's paths are relative to as they typed it (empty: the
// working folder), so that it can be pasted where the user typed theirs.
std::unique_ptr<DiscImage> open_clean_source(const std::filesystem::path& source, MessageSink messages,
                                             const std::filesystem::path& typed_from = {});

}  // namespace pebble
