#pragma once

#include <string>
#include <vector>

#include "archive/pl_common.hpp"
#include "engine/command.hpp"

namespace pebble {

// What the numbers of a command decide before anything changes, so that a run refuses them
// before its output exists and --explain refuses the same. Each is an Error without the
// command's name (callers add it).

// A command on fighters' hitboxes, throws and attributes: a whole-number range must hold a value
// to draw; a command that reaches every hitbox (tags none or only "hitbox") or every throw must
// name one of their fields; a number stored as written into a hitbox or throw field must be whole
// and fit its bits.
void check_fighter_values(const Command& command);

// A command on a common constant: the numbers it stores as written, and the bounds of a plain
// range, must fit the constant.
void check_common_values(const Command& command, const CommonConstant& constant);

// What a command's numbers do that its text does not say, one line each, naming the command and
// what is taken (without "warning: "): numbers past those its change reads, and a '%' on a single
// number, which is read as the plain number.
std::vector<std::string> number_warnings(const Command& command);

}  // namespace pebble
