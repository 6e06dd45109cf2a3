/*
 * Scores one pick per race and keeps the running totals in the save store, so they are read back
 * from there and not held in members. Each race starts with raceLoaded, takes picks while open,
 * and is then polled through update until decide scores it.
 */
#include "engine/watch/predictions.h"

#include "engine/watch/watch_keys.h"

namespace engine::watch {

int pickPoints(int place) {
  if (place == 1) return kWinPoints;
  if (place >= 2 && place <= kPodiumPlaces) return kPodiumPoints;
  return 0;
}

Predictions::Predictions(Runtime& runtime) : runtime_(runtime), kept_(runtime, [this](ErasedBy by) { erased(by); }) {
  for (std::string_view key : {kPointsKey, kPicksKey, kRightKey}) kept_.keepInt(key);
  kept_.keepString(kPickKey);
}

void Predictions::erased(ErasedBy by) {
  if (by == ErasedBy::TriggerEntry) return;  // what was kept goes back
  for (std::string_view key : {kPointsKey, kPicksKey, kRightKey}) kept_.setInt(key, 0);
  kept_.setString(kPickKey, "");
  outcome_ = {};
}

PredictionTotals Predictions::totals() const {
  const Store& s = runtime_.saveStore();
  return {s.GetInt(kPointsKey), s.GetInt(kPicksKey), s.GetInt(kRightKey)};
}

void Predictions::raceLoaded() {
  outcome_ = {};
  open_ = true;
  kept_.setString(kPickKey, "");
}

// Closed picks are treated like an unknown code. While picks are open, a later pick replaces the
// earlier one.
bool Predictions::pick(std::string_view code, const RaceOrder& order) {
  const int i = open_ ? order.find(code) : -1;
  if (i < 0) return false;
  outcome_.code = std::string(code);
  kept_.setString(kPickKey, code);
  return true;
}

namespace {
// A total near the integer limit stays there rather than wrapping.
std::int32_t add(std::int32_t a, int b) {
  // Summed in 64 bits, so a result above INT32_MAX can be seen and capped before it is narrowed.
  const std::int64_t sum = std::int64_t{a} + b;
  return sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
}
}  // namespace

void Predictions::decide(const RaceOrder& order) {
  if (order.finished() == 0 && !order.settled()) return;  // no place yet: most of a race
  const int i = order.find(outcome_.code);
  const int place = i < 0 ? 0 : order.racer(static_cast<std::size_t>(i)).place;
  const bool onPodium = place != 0 && place <= kPodiumPlaces;
  // A pick already in the top three scores at once, even if only the winner is in. Any other pick
  // waits until three have finished, or until the race settles with fewer.
  if (!onPodium && order.finished() < kPodiumPlaces && !order.settled()) return;
  // Stops update from coming here again, so a race is added to the totals only once.
  outcome_.decided = true;
  outcome_.place = place;
  outcome_.points = pickPoints(place);
  const PredictionTotals t = totals();
  kept_.setInt(kPointsKey, add(t.points, outcome_.points));
  kept_.setInt(kPicksKey, add(t.picks, 1));
  if (outcome_.points > 0) kept_.setInt(kRightKey, add(t.right, 1));
  outcome_.total = totals().points;
}

}  // namespace engine::watch
