#pragma once

#include <functional>

namespace pebble {

// Called between the steps of long work (a fighter of a report, a command, a wait); it throws
// to stop the work when the run was asked to stop. An empty one never stops anything.
using StopCheck = std::function<void()>;

}  // namespace pebble
