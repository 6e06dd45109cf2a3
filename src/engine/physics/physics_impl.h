#pragma once

// Internals of PhysicsWorld shared by its source files (bodies, shapes, entry detection).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics {

// Ids ordered by slot index, then generation: the order every list of this world is kept in.
using BodyKey = std::uint64_t;
inline BodyKey keyOf(platform::ObjectId id) { return (BodyKey{id.index} << 32) | id.generation; }
inline platform::ObjectId idOf(BodyKey k) {
  return {static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(k & 0xffffffffu)};
}

btVector3 toBt(platform::Vec3 v);
platform::Vec3 fromBt(const btVector3& v);
btTransform toBt(const Pose& p);
Pose fromBt(const btTransform& t);

struct Aabb {
  btVector3 min{0, 0, 0}, max{0, 0, 0};
};

struct BodyRec;

// A solid collider in a trigger's set, ordered by body, then collider. The body outlives it:
// removing or disabling a body forgets its pairs.
struct Overlap {
  BodyKey key;
  int collider;
  BodyRec* body;
  bool operator<(const Overlap& o) const { return std::tie(key, collider) < std::tie(o.key, o.collider); }
};

// One collider as Bullet sees it. `probe` is never added to the Bullet world: it carries the
// collider's own shape at its world pose for the trigger queries.
struct alignas(64) ColliderRec {
  // What every step reads of a moving collider comes first, within one cache line.
  int index = 0;  // in Body::colliders
  bool trigger = false;
  bool plainOffset = false;   // offset is the identity
  btScalar sphereRadius = 0;  // its radius when the shape is a sphere, else 0
  Aabb box;                   // bounds of its last step's motion, with the leave distance around them

  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset;
  btCollisionObject probe;        // placed at `end` when a query needs it
  btTransform start;              // world pose at the start of the current step, set for a query
  btTransform end;                // world pose after it, set for a query
  std::vector<Overlap> overlaps;  // a trigger's solids overlapping it after the last step, sorted

  bool convex() const { return shape->isConvex(); }
};

// What every step reads of a moving body comes first, within two cache lines.
struct alignas(64) BodyRec {
  btTransform stepStart;               // body pose at the start of the current step
  std::unique_ptr<btRigidBody> rigid;  // freed before the shapes it is made of (the destructor)
  BodyKind kind = BodyKind::Static;
  bool enabled = true;
  bool hasTrigger = false;
  // Since the last step; either puts it on the world's list of changed bodies.
  bool movedByCode = false;  // a position write
  bool fresh = false;        // added or enabled: its pairs are unknown
  bool moved = false;        // in this step: fresh, moved by code or carried by the step
  bool kinematicTargetSet = false;
  // Solid and trigger, in Body order, next to each other; made once, so they never move.
  std::vector<ColliderRec> colliders;
  BodyKey key = 0;
  std::uint64_t serial = 0;  // order of add(): scene order, whatever slots the ids reuse

  std::unique_ptr<btCompoundShape> compound;  // several solid colliders or an offset one
  std::unique_ptr<btCollisionShape> empty;    // no solid collider at all: never in the Bullet world
  btTransform kinematicTarget;

  ~BodyRec() { rigid.reset(); }
};

// A collider in the flat lists trigger detection walks, with a copy of its box, so that a
// resting trigger's pass reads no collider.
struct ColliderRef {
  Aabb box;
  BodyRec* body;
  ColliderRec* collider;
};

// A pair tested in this step, and what the end-of-step test found.
struct Tested {
  Overlap pair;
  const ColliderRef* solid;
  bool touching, near;
};

// An entry found in this step, with what orders it among the step's entries.
struct FoundEntry {
  btScalar fraction;                                         // time of first contact within the step, quantised
  std::tuple<std::uint64_t, int, std::uint64_t, int> order;  // serials and collider indices
  TriggerEntry entry;
  // A pair touching at the end of the step, whose time is not yet known.
  const ColliderRef* trigger;
  const ColliderRef* solid;
  bool operator<(const FoundEntry& o) const { return std::tie(fraction, order) < std::tie(o.fraction, o.order); }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // The trigger queries run on a world of their own: a contact test makes and drops a contact
  // manifold in its dispatcher, which in the dynamics world would reorder the solver's contacts.
  btCollisionDispatcher queryDispatcher{&config};
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld queries{&queryDispatcher, &queryBroadphase, &config};

  std::map<BodyKey, std::unique_ptr<BodyRec>> bodies;
  std::uint64_t nextSerial = 0;

  // Enabled bodies, in the order of `bodies`; rebuilt when a body comes, goes or is switched.
  std::vector<BodyRec*> moving;       // dynamic and kinematic
  std::vector<ColliderRef> triggers;  // trigger colliders
  std::vector<ColliderRef> solids;    // solid colliders
  bool listsDirty = true;
  std::vector<BodyRec*> changed;  // moved by code or fresh since the last step, any kind

  // Scratch space of detectEntries, kept for its memory.
  std::vector<ColliderRef> movedSolids;  // this step's
  Aabb movedBounds;                      // around all of them: a resting trigger clear of it meets none
  std::vector<Tested> tested;            // one trigger's
  std::vector<Overlap> overlapsNow;
  std::vector<FoundEntry> found;

  Tuning tuning;

  explicit Impl(const Tuning& t);
  ~Impl();
  BodyRec* find(platform::ObjectId id) const;
  void addToWorld(BodyRec& b);
  void removeFromWorld(BodyRec& b);
  void forgetPairsOf(BodyKey key);
  void wakeDynamics();
  void markChanged(BodyRec& b, bool BodyRec::*flag);  // sets b's flag, b on the list for the next step
  void rebuildLists();
  // Also lists the dynamic bodies the step carried, with their new poses.
  void detectEntries(std::vector<TriggerEntry>& entries, std::vector<std::pair<platform::ObjectId, Pose>>& carried);
  void findMoved(std::vector<std::pair<platform::ObjectId, Pose>>& carried);
  void testPairs(ColliderRef& trigger);
  void mergeOverlaps(ColliderRef& trigger);
  void collectHits(std::vector<ContactHit>& hits);
  std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, ContactHit>> hitScratch;  // collectHits' memory
};

// The gap between a box trigger and a sphere, or a box turned as the trigger is, at their end
// poses, where it is sure to be on the same side of touching and of leaving as Bullet's contact
// test's answer; false: ask the test (defined in trigger_entries.cpp).
bool sureBoxGap(const ColliderRec& trigger, const ColliderRec& solid, btScalar& gap);
// The solid is clear of a box trigger, and of its leave distance, all through the step from its
// start poses to its end poses, so that neither query could find it; false: ask them.
bool clearOfBox(const ColliderRec& trigger, const ColliderRec& solid);

// Builds the Bullet shapes of one collider into rec (defined in shapes.cpp).
void makeCollider(ColliderRec& rec, const Collider& c, int index, const Tuning& tuning);
// Local inertia of a body made of these solid colliders, mass spread evenly over them.
btVector3 compoundInertia(const std::vector<const ColliderRec*>& solids, float mass);
// The radius of the largest sphere inside the collider, for continuous collision detection.
float innerRadius(const Collider& c);

}  // namespace engine::physics
