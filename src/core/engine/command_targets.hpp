#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "archive/pl_common.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter.hpp"
#include "gecko/gecko_patcher.hpp"
#include "util/message_sink.hpp"
#include "util/random.hpp"

namespace pebble {

class DiscImage;
class FreeSpace;

// What commands change, and the generator every draw comes from. Commands visit fighters in
// list order (the roster order), so that order decides which draw lands where.
struct CommandTargets {
    std::vector<Fighter>& fighters;
    PlCo& common;
    Random& random;
    MessageSink messages;
    EventRegistry& events;  // the global record lists that ratings, shuffles and randomizers walk
    // Gecko codes are written into this image's executable, into this run's free space.
    DiscImage* disc = nullptr;
    FreeSpace* free_space = nullptr;
    // When set, every Gecko code applied is added here, in command order.
    std::vector<WrittenGeckoCode>* gecko_codes = nullptr;
    // A command that changes nothing in this image ends the run instead of being warned of.
    bool strict = false;
};

}  // namespace pebble
