#pragma once

#include <cstdint>

#include "engine/watch/race_watch.h"
#include "engine/watch/racer_history.h"
#include "platform/registry.h"

namespace marbles {

// Registers every component type the game's scenes may use: the engine's own kinds and the
// game's, each module through its own table.
void registerGame(platform::Registry& registry);

// Sets the game's process-wide values to what a new process starts with, for runs that play
// independent races one after another in one process.
void resetProcessWideValues();

// How the race watch beside the game reads it: the finish slots, and the leader camera's
// follower with its glide, for following a racer. autoplayPicks: pick for the player, from a
// stream of the seed's own.
engine::watch::WatchOptions watchOptions(std::uint64_t seed, bool autoplayPicks);

// How the racer history reads the game: the racers and their points, and when a tournament has
// ended on the standings (the race of its last track, Track3 or the grand prix's fifth, complete).
engine::watch::HistoryOptions historyOptions();

}  // namespace marbles
