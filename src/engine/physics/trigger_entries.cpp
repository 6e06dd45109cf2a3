// Trigger entries.
//
// A pair is (trigger collider, solid collider of another object). It enters when it overlaps
// at the end of this step and did not at the end of the previous one, or when the solid
// collider passed through the trigger during this step. A pair is tested after a step by
// two queries of our own rather than Bullet's contact manifolds, which describe the
// start of a step (one step late), and rather than ghost objects, whose thin volumes miss
// fast bodies:
//  - an end-of-step contact test of the two shapes at their current poses (real contact,
//    distance <= 0, not bounding boxes);
//  - a swept test of the relative motion over the step: the solid collider cast from its
//    start pose to its end pose, both expressed in the trigger's end frame, so a moving
//    trigger sweeping resting objects is caught the same way as an object crossing a resting
//    trigger. When the solid collider is a triangle mesh the trigger is cast instead; two
//    meshes never meet.
// A pair leaves only once it is kLeaveDistance apart. Overlap state is kept per collider
// pair, so an object with several colliders can enter several times and leaving then
// re-entering counts again. Disabled bodies take no part; their pair state is forgotten, so
// they enter again when re-enabled inside a trigger.
// Only pairs with a body that moved are tested; every other pair keeps its state, which is what
// testing it again would give. A body moved when the step carried it, code moved it, or it was
// added or enabled since its last step. Two static bodies are tested only when code moved one
// of them (the track floor does not enter the finish line, nor a static body added inside a
// static trigger). The colliders of a body that moved get their poses and one swept box each
// per step; the boxes of resting bodies stay as they are.
// Entries of one step are sorted by the time of first contact within the step (from the
// sweep; 1 when only the end test saw it), then by the order in which the trigger's and the
// entrant's bodies were added (scene order; ids reuse slots) and collider index: deterministic,
// and in physical order when several enter in one step.

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

// A pair that overlaps stays overlapping until it is this far apart, so a marble rolling along
// a trigger face that is flush with the floor does not flicker in and out on solver noise.
constexpr btScalar kLeaveDistance = 0.01f;
constexpr btScalar kAabbSlack = kLeaveDistance + 1e-3f;

struct Touch : btCollisionWorld::ContactResultCallback {
  btScalar distance = BT_LARGE_FLOAT;  // smallest signed distance between the shapes found
  Touch() { m_closestDistanceThreshold = kLeaveDistance; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    distance = std::min(distance, cp.getDistance());
    return 0;
  }
  bool touching() const { return distance <= 0; }
  bool near() const { return distance <= kLeaveDistance; }
};

struct FirstHit : btCollisionWorld::ConvexResultCallback {
  bool hit = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hit = true;
    m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

// A sphere's bounds are its centre give or take its margin, which is its radius: no call needed.
void boundsOf(const ColliderRec& c, const btTransform& t, Aabb& box) {
  if (!(c.sphereRadius > 0)) return c.shape->getAabb(t, box.min, box.max);
  const btVector3 extent(c.sphereRadius, c.sphereRadius, c.sphereRadius);
  box.min = t.getOrigin() - extent;
  box.max = t.getOrigin() + extent;
}

Aabb sweptAabb(const ColliderRec& c, const btTransform& start, const btTransform& end) {
  Aabb a, b;
  boundsOf(c, start, a);
  boundsOf(c, end, b);
  a.min.setMin(b.min);
  a.max.setMax(b.max);
  const btVector3 slack(kAabbSlack, kAabbSlack, kAabbSlack);
  return {a.min - slack, a.max + slack};
}

// Bullet's box test, without its branches: a trigger meets most moved solids' boxes on some axes
// and not others, so the branches were a guess.
bool overlap(const Aabb& a, const Aabb& b) {
  int apart = 0;
  for (int k = 0; k < 3; ++k) apart |= int(a.min[k] > b.max[k]) | int(a.max[k] < b.min[k]);
  return apart == 0;
}

bool moved(const btTransform& from, const btTransform& to) {
  return (from.getOrigin() - to.getOrigin()).length2() > 1e-12f || !(from.getBasis() == to.getBasis());
}

// Casts `cast` over its motion relative to `target` (which is held at its end pose).
bool castAgainst(const ColliderRec& cast, ColliderRec& target, btScalar& fraction) {
  const btTransform from = target.end * target.start.inverse() * cast.start;
  if (!moved(from, cast.end)) return false;
  FirstHit cb;
  btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(cast.shape.get()), from, cast.end,
                                      &target.probe, target.shape.get(), target.end, cb, 0);
  if (cb.hit) fraction = cb.m_closestHitFraction;
  return cb.hit;
}

