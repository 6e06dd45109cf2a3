#pragma once

// Bodies and small worlds shared by the physics tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/track_meshes.h"

namespace physicsscenes {

using engine::physics::Body;
using engine::physics::BodyKind;
using engine::physics::Collider;
using engine::physics::Pose;
using engine::physics::Shape;
using platform::Vec3;

inline platform::ObjectId id(std::uint32_t n) { return {n, 1}; }
inline Pose at(Vec3 p) { return {p, {}}; }

inline Collider sphere(float radius, bool trigger = false) {
  Collider c;
  c.shape = Shape::Sphere;
  c.radius = radius;
  c.trigger = trigger;
  return c;
}

inline Collider box(Vec3 size, bool trigger = false, Vec3 offset = {}) {
  Collider c;
  c.shape = Shape::Box;
  c.size = size;
  c.trigger = trigger;
  c.offset.position = offset;
  return c;
}

inline Body body(BodyKind kind, std::vector<Collider> colliders) {
  Body b;
  b.kind = kind;
  b.colliders = std::move(colliders);
  return b;
}

inline Body marble(float radius = 0.25f) {
  Body b = body(BodyKind::Dynamic, {sphere(radius)});
  b.friction = 0.6f;
  b.rollingFriction = 0.01f;
  b.restitution = 0.1f;
  return b;
}

// A body placed in a scene, with the object name it goes by.
struct Placed {
  std::string name;
  Body body;
  Pose pose;
};

// A straight track for racing marbles: a walled ramp, a flat walled run-out and a finish
// trigger 0.05 thick across it.
struct Track {
  static constexpr float kLength = 30;
  static constexpr float kDrop = 6;
  static constexpr float kFinishZ = 40;
};

inline std::vector<Placed> trackBodies() {
  Body ramp = body(BodyKind::Static, {engine::physics::rampCollider({Track::kLength, 6, Track::kDrop, 1})});
  ramp.friction = 0.6f;
  Body runout = body(BodyKind::Static, {box({6, 0.5f, 40}), box({0.5f, 2, 40}, false, {-3.25f, 1, 0}),
                                        box({0.5f, 2, 40}, false, {3.25f, 1, 0})});
  return {{"ramp", ramp, at({0, 0, 0})},
          {"runout", runout, at({0, -Track::kDrop - 0.25f, Track::kLength + 20})},
          {"finish", body(BodyKind::Static, {box({6, 4, 0.05f}, true)}), at({0, -Track::kDrop + 2, Track::kFinishZ})}};
}

// Sixteen marbles in a 4 x 4 block at the top of the track, each moved by offset.
inline std::vector<Placed> marbleBodies(Vec3 offset = {}, Vec3 jitter = {}) {
  std::vector<Placed> out;
  for (std::uint32_t i = 0; i < 16; ++i) {
    const Vec3 p{-1.5f + float(i % 4), 0.5f + 0.6f * float(i / 4), 0.5f + 0.6f * float(i / 4)};
    Body m = marble();
    m.jitter = jitter;
    std::string name = "m";  // appended: g++ 12 at -O3 takes "m" + to_string(i) for an overlapping copy
    name += std::to_string(i);
    out.push_back({std::move(name), m, at(p + offset)});
  }
  return out;
}

inline void addAll(engine::physics::PhysicsWorld& w, const std::vector<Placed>& bodies, std::uint32_t firstId) {
  for (std::uint32_t i = 0; i < bodies.size(); ++i) w.add(id(firstId + i), bodies[i].body, bodies[i].pose);
}

}  // namespace physicsscenes
