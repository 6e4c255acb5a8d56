#pragma once

#include <memory>
#include <vector>

#include "archive/pl_common.hpp"
#include "disc/disc_image.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter.hpp"
#include "util/random.hpp"

namespace pebble {

// What a run's steps read and change: the one random generator, the opened image, the registries
// of all hitboxes, sounds and auras, the fighters and the common constants. Declared in the order
// they are made; the fighters' records live in the registries and the archives in the disc's
// buffers, so they go first.
struct RunModel {
    Random random;
    std::unique_ptr<DiscImage> disc;
    EventRegistry events;
    std::vector<Fighter> fighters;
    std::unique_ptr<PlCo> common;
};

}  // namespace pebble
