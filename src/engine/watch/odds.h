#pragma once

// An odds table: how often each racer, and each start slot, won or made the podium over many
// races of one track, and where it finished on average, each with its 95% interval; and the
// chi-square test of whether every start slot is equally likely to win.

#include <cstdint>
#include <map>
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
  std::int64_t races = 0;        // in the table
  std::int64_t asked = 0;        // races the run was asked for; more than races: a partial table
  std::int64_t allFinished = 0;  // races in which every racer finished
  std::vector<OddsRow> racers;   // in the order the races list them
  std::vector<OddsRow> slots;    // start slot 1 first
  ChiSquare slotWins;            // every start slot equally likely to win
};

// Races added as they come, in any order, each index once; the table is the same for every
// order. It keeps counts, not races, so a run of millions needs no more than a few of them:
// every place is a small whole number, so sums of places and of their squares are exact.
class OddsTally {
 public:
  // Races 0 .. asked - 1; its only allocation that grows with the run is one mark per race.
  explicit OddsTally(std::uint64_t asked);
  // False (and nothing counted) for an index out of range or added before.
  bool add(std::uint64_t index, const RaceFinish& race);
  bool has(std::uint64_t index) const { return index < added_.size() && added_[index]; }
  std::uint64_t count() const { return count_; }
  std::uint64_t asked() const { return added_.size(); }
  std::uint64_t allFinished() const { return allFinished_; }  // races in which every racer finished
  OddsTable table(std::string scene, std::uint64_t seed) const;

  struct Row {
    std::int64_t races = 0, wins = 0, podiums = 0, placeSum = 0, placeSquares = 0;
  };

 private:
  struct Racer {
    std::uint64_t firstRace = 0;  // racers are listed in the order of the lowest race's list
    std::size_t firstAt = 0;
    Row row;
  };
  std::vector<bool> added_;
  std::uint64_t count_ = 0;
  std::uint64_t allFinished_ = 0;
  std::map<std::string, Racer, std::less<>> racers_;
  std::map<int, Row> slots_;
};

OddsTable makeOddsTable(std::string scene, std::uint64_t seed, const std::vector<RaceFinish>& races);
// The table as text, for the terminal.
std::string formatOddsTable(const OddsTable& table);
// The table as CSV: one line per racer and per start slot, then one of the test (its last
// three columns, which the other lines leave empty).
std::string oddsCsv(const OddsTable& table);

}  // namespace engine::watch
