#include "engine/watch/track_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/bit_cast.h"

namespace engine::watch {

namespace {

using platform::Vec3;

constexpr float kJoin = 1e-3f;         // ends nearer than this are one point
constexpr std::size_t kHintReach = 3;  // segments on either side of a racer's last one
constexpr float kOnTrack = 3;          // nearer than this to those, a racer is taken to be there
constexpr std::size_t kRun = 8;        // segments under one box of the whole-track search
// A run of segments is passed over only when its box is this much further (squared) than the
// nearest found: far more than the rounding of either distance, so no run that could hold a
// segment as near (or nearer) is passed over.
constexpr float kBoxRatio = 1.001f;
constexpr float kBoxGrow = 1e-2f;  // each box's margin around its points, world units

float distance2(Vec3 a, Vec3 b) { return dot(a - b, a - b); }

// Four floats worked on at once (SSE, NEON), each lane rounded as the same scalar operation.
constexpr std::size_t kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using Mask = std::int32_t __attribute__((vector_size(kLanes * sizeof(float))));

Lanes splat(float v) { return Lanes{v, v, v, v}; }
Lanes load(const std::vector<float>& a, std::size_t i) {
  Lanes v;
  std::memcpy(&v, a.data() + i, sizeof v);
  return v;
}
// t < 0 ? 0 : (t > 1 ? 1 : t) in each lane; a NaN stays NaN.
Lanes clamp01(Lanes t, Lanes zero, Lanes one) {
  const Mask below = t < zero;
  const Mask above = t > one;
  return platform::bitCast<Lanes>((platform::bitCast<Mask>(t) & ~(below | above)) |
                                  (platform::bitCast<Mask>(one) & above & ~below));
}

}  // namespace

TrackPath::TrackPath(const std::vector<physics::TrackLine>& lines) {
  for (const physics::TrackLine& line : lines) {
    const std::size_t n = std::min(line.points.size(), line.along.size());
    if (n == 0) continue;
    bool backwards = false;
    float offset = 0;
    if (!points_.empty()) {
      const Vec3 end = points_.back();
      backwards = distance2(line.points[n - 1], end) < distance2(line.points[0], end);
      const Vec3 first = backwards ? line.points[n - 1] : line.points[0];
      offset = along_.back() + std::sqrt(distance2(first, end));
    }
    const float total = line.along[n - 1];
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = backwards ? n - 1 - k : k;
      const Vec3 p = line.points[i];
      const float at = offset + (backwards ? total - line.along[i] : line.along[i]);
      if (!points_.empty() && distance2(p, points_.back()) < kJoin * kJoin) continue;
      points_.push_back(p);
      along_.push_back(at);
    }
  }
  Segments& g = segments_;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec3 step = points_[i + 1] - points_[i];
    const float len2 = dot(step, step);
    g.fromX.push_back(points_[i].x), g.fromY.push_back(points_[i].y), g.fromZ.push_back(points_[i].z);
    g.stepX.push_back(step.x), g.stepY.push_back(step.y), g.stepZ.push_back(step.z);
    g.inverse2.push_back(len2 > 0 ? 1 / len2 : 0);
  }
  for (std::vector<float>* a : {&g.fromX, &g.fromY, &g.fromZ, &g.stepX, &g.stepY, &g.stepZ, &g.inverse2})
    a->resize(a->size() + kLanes - 1, 0);
  for (std::size_t first = 0; first + 1 < points_.size(); first += kRun) {
    const std::size_t last = std::min(first + kRun, points_.size() - 1);  // the run's last point
    Box b{points_[first], points_[first]};
    for (std::size_t i = first + 1; i <= last; ++i) {
      const Vec3 q = points_[i];
      b.low = {std::min(b.low.x, q.x), std::min(b.low.y, q.y), std::min(b.low.z, q.z)};
      b.high = {std::max(b.high.x, q.x), std::max(b.high.y, q.y), std::max(b.high.z, q.z)};
    }
    const Vec3 grow{kBoxGrow, kBoxGrow, kBoxGrow};
    runs_.push_back({b.low - grow, b.high + grow});
  }
}

