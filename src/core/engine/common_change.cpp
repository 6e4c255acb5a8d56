/*
 * Sets one common constant to the number a command gives, or to a value drawn between its first
 * two numbers. A percentage range is taken of the value the constant holds now, so an earlier
 * command on it shifts the result.
 */
#include "engine/common_change.hpp"

#include <optional>
#include <string>
#include <vector>

#include "engine/key_phrases.hpp"
#include "engine/value_draws.hpp"
#include "util/error.hpp"

namespace pebble {

void common_change(const Command& command, PlCo& common, Random& random) {
    const std::string name = common_constant_name(command);
    const std::optional<CommonConstant> constant = find_common_constant(name);
    if (!constant) throw Error("there is no common constant named \"" + name + "\"");
    const std::vector<Number>& parameters = command.parameters;
    // Without numbers nothing is drawn, so later commands get the same draws.
    if (parameters.empty()) return;
    Number value = parameters[0];
    if (parameters.size() >= 2) {
        value = command.percents ? percent_range(current_value(common.value(*constant), constant->integer),
                                                 parameters[0], parameters[1], random)
                                 : drawn_between(parameters[0], parameters[1], true, random);
    }
    common.set_value(*constant, value.as_double());
}

}  // namespace pebble
