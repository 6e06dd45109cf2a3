#include "engine/physics/track_meshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::physics {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Station {
  platform::Vec3 centre;   // on the floor's centreline
  platform::Vec3 lateral;  // unit, across the floor
};

// Floor strip plus optional side walls along `segments + 1` stations; `length` is the exact
// length of the centreline, along which the stations lie evenly.
Collider strip(int segments, float width, float walls, float length, const std::function<Station(float)>& at) {
  Collider c;
  c.shape = Shape::Mesh;
  const bool hasWalls = walls > 0;
  const std::uint32_t perStation = hasWalls ? 4 : 2;  // left floor, right floor, left top, right top
  for (int i = 0; i <= segments; ++i) {
    const float t = float(i) / float(segments);
    const Station s = at(t);
    c.centreline.points.push_back(s.centre);
    c.centreline.along.push_back(length * t);
    const platform::Vec3 half = s.lateral * (width * 0.5f);
    const platform::Vec3 up{0, walls, 0};
    c.vertices.push_back(s.centre - half);
    c.vertices.push_back(s.centre + half);
    if (hasWalls) {
      c.vertices.push_back(s.centre - half + up);
      c.vertices.push_back(s.centre + half + up);
    }
  }
  auto quad = [&c](std::uint32_t a, std::uint32_t b, std::uint32_t d, std::uint32_t e) {
    c.indices.insert(c.indices.end(), {a, b, d, b, e, d});
  };
  for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
    const std::uint32_t p = i * perStation, q = p + perStation;
    quad(p, p + 1, q, q + 1);  // floor
    if (hasWalls) {
      quad(p, q, p + 2, q + 2);          // left wall
      quad(p + 1, p + 3, q + 1, q + 3);  // right wall
    }
  }
  return c;
}

int chuteSegments(const Chute& c) {
  if (c.segments > 0) return std::min(c.segments, kMaxChuteSegments);
  const float degrees = std::isfinite(c.angle) ? std::min(std::fabs(c.angle), 360.0f) : 360.0f;
  return std::max(1, int(std::ceil(degrees / 10)));
}

}  // namespace

Collider rampCollider(const Ramp& r) {
  return strip(1, r.width, r.walls, std::hypot(r.length, r.drop), [&r](float t) {
    return Station{{0, -r.drop * t, r.length * t}, {1, 0, 0}};
  });
}

Collider chuteCollider(const Chute& c) {
  const float turn = c.angle * kPi / 180;
  const float side = turn < 0 ? -1.0f : 1.0f;
  const int segments = chuteSegments(c);
  // The arc's centre lies at (side * radius, 0, 0): the chute starts at the origin heading +z.
  // Dropping evenly while it turns, its centreline is a helix.
  const float length = std::hypot(c.radius * std::fabs(turn), c.drop);
  return strip(segments, c.width, c.walls, length, [&c, turn, side](float t) {
    const float a = std::fabs(turn) * t;
    const platform::Vec3 radial{-side * std::cos(a), 0, std::sin(a)};
    const platform::Vec3 centre = platform::Vec3{side * c.radius, -c.drop * t, 0} + radial * c.radius;
    return Station{centre, radial * -side};
  });
}

}  // namespace engine::physics