// The distance along a segment is shared out in proportion, so the stations keep their exact
// distances along curved pieces. Each lane works out what one segment's scalar sum would, in
// the same order: no lane's answer differs from it in any bit.
TrackPath::Nearest TrackPath::nearest(Vec3 p, std::size_t first, std::size_t last) const {
  const Segments& g = segments_;
  const Lanes px = splat(p.x), py = splat(p.y), pz = splat(p.z), zero = splat(0), one = splat(1);
  float best = std::numeric_limits<float>::infinity(), bestT = 0;
  std::size_t at = last;  // none yet
  for (std::size_t i = first; i < last; i += kLanes) {
    const Lanes ax = px - load(g.fromX, i), ay = py - load(g.fromY, i), az = pz - load(g.fromZ, i);
    const Lanes sx = load(g.stepX, i), sy = load(g.stepY, i), sz = load(g.stepZ, i);
    const Lanes t = clamp01((ax * sx + ay * sy + az * sz) * load(g.inverse2, i), zero, one);
    const Lanes ox = ax - sx * t, oy = ay - sy * t, oz = az - sz * t;
    const Lanes d2 = ox * ox + oy * oy + oz * oz;
    const std::size_t n = std::min(kLanes, last - i);
    for (std::size_t k = 0; k < n; ++k)
      if (d2[k] < best) best = d2[k], bestT = t[k], at = i + k;
  }
  if (at == last) return {best, along_.empty() ? 0 : along_[0], first};
  return {best, along_[at] + bestT * (along_[at + 1] - along_[at]), at};
}

// Ties go to the earlier segment, as in a search of the whole track from its start.
TrackPath::Nearest TrackPath::nearestFrom(Vec3 p, Nearest found) const {
  if (!(found.distance2 < std::numeric_limits<float>::infinity()))  // nothing to pass runs over with
    return nearest(p, 0, points_.size() - 1);
  const std::size_t segments = points_.size() - 1;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const Box& b = runs_[r];
    const Vec3 below = b.low - p, above = p - b.high;
    const Vec3 gap{std::max({below.x, above.x, 0.0f}), std::max({below.y, above.y, 0.0f}),
                   std::max({below.z, above.z, 0.0f})};
    if (dot(gap, gap) > found.distance2 * kBoxRatio) continue;
    const std::size_t first = r * kRun;
    const Nearest n = nearest(p, first, std::min(first + kRun, segments));
    if (n.distance2 < found.distance2 || (n.distance2 == found.distance2 && n.segment < found.segment)) found = n;
  }
  return found;
}

float TrackPath::progress(Vec3 p) const {
  if (points_.size() < 2) return along_.empty() ? 0 : along_[0];
  return nearest(p, 0, points_.size() - 1).along;
}

float TrackPath::progress(Vec3 p, std::size_t& hint) const {
  if (points_.size() < 2) return along_.empty() ? 0 : along_[0];
  const std::size_t segments = points_.size() - 1;
  const std::size_t first = hint > kHintReach ? hint - kHintReach : 0, last = std::min(segments, hint + kHintReach + 1);
  Nearest n = nearest(p, first, last);
  if (!(n.distance2 < kOnTrack * kOnTrack)) n = nearestFrom(p, n);
  hint = n.segment;
  return n.along;
}

Vec3 TrackPath::startAcross() const {
  if (points_.size() < 2) return {1, 0, 0};
  const Vec3 d = points_[1] - points_[0];
  const float len = std::hypot(d.x, d.z);
  if (!(len > 0)) return {1, 0, 0};
  return {d.z / len, 0, -d.x / len};
}

Vec3 TrackPath::at(float along) const {
  if (points_.empty()) return {};
  if (!(along > along_.front())) return points_.front();
  if (!(along < along_.back())) return points_.back();
  const std::size_t i = std::size_t(std::upper_bound(along_.begin(), along_.end(), along) - along_.begin());
  const float run = along_[i] - along_[i - 1];
  const float t = run > 0 ? (along - along_[i - 1]) / run : 0;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

}  // namespace engine::watch
