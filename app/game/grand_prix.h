#pragma once

// The grand prix: five races to the same standings board as the tournament, the game's three
// tracks and two tracks generated from seeds that the fairness test accepts. Its scenes are
// copies of those tracks, each named for its place in the series and leading to the next, so
// that the game's three-track tournament stays as it is and a grand prix killed in the middle
// resumes on its own track.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"

namespace marbles {

// The game's track scene that generated tracks are built on.
inline constexpr const char* kTrackModel = "Track1";

struct GrandPrixRace {
  const char* scene;        // a track of the catalogue, or nullptr: a generated one
  std::uint64_t trackSeed;  // a generated track's seed (as --track-seed takes it) ...
  std::uint64_t attempt;    // ... and which of its candidates the fairness test accepts
};

inline constexpr std::array<GrandPrixRace, 5> kGrandPrix = {{
    {"Track1", 0, 0},
    {"Track2", 0, 0},
    {"Track3", 0, 0},
    {nullptr, 1, 0},
    {nullptr, 2, 1},
}};

// The scene of race k (from 0): "GrandPrix1", ...
std::string grandPrixScene(std::size_t k);

// The grand prix's scenes, each a name and what makes its JSON from the catalogue's tracks in
// scenesDir (a few milliseconds each, so a scene is made only when it is first read); the last
// leads to the standings. None when the catalogue lacks one of those tracks. A maker throws
// std::runtime_error naming the file when a track cannot be read or lacks what a track holds.
std::vector<std::pair<std::string, std::function<std::string()>>> grandPrixScenes(const std::string& scenesDir);

// Adds those scenes to the runtime's catalogue: every runtime that plays the game's menu needs them.
void addGrandPrix(engine::Runtime& rt, const std::string& scenesDir);

}  // namespace marbles
