/*
 * Turns a name into its copy method by an exact, case-sensitive match; an empty or unknown name
 * gives nullopt rather than an error.
 */
#include "disc/copy_method.hpp"

#include <array>
#include <utility>

namespace pebble {

std::optional<CopyMethod> copy_method_named(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, CopyMethod>, 3> kNames{{
        {"clone", CopyMethod::clone},
        {"kernel", CopyMethod::kernel},
        {"plain", CopyMethod::plain},
    }};
    for (const auto& [known, method] : kNames) {
        if (known == name) return method;
    }
    return std::nullopt;
}

}  // namespace pebble
