#pragma once

// Pick your winner: before a race the player may pick one of its racers; once the podium is
// decided a right pick scores prediction points, a win more than a podium place. The points
// belong to the tournament, like the game's own: an erase by a track's trigger (the per-race
// reset) carries them, any other erase of the whole store (a tournament's start) clears them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/kept_keys.h"
#include "engine/watch/race_order.h"

namespace engine::watch {

inline constexpr int kWinPoints = 3;
inline constexpr int kPodiumPoints = 1;  // places 2 and 3
inline constexpr int kPodiumPlaces = 3;

// Points for a pick that finished at place (1-based; 0: did not finish).
int pickPoints(int place);

// The pick of one race and what it brought.
struct PickOutcome {
  std::string code;        // "" when nothing was picked
  bool decided = false;    // the podium is known (or the race settled without one)
  int place = 0;           // the pick's finishing place once decided; 0: not among the finishers yet
  int points = 0;          // points it scored
  std::int32_t total = 0;  // prediction points after it
  friend bool operator==(const PickOutcome&, const PickOutcome&) = default;
};

struct PredictionTotals {
  std::int32_t points = 0;
  std::int32_t picks = 0;
  std::int32_t right = 0;
  friend bool operator==(PredictionTotals, PredictionTotals) = default;
};

class Predictions {
 public:
  explicit Predictions(Runtime& runtime);

  // A new race of these racers: no pick yet.
  void raceLoaded();
  // Picks code for the race; false (nothing changes) when it is no racer of it or picks are closed.
  bool pick(std::string_view code, const RaceOrder& order);
  void close() { open_ = false; }
  bool open() const { return open_; }
  // Scores the pick once the order has its podium (or can change no more). Call after updates.
  void update(const RaceOrder& order) {
    if (!outcome_.code.empty() && !outcome_.decided) decide(order);  // most frames: nothing to score
  }

  const PickOutcome& outcome() const { return outcome_; }
  PredictionTotals totals() const;

 private:
  void decide(const RaceOrder& order);
  void erased(ErasedBy by);

  Runtime& runtime_;
  KeptKeys kept_;
  PickOutcome outcome_;
  bool open_ = false;
};

}  // namespace engine::watch
