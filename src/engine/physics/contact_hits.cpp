// Contact hits: read from Bullet's contact manifolds after a step, never written to them.
// A point the narrow phase made in this step is a new touch; points that carry on from
// earlier steps (a marble resting or rolling) are not hits, however hard they press.

#include <algorithm>
#include <map>
#include <utility>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {
// Bullet ages a point once in the step that makes it, so a new point has lived one step.
constexpr int kNewPointLifetime = 1;
}  // namespace

void PhysicsWorld::Impl::collectHits(std::vector<ContactHit>& hits) const {
  std::map<std::pair<std::uint64_t, std::uint64_t>, ContactHit> bySerials;  // one hit per body pair
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const auto* a = static_cast<const BodyRec*>(manifold->getBody0()->getUserPointer());
    const auto* b = static_cast<const BodyRec*>(manifold->getBody1()->getUserPointer());
    if (!a || !b || (a->kind != BodyKind::Dynamic && b->kind != BodyKind::Dynamic)) continue;
    btScalar impulse = 0;
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      if (p.getLifeTime() <= kNewPointLifetime && p.getAppliedImpulse() > impulse) impulse = p.getAppliedImpulse();
    }
    if (!(impulse > 0)) continue;
    if (a->serial > b->serial) std::swap(a, b);
    ContactHit& hit = bySerials[{a->serial, b->serial}];
    hit.a = idOf(a->key);
    hit.b = idOf(b->key);
    hit.impulse = std::max(hit.impulse, float(impulse));
  }
  for (const auto& [serials, hit] : bySerials) hits.push_back(hit);
}

}  // namespace engine::physics
