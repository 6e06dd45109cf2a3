/*
 * Answers how far a sphere or a ray gets from one point to another before a blocking body stops
 * it, as a fraction of the path, with 1 for nothing met. Both queries refuse unusable input first,
 * then let Bullet search with a closest-hit callback that turns candidates away before their
 * shapes are tested.
 */
#include <cmath>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

bool inTheWay(const btCollisionObject* o, const PhysicsWorld::Blocks& blocks) {
  const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
  // An object without a record never blocks, nor does a dynamic body; an empty `blocks` accepts
  // all the rest.
  return b && b->kind != BodyKind::Dynamic && (!blocks || blocks(idOf(b->key)));
}

// Bullet's closest-hit callback of either kind, asking inTheWay() of every candidate.
template <class Closest>
struct Filtered final : Closest {
  Filtered(const btVector3& from, const btVector3& to, const PhysicsWorld::Blocks& b) : Closest(from, to), blocks(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Closest::needsCollision(proxy) &&
           inTheWay(static_cast<const btCollisionObject*>(proxy->m_clientObject), blocks);
  }
  // Held by reference, so the caller's function must outlive the query.
  const PhysicsWorld::Blocks& blocks;
};
using SweepCallback = Filtered<btCollisionWorld::ClosestConvexResultCallback>;
using RayCallback = Filtered<btCollisionWorld::ClosestRayResultCallback>;

bool usable(platform::Vec3 from, platform::Vec3 to) {
  const platform::Vec3 d = to - from;
  const float len2 = dot(d, d);
  // Rejects NaN, infinite or overflowing input, and paths of about 1e-6 units or shorter, which
  // have no dependable direction.
  return std::isfinite(len2) && std::isfinite(dot(from, from)) && len2 > 1e-12f;
}

}  // namespace

float PhysicsWorld::sweepSphere(platform::Vec3 from, platform::Vec3 to, float radius, const Blocks& blocks) const {
  // Written as a negation so that a NaN radius is refused too.
  if (!usable(from, to) || !(radius > 0)) return 1;
  const btSphereShape sphere(radius);
  btTransform a, b;
  a.setIdentity();
  b.setIdentity();
  a.setOrigin(toBt(from));
  b.setOrigin(toBt(to));
  SweepCallback hit(a.getOrigin(), b.getOrigin(), blocks);
  impl_->world.convexSweepTest(&sphere, a, b, hit);
  return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

float PhysicsWorld::castRay(platform::Vec3 from, platform::Vec3 to, const Blocks& blocks) const {
  if (!usable(from, to)) return 1;
  RayCallback hit(toBt(from), toBt(to), blocks);
  impl_->world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
  return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

}  // namespace engine::physics
