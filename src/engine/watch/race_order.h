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
  // Progress is kept with what the order sorts on and brought into the record when it is read.
  const RacerState& racer(std::size_t i) const {
    racers_[i].progress = ranks_[i].progress;
    return racers_[i];
  }
  bool placed(std::size_t i) const { return ranks_[i].place != 0; }
  int find(std::string_view code) const;  // index, or -1 for no racer of that name

  void setProgress(std::size_t i, float progress);
  void setGone(std::size_t i);
  // Racer i crossed the finish at race time t: it takes the next place. False when it had one.
  bool finish(std::size_t i, double t);
  int finished() const { return finished_; }
  // Every racer has finished or is gone: nothing can change the order any more.
  bool settled() const;

  // Racer indices in race order; recomputed only after a change. The unchanged case is in
  // place: every watcher asks every frame.
  const std::vector<std::size_t>& order() const {
    if (!dirty_ && order_.size() == racers_.size()) return order_;
    return sort();
  }
  // Grows with every change of the order or of a racer's place: a reader that showed the
  // order at one revision need not look again until it moves. Progress that leaves the order
  // as it was is no change.
  std::uint64_t revision() const {
    if (dirty_) sort();
    return revision_;
  }
  // Changes with every reset, to a number no other order has had: while it reads the same,
  // each index has the racer it had.
  std::uint64_t lineup() const { return lineup_; }

 private:
  bool ahead(std::size_t a, std::size_t b) const;  // a comes before b
  const std::vector<std::size_t>& sort() const;

  mutable std::vector<RacerState> racers_;
  // What the order sorts on and what every frame's progress reads and writes, each racer's as in
  // racers_, kept together: they run after the physics step, which leaves the racers' records
  // out of the cache.
  struct Rank {
    int place = 0;
    float progress = 0;
    bool gone = false;
  };
  std::vector<Rank> ranks_;
  int finished_ = 0;
  std::uint64_t lineup_ = 0;
  mutable std::vector<std::size_t> order_;
  mutable bool dirty_ = true;
  mutable std::uint64_t revision_ = 0;
};

}  // namespace engine::watch
