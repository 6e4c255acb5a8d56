#pragma once

#include <string>
#include <string_view>

namespace pebble::gui {

// A path as typed or pasted, without the spaces around it and the one pair of quotes that a
// file manager's "copy as path" puts around it ("C:\Games\melee.iso" or '/home/me/melee.iso').
std::string typed_path(std::string_view text);

}  // namespace pebble::gui
