#pragma once

#include <optional>
#include <string_view>

namespace pebble {

// How unchanged ranges reach the output image: the first way tried, each falling back to the
// next where the file system refuses it. `clone` shares the source's blocks (reflink) where a
// range keeps its place within a block; `kernel` copies inside the kernel; `plain` reads and
// writes through a buffer, which every file system takes.
enum class CopyMethod { clone, kernel, plain };

// "clone", "kernel" or "plain"; nothing for any other name.
std::optional<CopyMethod> copy_method_named(std::string_view name);

}  // namespace pebble
