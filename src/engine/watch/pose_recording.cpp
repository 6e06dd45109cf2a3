/*
 * Keeps the latest poses in a flat ring where step s fills row s % capacity_, so each new step
 * beyond the capacity overwrites the oldest. reset must set the racer count first, as record
 * ignores poses until then.
 */
#include "engine/watch/pose_recording.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/pose_math.h"

namespace engine::watch {

void PoseRecording::reset(std::size_t racers) {
  racers_ = racers;
  steps_ = 0;
  // at() blends two neighbouring steps, and a capacity of 0 would make the modulo divide by zero.
  capacity_ = std::max<std::size_t>(capacity_, 2);
  poses_.assign(capacity_ * racers_, physics::Pose{});
}

void PoseRecording::record(std::span<const physics::Pose> poses) {
  if (racers_ == 0) return;
  physics::Pose* row = poses_.data() + std::size_t(steps_ % capacity_) * racers_;
  // Extra poses are ignored; missing ones leave the row's previous contents in place.
  std::copy_n(poses.begin(), std::min(poses.size(), racers_), row);
  ++steps_;
}

const physics::Pose& PoseRecording::pose(std::uint64_t step, std::size_t racer) const {
  return poses_[std::size_t(step % capacity_) * racers_ + racer];
}

physics::Pose PoseRecording::at(double step, std::size_t racer) const {
  if (steps_ == 0 || racer >= racers_) return {};
  // Steps outside the ring stick to its ends: with 10 recorded, 12.7 becomes 9, which has no
  // successor and is returned unblended.
  const double low = std::clamp(step, double(oldest()), double(steps_ - 1));
  const auto k = std::uint64_t(std::floor(low));
  if (k + 1 >= steps_) return pose(k, racer);
  return posemath::between(pose(k, racer), pose(k + 1, racer), float(low - double(k)));
}

}  // namespace engine::watch