// How Bullet's queries see a solid against a box trigger, in the trigger's axes: a sphere as its
// centre grown by its radius; a box turned as the trigger is, at the end of the step and, for
// `wholeStep`, at its start too, as its inner box (the size less the margin) grown by the margin.
// False: any other solid, which only the queries can answer for.
bool roundedInBox(const ColliderRec& trigger, const ColliderRec& solid, bool wholeStep, btVector3& inner,
                  btScalar& margin) {
  if (trigger.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  switch (solid.shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      inner = btVector3(0, 0, 0);
      margin = static_cast<const btSphereShape&>(*solid.shape).getRadius();
      return true;
    case BOX_SHAPE_PROXYTYPE: {
      // The confetti cannons slide through their gate: same axes, so the pair is two boxes side by side.
      if (!(solid.end.getBasis() == trigger.end.getBasis())) return false;
      if (wholeStep && !(solid.start.getBasis() == trigger.start.getBasis())) return false;
      const auto& box = static_cast<const btBoxShape&>(*solid.shape);
      inner = box.getHalfExtentsWithoutMargin();
      margin = box.getMargin();
      return true;
    }
    default: return false;
  }
}

constexpr btScalar kClearMargin = 1e-3f;

}  // namespace

// A solid clearly clear of a box trigger over the whole step: its centre's path relative to the
// box, in the box's frame, misses the box grown by the solid's extent, the leave distance and a
// margin for rounding. Bullet's queries see both boxes with rounded edges, which lie inside the
// sharp ones, so they would find neither contact, nor nearness, nor a hit: ruling such pairs out
// first changes no result.
bool clearOfBox(const ColliderRec& trigger, const ColliderRec& solid) {
  btVector3 inner;
  btScalar margin = 0;
  if (!roundedInBox(trigger, solid, true, inner, margin)) return false;
  const btScalar grow = margin + kLeaveDistance + kClearMargin;
  const btVector3 half = static_cast<const btBoxShape&>(*trigger.shape).getHalfExtentsWithMargin() + inner +
                         btVector3(grow, grow, grow);
  const btVector3 from = trigger.end.invXform((trigger.end * trigger.start.inverse() * solid.start).getOrigin());
  const btVector3 to = trigger.end.invXform(solid.end.getOrigin());
  const btVector3 along = to - from;
  btScalar enter = 0, leave = 1;  // the part of the path inside the grown box, as slabs cut it
  for (int k = 0; k < 3; ++k) {
    if (along[k] == 0) {
      if (from[k] < -half[k] || from[k] > half[k]) return true;
      continue;
    }
    btScalar a = (-half[k] - from[k]) / along[k], b = (half[k] - from[k]) / along[k];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return true;
  }
  return false;
}

