#pragma once

#include "platform/registry.h"

namespace marbles {

// Registers every component type the game's scenes may use: the engine's own kinds and the
// game's, each module through its own table.
void registerGame(platform::Registry& registry);

// Sets the game's process-wide values to what a new process starts with, for runs that play
// independent races one after another in one process.
void resetProcessWideValues();

}  // namespace marbles
