#pragma once

#include <optional>

#include "engine/command.hpp"
#include "util/message_sink.hpp"
#include "util/number.hpp"
#include "util/random.hpp"

namespace pebble {

// The new value a command gives an object that holds `value`, or nothing when the object keeps
// it: the conditions, the chance draw, then the value as written or drawn from the range. Only
// an attribute takes a range of fractions; excluded integers are redrawn, up to a limit past
// which the last draw stands and `messages` gets a warning.
std::optional<Number> changed_value(Number value, const Command& command, bool attribute, Random& random,
                                    const MessageSink& messages);

// `value` scaled by a factor drawn between low% and high%. 0 stays 0 without a draw; a positive
// result below 0.0001 becomes 0.0001; a whole value comes back whole, rounded half to even.
Number percent_range(Number value, Number low, Number high, Random& random);

// A draw for a common constant or an animation speed: a real between the bounds, or, for whole
// bounds where `integers` allows, an integer from one to the other.
Number drawn_between(Number low, Number high, bool integers, Random& random);

// A value read from the game as a Number: whole when the object stores integers.
Number current_value(double value, bool integer);

}  // namespace pebble
