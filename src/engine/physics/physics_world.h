#pragma once

// The physics world behind the runtime: Bullet rigid bodies, colliders and trigger volumes,
// keyed by the scene object that carries them. The runtime steps it at a fixed 1/60 s and
// dispatches the entries it reports, one at a time, after each step.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine::physics {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

struct Pose {
  platform::Vec3 position;
  Quat rotation;
};

enum class BodyKind { Static, Kinematic, Dynamic };

// The centreline of a generated track piece's floor (ramp, chute), in the collider's frame:
// points along it and, for each, its distance from the first along the exact curve (an arc's
// length, not its chords'), so that distances read off the line are the track's own.
struct TrackLine {
  std::vector<platform::Vec3> points;
  std::vector<float> along;  // same size as points, rising from 0
};
enum class Shape { Sphere, Box, Capsule, Cylinder, Mesh };

struct Collider {
  Shape shape = Shape::Sphere;
  float radius = 0.5f;                   // sphere, capsule, cylinder
  float height = 1.0f;                   // capsule, cylinder: full height along local y, caps included
  platform::Vec3 size{1, 1, 1};          // box: full extents
  std::vector<platform::Vec3> vertices;  // mesh: triangles as index triples into vertices
  std::vector<std::uint32_t> indices;
  Pose offset;           // relative to the object
  bool trigger = false;  // a trigger volume: reports entries, no contact response;
                         // only solid colliders enter triggers
  TrackLine centreline;  // ramp and chute only (empty otherwise); physics ignores it
};

struct Body {
  BodyKind kind = BodyKind::Static;
  float mass = 1.0f;  // dynamic only
  float friction = 0.5f;
  float rollingFriction = 0.0f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  // Dynamic only: the runtime adds to the start position an offset drawn per axis, uniformly in
  // [-jitter, +jitter], from the run's seeded random source, before add().
  platform::Vec3 jitter{0, 0, 0};
  std::vector<Collider> colliders;
};

// A collider of `entrant` began to overlap a trigger collider of `trigger` in this step.
struct TriggerEntry {
  platform::ObjectId trigger;
  platform::ObjectId entrant;
  int triggerCollider = 0;  // index into the trigger body's colliders
  int entrantCollider = 0;  // index into the entrant body's colliders
};

// Bullet settings that trade cost against how closely a race follows its physics. The defaults
// are the game's, each measured over 100 seeds to leave the races as they were in distribution
// (finish rate, finishing times, winners); the others exist to be measured against them
// (bench/outcomes_bench.cpp).
struct Tuning {
  bool updateRestingBounds = false;  // recompute the bounds of static and resting bodies every step
  float sleepAfter = 2.0f;           // seconds a dynamic body must be slow before it sleeps (process-wide)
  float sleepSpeed = 0.8f;           // units/s below which it counts as slow
  float sleepSpin = 1.0f;            // radians/s below which it counts as slow
  int solverIterations = 8;
  bool speculativeContacts = true;  // contacts not yet touching go to the solver too
  bool quantizedMeshes = true;      // triangle mesh trees with quantized bounds
};

// Two solid bodies began touching somewhere in this step (a new contact point), with the
// largest normal impulse the solver applied at such a point, in mass x units/s.
struct ContactHit {
  platform::ObjectId a, b;  // in the order the bodies were added
  float impulse = 0;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const Tuning& tuning = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Adds the body of object id at pose (jitter already applied by the caller).
  void add(platform::ObjectId id, const Body& body, const Pose& pose);
  void remove(platform::ObjectId id);  // at once; no entries of it afterwards
  bool has(platform::ObjectId id) const;
  // An object inactive in the hierarchy takes no part: no collisions, no entries.
  void setEnabled(platform::ObjectId id, bool enabled);
  // Code moved the object: teleports static/dynamic bodies, drives kinematic ones (swept).
  // A pose with a non-finite number is ignored.
  void setPose(platform::ObjectId id, const Pose& pose);
  // As setPose, keeping the body's rotation (for position writes of game code).
  void setPosition(platform::ObjectId id, platform::Vec3 position);
  Pose pose(platform::ObjectId id) const;
  platform::Vec3 linearVelocity(platform::ObjectId id) const;              // units/s; zero unless dynamic
  void setLinearVelocity(platform::ObjectId id, platform::Vec3 velocity);  // dynamic only

  // One fixed step of dt seconds; appends the step's entries in a deterministic order.
  void step(float dt, std::vector<TriggerEntry>& entries);
  // While on, every step also lists its contact hits (off by default: nobody pays for them).
  // Reading them only looks at Bullet's contact manifolds; the simulation is the same either way.
  void setReportHits(bool on);
  bool reportsHits() const { return reportHits_; }
  const std::vector<ContactHit>& hits() const { return hits_; }  // of the last step
  // Dynamic bodies whose pose the step changed, for the runtime to copy to their objects.
  template <class F>
  void forEachMovedDynamic(F&& f) const;

  // Sight lines, for the view: they read the world and change nothing in it. Only static and
  // kinematic bodies stand in the way (racers do not), and of those the ones `blocks` accepts
  // (none given: all).
  using Blocks = std::function<bool(platform::ObjectId)>;
  // How far, as a fraction of the way, a sphere of `radius` gets from `from` towards `to` before
  // it meets a collider in the way; 1: all the way.
  float sweepSphere(platform::Vec3 from, platform::Vec3 to, float radius, const Blocks& blocks = {}) const;
  // The same for a ray.
  float castRay(platform::Vec3 from, platform::Vec3 to, const Blocks& blocks = {}) const;

  std::size_t bodyCount() const;
  platform::Vec3 gravity() const;  // units/s^2, default (0, -9.81, 0)
  void setGravity(platform::Vec3 g);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::vector<std::pair<platform::ObjectId, Pose>> moved_;  // filled by step()
  std::vector<ContactHit> hits_;                            // filled by step() while reporting
  bool reportHits_ = false;

 public:
  const std::vector<std::pair<platform::ObjectId, Pose>>& movedDynamics() const { return moved_; }
};

template <class F>
void PhysicsWorld::forEachMovedDynamic(F&& f) const {
  for (const auto& [id, p] : moved_) f(id, p);
}

}  // namespace engine::physics
