#pragma once

// Whether a generated track is fair enough to be raced, from an odds table of it: nearly every
// race has all its racers finish in time, and no start slot wins significantly more often than
// the others. A rejected candidate gives way to the next of the same seed, so a seed always
// names the same accepted track.

#include <cstdint>
#include <string>

#include "engine/watch/odds.h"
#include "engine/watch/view_check.h"

namespace engine::content {

struct AcceptanceRule {
  std::int64_t leastRaces = 200;
  double finishSeconds = 120;   // every racer over the finish within this much race time ...
  double finishedShare = 0.99;  // ... in at least this share of the races
  double leastP = 0.01;         // the start slots' chi-square p-value: not below this
  int viewRaces = 10;           // races watched from the leader camera, of seeds 0, 1, ...
  double leastSeen = 0.95;      // the leader on screen in at least this share of their frames
};

struct Verdict {
  bool accepted = false;
  double finishedShare = 0;  // of the table's races
  double p = 0;
  std::string report;  // one line: what was measured, and why it was rejected
};

Verdict judge(const watch::OddsTable& table, const AcceptanceRule& rule = {});

// The leader camera's verdict, from the view over `races` watched races: the leader on screen
// in enough of their frames, and the view never inside a piece. Its report is a line of its own.
Verdict judgeWatching(const watch::ViewTally& view, int races, const AcceptanceRule& rule = {});

// The rule as text, with the generator's version: a candidate remembered as accepted is
// remembered under it, so a change to either has every seed judged again.
std::string ruleKey(const AcceptanceRule& rule = {});

// The candidate seeds of a track seed, tried in turn: 0, 1, ...
std::uint64_t candidateSeed(std::uint64_t trackSeed, std::uint64_t attempt);

// The scene name of a seed's track.
std::string seedTrackName(std::uint64_t trackSeed);

}  // namespace engine::content
