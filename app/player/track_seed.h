#pragma once

// `--track-seed N`: the track generated from seed N. Its candidates are drawn in turn and each
// is raced on the odds workers until one is fair enough; that one is the seed's track.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/watch/odds.h"
#include "engine/watch/view_check.h"
#include "game/grand_prix.h"
#include "odds_run.h"
#include "options.h"

namespace player {

using marbles::kTrackModel;

struct SeedTrack {
  std::string name;                  // its scene name
  std::string json;                  // its scene
  std::uint64_t candidate = 0;       // the candidate seed accepted
  std::vector<std::string> reports;  // one line per candidate raced
  engine::watch::OddsTable table;    // the accepted candidate's, or the last one's
  std::string error;                 // empty: accepted
};

// Candidate c's scene, named name, from the model in scenesDir. Throws std::runtime_error
// naming the file when the model cannot be read or lacks what a track holds.
std::string candidateScene(const std::string& scenesDir, std::uint64_t candidate, const std::string& name);

// Watches `races` races of the scene (seeds seed, seed + 1, ...) from the leader camera,
// headless at the window size, judging every race frame's picture.
engine::watch::ViewTally watchCandidate(const std::string& scenesDir, const std::string& name, const std::string& json,
                                        std::uint64_t seed, int races);

// Races candidates of o.trackSeed (max(o.odds, 200) races each, on `jobs` workers) until one
// is accepted, printing each report as it comes through the log. A candidate fair on the
// workers is then watched from the leader camera (the rule's viewRaces races, here).
SeedTrack acceptTrack(const Options& o, unsigned jobs, const OddsWatch& watch);

}  // namespace player
