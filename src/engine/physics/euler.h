#pragma once

// The one reading of "rotation": [x, y, z] in scene files, for objects and colliders alike.

#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine::physics {

// Euler angles in degrees, applied about z, then x, then y (q = qy * qx * qz).
inline Quat fromEulerDegrees(platform::Vec3 deg) {
  constexpr float kHalfRad = 3.14159265358979f / 360;
  const float cx = std::cos(deg.x * kHalfRad), sx = std::sin(deg.x * kHalfRad);
  const float cy = std::cos(deg.y * kHalfRad), sy = std::sin(deg.y * kHalfRad);
  const float cz = std::cos(deg.z * kHalfRad), sz = std::sin(deg.z * kHalfRad);
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

}  // namespace engine::physics