// Bullet's contact test takes a box trigger as its inner box grown by its margin, and the solid
// as roundedInBox gives it, and finds the gap between the two inner shapes less the two margins;
// side by side in the same axes, the inner shapes' gap is the solid's centre's to the trigger's
// inner box grown by the solid's inner box. Where that gap is clear of both thresholds it is the
// test's answer; left to the test are gaps near a threshold (rounding) and every other pair.
// A centre at or inside the grown box is a penetration, which the test finds another way but
// always deeper than the two margins together: touching, and near.
bool sureBoxGap(const ColliderRec& trigger, const ColliderRec& solid, btScalar& gap) {
  constexpr btScalar kSure = 1e-3f;     // far above the rounding of the poses and of the test
  constexpr btScalar kOutside = 5e-3f;  // the centre at least this far outside the grown box
  btVector3 solidInner;
  btScalar solidMargin = 0;
  if (!roundedInBox(trigger, solid, false, solidInner, solidMargin)) return false;
  const auto& box = static_cast<const btBoxShape&>(*trigger.shape);
  const btVector3 inner = box.getHalfExtentsWithoutMargin() + solidInner;
  const btVector3 centre = trigger.end.invXform(solid.end.getOrigin());
  btVector3 nearest = centre;
  nearest.setMax(-inner);
  nearest.setMin(inner);
  const btScalar outside = (centre - nearest).length();
  const btScalar depth = solidMargin + box.getMargin();  // of a centre on the grown box
  if (outside >= 0 && outside < kOutside && depth >= kOutside + kSure) {
    gap = outside - depth;  // not the test's distance, but on the same side of both thresholds
    return true;
  }
  if (!(outside >= kOutside)) return false;
  gap = outside - depth;
  return std::abs(gap) >= kSure && std::abs(gap - kLeaveDistance) >= kSure;
}

namespace {

bool swept(ColliderRec& trigger, ColliderRec& solid, btScalar& fraction) {
  if (solid.convex()) return castAgainst(solid, trigger, fraction);
  if (trigger.convex()) return castAgainst(trigger, solid, fraction);
  return false;
}

// Contact times closer than this share of a step count as simultaneous, so numerical noise
// between equal cases never decides the order.
constexpr btScalar kTimeBuckets = 4096;

bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// The colliders' boxes over the step.
void placeBoxes(BodyRec& b) {
  const btTransform& end = b.rigid->getWorldTransform();
  for (ColliderRec& c : b.colliders)
    c.box = c.plainOffset ? sweptAabb(c, b.stepStart, end) : sweptAabb(c, b.stepStart * c.offset, end * c.offset);
  b.collidersStale = b.moved;  // after moving, the next step shrinks the boxes to the pose
}

// A collider's poses over the step and its probe at the end one, for the queries.
void place(ColliderRec& c, const BodyRec& b) {
  const btTransform& end = b.rigid->getWorldTransform();
  c.start = c.plainOffset ? b.stepStart : b.stepStart * c.offset;
  c.end = c.plainOffset ? end : end * c.offset;
  c.probe.setWorldTransform(c.end);
}

bool needsTest(const BodyRec& t, const BodyRec& e) {
  if (t.kind == BodyKind::Static && e.kind == BodyKind::Static) return t.movedByCode || e.movedByCode;
  return t.moved || e.moved;
}

}  // namespace

