#pragma once

// The track as one line: the centrelines of its pieces chained end to start, with the distance
// along it at every point. A position's progress is the distance along the line to the point of
// the line nearest to it.

#include <cstddef>
#include <vector>

#include "engine/physics/physics_world.h"
#include "platform/math.h"

namespace engine::watch {

class TrackPath {
 public:
  TrackPath() = default;
  // Chains lines in the order given: each next line continues from the end reached so far,
  // taken backwards when its end lies nearer; a gap between two lines counts as a straight run.
  explicit TrackPath(const std::vector<physics::TrackLine>& lines);

  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  // Distance along the track, in world units, of the point of the track nearest to p.
  float progress(platform::Vec3 p) const;
  // The same for a racer that was near segment `hint` last time: the segments around it are
  // looked at first, the whole track only when p is not close to them. Updates hint.
  float progress(platform::Vec3 p, std::size_t& hint) const;
  // Unit vector across the track at its start, pointing to the right-hand side of a line that
  // heads along +z with +y up (the +x of a piece that starts unturned).
  platform::Vec3 startAcross() const;
  platform::Vec3 start() const { return points_.empty() ? platform::Vec3{} : points_.front(); }
  // The point of the line at distance `along` from its start, held to the line's ends.
  platform::Vec3 at(float along) const;

  const std::vector<platform::Vec3>& points() const { return points_; }

 private:
  struct Nearest {
    float distance2;
    float along;
    std::size_t segment;
  };
  Nearest nearest(platform::Vec3 p, std::size_t first, std::size_t last) const;  // over segments [first, last)
  // What nearest() over the whole track gives, starting from `found` (the nearest of some of
  // its segments): runs of segments whose box lies clearly further away are passed over.
  Nearest nearestFrom(platform::Vec3 p, Nearest found) const;

  std::vector<platform::Vec3> points_;
  std::vector<float> along_;
  // What the search reads of each segment, one array per coordinate so that four segments
  // are measured at once; each array runs three past the last segment, which the search reads
  // and never takes.
  struct Segments {
    std::vector<float> fromX, fromY, fromZ;  // points_[i]
    std::vector<float> stepX, stepY, stepZ;  // points_[i + 1] - points_[i]
    std::vector<float> inverse2;             // 1 / |step|^2, 0 for a point
  };
  Segments segments_;
  // Boxes around runs of kRun segments, a little larger than the points they hold.
  struct Box {
    platform::Vec3 low, high;
  };
  std::vector<Box> runs_;
};

}  // namespace engine::watch
