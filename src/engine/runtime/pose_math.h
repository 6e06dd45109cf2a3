#pragma once

// Quaternion helpers for object poses: local pose relative to the parent, world pose through
// the parent chain.

#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine::posemath {

using physics::Pose;
using physics::Quat;
using platform::Vec3;

inline Quat mul(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Quat conj(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

inline Vec3 rotate(Quat q, Vec3 v) {
  Quat p{v.x, v.y, v.z, 0};
  Quat r = mul(mul(q, p), conj(q));
  return {r.x, r.y, r.z};
}

// World pose of a child whose local pose is `local` under a parent at `parent`.
inline Pose compose(const Pose& parent, const Pose& local) {
  return {parent.position + rotate(parent.rotation, local.position), mul(parent.rotation, local.rotation)};
}

// Local pose, relative to `parent`, of a world pose.
inline Pose relative(const Pose& parent, const Pose& world) {
  Quat inv = conj(parent.rotation);
  return {rotate(inv, world.position - parent.position), mul(inv, world.rotation)};
}

// A share t of the way from a to b: positions on the line, turns the short way round.
inline Pose between(const Pose& a, const Pose& b, float t) {
  Quat q = b.rotation;
  const Quat& p = a.rotation;
  const float d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
  if (d < 0) q = {-q.x, -q.y, -q.z, -q.w};
  Quat r{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t};
  const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (n > 0) r = {r.x / n, r.y / n, r.z / n, r.w / n};
  return {a.position + (b.position - a.position) * t, r};
}

}  // namespace engine::posemath
