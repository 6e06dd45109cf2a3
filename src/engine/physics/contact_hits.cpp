// Contact hits: read from Bullet's contact manifolds after a step, never written to them.
// A point the narrow phase made in this step is a new touch; points that carry on from
// earlier steps (a marble resting or rolling) are not hits, however hard they press.

#include <algorithm>
#include <utility>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {
// Bullet ages a point once in the step that makes it, so a new point has lived one step.
constexpr int kNewPointLifetime = 1;
}  // namespace

// One hit per body pair (a compound body meets another through a manifold per child), in the
// order of the pairs' serials.
void PhysicsWorld::Impl::collectHits(std::vector<ContactHit>& hits) {
  hitScratch.clear();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    // The points first: most manifolds have no new one, and then the bodies need no look.
    btScalar impulse = 0;
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      if (p.getLifeTime() <= kNewPointLifetime && p.getAppliedImpulse() > impulse) impulse = p.getAppliedImpulse();
    }
    if (!(impulse > 0)) continue;
    const auto* a = static_cast<const BodyRec*>(manifold->getBody0()->getUserPointer());
    const auto* b = static_cast<const BodyRec*>(manifold->getBody1()->getUserPointer());
    if (!a || !b || (a->kind != BodyKind::Dynamic && b->kind != BodyKind::Dynamic)) continue;
    if (a->serial > b->serial) std::swap(a, b);
    hitScratch.push_back({{a->serial, b->serial}, {idOf(a->key), idOf(b->key), float(impulse)}});
  }
  std::sort(hitScratch.begin(), hitScratch.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 0; i < hitScratch.size(); ++i) {
    if (i > 0 && hitScratch[i].first == hitScratch[i - 1].first) {
      hits.back().impulse = std::max(hits.back().impulse, hitScratch[i].second.impulse);
      continue;
    }
    hits.push_back(hitScratch[i].second);
  }
}

}  // namespace engine::physics
