#pragma once

// The racers' poses after every physics step of the last few seconds, in a ring of a fixed
// size made once: what a replay draws again. Steps count from the scene's load: step 0 is the
// racers as they were loaded, step k their poses after the k-th physics step since.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::watch {

class PoseRecording {
 public:
  explicit PoseRecording(std::size_t capacity) : capacity_(capacity) {}  // steps held, at least 2

  // A new race of `racers` racers, with nothing recorded.
  void reset(std::size_t racers);
  // The poses of the next step, one per racer.
  void record(std::span<const physics::Pose> poses);

  std::size_t racers() const { return racers_; }
  std::uint64_t steps() const { return steps_; }  // recorded so far; the last is steps() - 1
  std::uint64_t oldest() const { return steps_ > capacity_ ? steps_ - capacity_ : 0; }
  bool holds(std::uint64_t step) const { return step < steps_ && step >= oldest(); }
  const physics::Pose& pose(std::uint64_t step, std::size_t racer) const;  // a step it holds
  // Between two steps it holds: step 4.25 is a quarter of the way from step 4 to step 5, as the
  // picture shows a racer between its last two steps.
  physics::Pose at(double step, std::size_t racer) const;

 private:
  std::size_t capacity_;
  std::size_t racers_ = 0;
  std::uint64_t steps_ = 0;
  std::vector<physics::Pose> poses_;  // capacity_ rows of racers_
};

}  // namespace engine::watch
