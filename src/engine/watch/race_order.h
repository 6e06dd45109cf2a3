#pragma once

// The live order of a race: racers that finished come first, in the order they finished; the
// others follow by how far along the track they are, the one further ahead first; equal
// progress keeps the racers' own order. A racer that left the race unplaced comes after every
// racer still on the track (the gone among themselves by the progress they had): the leader is
// always one that can still finish.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::watch {

struct RacerState {
  std::string code;       // the racer's object name
  int startSlot = 0;      // 1 .. n across the start, from the -x side of the start line
  float progress = 0;     // distance along the track, world units; once placed, as last measured
  bool gone = false;      // left the scene (destroyed) before or after finishing
  int place = 0;          // finishing place from 1; 0 while running
  double finishTime = 0;  // race seconds at the finish, when placed
};

class RaceOrder {
 public:
  void reset(std::vector<RacerState> racers);

  std::size_t size() const { return racers_.size(); }
  const RacerState& racer(std::size_t i) const { return racers_[i]; }
  bool placed(std::size_t i) const { return racers_[i].place != 0; }
  int find(std::string_view code) const;  // index, or -1 for no racer of that name

  // A racer that stays between the racers beside it in the order leaves the order as it is.
  void setProgress(std::size_t i, float progress);
  void setGone(std::size_t i);
  // Racer i crossed the finish at race time t: it takes the next place. False when it had one.
  bool finish(std::size_t i, double t);
  int finished() const { return finished_; }
  // Every racer has finished or is gone: nothing can change the order any more.
  bool settled() const;

  // Racer indices in race order; sorted again only after a rank can have changed.
  const std::vector<std::size_t>& order() const;
  // Grows with every change of the order or of a racer's place: a reader that showed the
  // order at one revision need not look again until it moves.
  std::uint64_t revision() const;

 private:
  bool ahead(std::size_t a, std::size_t b) const;      // a comes before b
  bool outOfPlace(std::size_t i, bool forward) const;  // past the racer before it, or behind the next
  void sort() const;

  std::vector<RacerState> racers_;
  int finished_ = 0;
  mutable std::vector<std::size_t> order_;  // racer indices in race order
  mutable std::vector<std::size_t> at_;     // each racer's position in order_
  mutable bool dirty_ = true;
  mutable std::uint64_t revision_ = 0;
};

}  // namespace engine::watch
