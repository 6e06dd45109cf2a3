#pragma once

// Internals of PhysicsWorld shared by its source files (bodies, shapes, entry detection).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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

// One collider as Bullet sees it. `probe` is never added to the Bullet world: it carries the
// collider's own shape at its world pose for the trigger queries.
struct ColliderRec {
  int index = 0;  // in Body::colliders
  bool trigger = false;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset;
  btCollisionObject probe;
  btTransform start;  // world pose at the start of the current step
  btTransform end;    // world pose after it

  bool convex() const { return shape->isConvex(); }
};

struct BodyRec {
  BodyKey key = 0;
  std::uint64_t serial = 0;  // order of add(): scene order, whatever slots the ids reuse
  BodyKind kind = BodyKind::Static;
  std::vector<std::unique_ptr<ColliderRec>> colliders;  // solid and trigger, in Body order
  std::unique_ptr<btCompoundShape> compound;  // several solid colliders or an offset one
  std::unique_ptr<btCollisionShape> empty;    // no solid collider at all
  std::unique_ptr<btRigidBody> rigid;
  bool enabled = true;
  bool hasTrigger = false;
  bool movedByCode = false;           // a position write since the last step
  bool kinematicTargetSet = false;
  btTransform kinematicTarget;
  btTransform stepStart;              // body pose at the start of the current step
};

// (trigger body, trigger collider, entrant body, entrant collider)
using PairKey = std::tuple<BodyKey, int, BodyKey, int>;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::map<BodyKey, std::unique_ptr<BodyRec>> bodies;
  std::set<PairKey> overlapping;  // pairs that overlapped at the end of the previous step
  std::uint64_t nextSerial = 0;

  Impl();
  ~Impl();
  BodyRec* find(platform::ObjectId id) const;
  void addToWorld(BodyRec& b);
  void removeFromWorld(BodyRec& b);
  void forgetPairsOf(BodyKey key);
  void wakeDynamics();
  void detectEntries(std::vector<TriggerEntry>& entries);
  void collectHits(std::vector<ContactHit>& hits) const;
};

// Builds the Bullet shapes of one collider (defined in shapes.cpp).
std::unique_ptr<ColliderRec> makeCollider(const Collider& c, int index);
// Local inertia of a body made of these solid colliders, mass spread evenly over them.
btVector3 compoundInertia(const std::vector<const ColliderRec*>& solids, float mass);
// The radius of the largest sphere inside the collider, for continuous collision detection.
float innerRadius(const Collider& c);

}  // namespace engine::physics
