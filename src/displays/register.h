#pragma once

#include "platform/registry.h"

namespace marbles {

// Registers this module's component types for scene files.
void registerDisplays(platform::Registry& registry);

}  // namespace marbles

namespace marbles {

// The standings board's component types (called by registerDisplays).
void registerStandings(platform::Registry& registry);

}  // namespace marbles
