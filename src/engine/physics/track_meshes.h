#pragma once

// Triangle meshes for track pieces, generated from a few numbers so scene files need not list
// vertices. Both start at the object's origin, centred across their width, heading along +z
// and going down by `drop` over their length. Walls rise `walls` units above both edges. Each
// collider also carries its floor's centreline (Collider::centreline), from the same stations.

#include "engine/physics/physics_world.h"

namespace engine::physics {

struct Ramp {
  float length = 10;
  float width = 2;
  float drop = 2;
  float walls = 0;  // 0: no walls
};

inline constexpr int kMaxChuteSegments = 1024;

// A chute curving in the horizontal plane along an arc of the given centreline radius.
struct Chute {
  float radius = 5;
  float angle = 90;  // degrees of turn; positive turns towards +x, negative towards -x
  float width = 2;
  float drop = 1;
  float walls = 0.5f;
  int segments = 0;  // 0: one per 10 degrees of turn
};

Collider rampCollider(const Ramp& r);
// Never more than kMaxChuteSegments segments, whatever the numbers: a turn beyond a whole
// circle (or not finite) is built as a whole circle's segments.
Collider chuteCollider(const Chute& c);

}  // namespace engine::physics
