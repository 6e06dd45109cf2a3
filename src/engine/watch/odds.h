#pragma once

// An odds table: how often each racer, and each start slot, won or made the podium over many
// races of one track, and where it finished on average, each with its 95% interval; and the
// chi-square test of whether every start slot is equally likely to win.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/watch/stats.h"

namespace engine::watch {

// How one racer ended one race.
struct RacerFinish {
  std::string code;
  int startSlot = 0;      // 1 .. racers
  int place = 0;          // its place in the race's final order, 1 .. racers
  bool finished = false;  // crossed the finish (otherwise placed by how far it got)
  bool operator==(const RacerFinish&) const = default;
};
using RaceFinish = std::vector<RacerFinish>;  // every racer of one race

// The worker's line for one race, and its reading: "race INDEX CODE:SLOT:PLACE:F|- ...".
std::string raceLine(std::uint64_t index, const RaceFinish& race);
std::optional<std::pair<std::uint64_t, RaceFinish>> parseRaceLine(std::string_view line);

struct OddsRow {
  std::string label;  // a racer code, or a start slot's number
  std::int64_t races = 0, wins = 0, podiums = 0;
  Interval win, podium;  // 0..1
  MeanInterval place;
};

struct OddsTable {
  std::string scene;
  std::uint64_t seed = 0;
  std::int64_t races = 0;
  std::vector<OddsRow> racers;  // in the order the races list them
  std::vector<OddsRow> slots;   // start slot 1 first
  ChiSquare slotWins;           // every start slot equally likely to win
};

OddsTable makeOddsTable(std::string scene, std::uint64_t seed, const std::vector<RaceFinish>& races);
// The table as text, for the terminal.
std::string formatOddsTable(const OddsTable& table);
// The table as CSV: one line per racer and per start slot, then one of the test (its last
// three columns, which the other lines leave empty).
std::string oddsCsv(const OddsTable& table);

}  // namespace engine::watch
