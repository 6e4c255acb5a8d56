#pragma once

namespace pebble::gui {

// The maker's pages the result screen links to, each shown by its icon beside the program (the
// window refuses to open without them).
struct MakerPage {
    const char* icon;
    const char* link_name;
};

inline constexpr MakerPage kMakerPages[] = {
    {"Data/twitch.png", "Twitch"},
    {"Data/twitter.png", "Twitter"},
    {"Data/youtube.png", "YouTube"},
    {"Data/bluesky.png", "Bluesky"},
};

}  // namespace pebble::gui
