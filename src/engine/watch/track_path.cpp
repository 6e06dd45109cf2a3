#include "engine/watch/track_path.h"

#include <cmath>
#include <limits>

namespace engine::watch {

namespace {

using platform::Vec3;

constexpr float kJoin = 1e-3f;  // ends nearer than this are one point

float distance2(Vec3 a, Vec3 b) { return dot(a - b, a - b); }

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
}

// Nearest point over every segment; the distance along a segment is shared out in proportion,
// so the stations keep their exact distances along curved pieces.
float TrackPath::progress(Vec3 p) const {
  if (points_.empty()) return 0;
  float best = std::numeric_limits<float>::infinity();
  float at = 0;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec3 a = points_[i], ab = points_[i + 1] - a;
    const float len2 = dot(ab, ab);
    float t = len2 > 0 ? dot(p - a, ab) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float d2 = distance2(p, a + ab * t);
    if (d2 < best) {
      best = d2;
      at = along_[i] + t * (along_[i + 1] - along_[i]);
    }
  }
  if (points_.size() == 1) at = along_[0];
  return at;
}

Vec3 TrackPath::startAcross() const {
  if (points_.size() < 2) return {1, 0, 0};
  const Vec3 d = points_[1] - points_[0];
  const float len = std::hypot(d.x, d.z);
  if (!(len > 0)) return {1, 0, 0};
  return {d.z / len, 0, -d.x / len};
}

}  // namespace engine::watch
