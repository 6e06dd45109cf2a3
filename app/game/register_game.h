#pragma once

#include "platform/registry.h"

namespace marbles {

// Registers every component type the game's scenes may use: the engine's own kinds and the
// game's, each module through its own table.
void registerGame(platform::Registry& registry);

}  // namespace marbles