void PhysicsWorld::Impl::detectEntries(std::vector<TriggerEntry>& entries,
                                       std::vector<std::pair<platform::ObjectId, Pose>>& carried) {
  if (listsDirty) rebuildLists();
  movedSolids.clear();
  // One box around every moved solid: a resting trigger clear of it meets none of them.
  Aabb movedBounds{btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
                   btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT)};
  auto look = [this, &movedBounds](BodyRec& b) {
    if (b.moved || b.collidersStale) placeBoxes(b);
    if (!b.moved) return;
    for (std::uint32_t i : b.triggerRefs) triggers[i].moved = true;
    const bool meetsStatic = b.kind != BodyKind::Static || b.movedByCode;
    for (ColliderRec& c : b.colliders)
      if (!c.trigger) {
        movedSolids.push_back({c.box, &b, &c, false, false, meetsStatic});
        movedBounds.min.setMin(c.box.min);
        movedBounds.max.setMax(c.box.max);
      }
  };
  // The step has just walked much of memory: ask for what the walk below reads of each moving
  // body all at once, rather than meet each miss in turn.
  for (const BodyRec* b : moving) {
    __builtin_prefetch(&b->rigid->getWorldTransform());
    __builtin_prefetch(b->colliders.data());
  }
  for (BodyRec* b : moving) {
    // One read of the pose the step left, while it is in the cache, for both lists.
    const btTransform& end = b->rigid->getWorldTransform();
    const bool wasCarried = !sameTransform(b->stepStart, end);
    if (wasCarried && b->kind == BodyKind::Dynamic) carried.emplace_back(idOf(b->key), fromBt(end));
    b->moved = b->fresh || b->movedByCode || wasCarried;
    look(*b);
  }
  for (BodyRec* b : touched)
    if (b->enabled && b->kind == BodyKind::Static) {
      b->moved = true;
      look(*b);
    }

  overlappingNow.clear();
  for (const Overlap& o : overlapping)
    if (!needsTest(*o.trigger, *o.entrant)) overlappingNow.push_back(o);
  found.clear();
  for (ColliderRef& tr : triggers) {
    const bool trMoved = tr.moved;
    tr.moved = false;
    if (trMoved) {
      tr.box = tr.collider->box;
      for (ColliderRef& so : solids) so.box = so.collider->box;
    } else if (movedSolids.empty() || !overlap(tr.box, movedBounds)) {
      continue;
    }
    BodyRec& t = *tr.body;
    ColliderRec& tc = *tr.collider;
    for (const ColliderRef& so : trMoved ? solids : movedSolids) {
      if (so.body == &t || !overlap(tr.box, so.box)) continue;
      // Against a resting trigger every solid here moved: only two static bodies may skip the test.
      if (trMoved ? !needsTest(t, *so.body) : (tr.staticBody && !so.meetsStatic)) continue;
      BodyRec& e = *so.body;
      ColliderRec& ec = *so.collider;
      const Overlap pair{{t.key, tc.index, e.key, ec.index}, &t, &e};
      place(tc, t);
      place(ec, e);
      if (clearOfBox(tc, ec)) continue;  // neither entered nor near
      Touch touch;
      if (!sureBoxGap(tc, ec, touch.distance)) queries.contactPairTest(&tc.probe, &ec.probe, touch);
      if (std::binary_search(overlapping.begin(), overlapping.end(), pair)) {
        if (touch.near()) overlappingNow.push_back(pair);
        continue;
      }
      FoundEntry entry{kTimeBuckets, {t.serial, tc.index, e.serial, ec.index}, pair.key};
      if (touch.touching()) {
        entry.trigger = &tr;  // entered; when, only if another entry of the step asks
        entry.entrant = &so;
      } else {
        btScalar fraction = 1;
        if (!swept(tc, ec, fraction)) continue;
        entry.fraction = std::floor(fraction * kTimeBuckets);
      }
      found.push_back(entry);
      if (touch.near()) overlappingNow.push_back(pair);  // entered, and not yet clear of it
    }
  }
  if (found.size() > 1)
    for (FoundEntry& f : found) {
      if (!f.trigger) continue;
      ColliderRec& tc = *f.trigger->collider;
      ColliderRec& ec = *f.entrant->collider;
      place(tc, *f.trigger->body);
      place(ec, *f.entrant->body);
      btScalar fraction = 1;
      swept(tc, ec, fraction);
      f.fraction = std::floor(fraction * kTimeBuckets);
    }
  std::sort(overlappingNow.begin(), overlappingNow.end());
  overlapping.swap(overlappingNow);

  for (BodyRec* b : touched) {
    b->touched = false;
    b->movedByCode = false;
    b->moved = false;  // a static body moves again only when code moves it
    if (b->enabled) b->fresh = false;
  }
  touched.clear();

  std::sort(found.begin(), found.end());
  for (const FoundEntry& f : found) {
    const auto& [tkey, tci, ekey, eci] = f.pair;
    entries.push_back({idOf(tkey), idOf(ekey), tci, eci});
  }
}

}  // namespace engine::physics
