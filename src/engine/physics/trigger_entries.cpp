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
// Each trigger collider keeps the sorted set of solid colliders overlapping it after the last
// step; after this one, the pairs tested are merged against it, and the pairs new to it that
// touch or passed through are the entries. A pair leaves the set only once it is
// kLeaveDistance apart, so an object with several colliders can enter several times and leaving
// then re-entering counts again. Disabled bodies take no part; their pairs are forgotten, so
// they enter again when re-enabled inside a trigger.
// Only pairs with a body that moved are tested; every other pair keeps its state, which is what
// testing it again would give. A body moved when the step carried it, code moved it, or it was
// added or enabled since its last step. Two static bodies are tested only when code moved one
// of them (the track floor does not enter the finish line, nor a static body added inside a
// static trigger). The colliders of a body that moved get one swept box each per step; the
// boxes of resting bodies stay as they were, around where they rest.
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

// Which bodies moved in this step, their colliders' boxes, and their solid colliders.
void PhysicsWorld::Impl::findMoved(std::vector<std::pair<platform::ObjectId, Pose>>& carried) {
  movedSolids.clear();
  movedBounds = {btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
                 btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT)};
  auto look = [this](BodyRec& b) {
    if (!b.moved) return;
    placeBoxes(b);
    for (ColliderRec& c : b.colliders)
      if (!c.trigger) {
        movedSolids.push_back({c.box, &b, &c});
        movedBounds.min.setMin(c.box.min);
        movedBounds.max.setMax(c.box.max);
      }
  };
  for (BodyRec* b : moving) {
    const btTransform& end = b->rigid->getWorldTransform();
    const bool wasCarried = !sameTransform(b->stepStart, end);
    if (wasCarried && b->kind == BodyKind::Dynamic) carried.emplace_back(idOf(b->key), fromBt(end));
    b->moved = b->fresh || b->movedByCode || wasCarried;
    look(*b);
  }
  for (BodyRec* b : changed)
    if (b->enabled && b->kind == BodyKind::Static) {
      b->moved = true;
      look(*b);
    }
}

// The solid colliders a trigger has to be tested against in this step, tested, in the order of
// its set: every solid whose box meets the trigger's, but those of its own body and those whose
// pair keeps its state.
void PhysicsWorld::Impl::testPairs(ColliderRef& tr) {
  tested.clear();
  BodyRec& t = *tr.body;
  if (t.moved) {
    tr.box = tr.collider->box;
  } else if (movedSolids.empty() || !overlap(tr.box, movedBounds)) {
    return;  // clear of every solid that moved
  }
  ColliderRec& tc = *tr.collider;
  for (ColliderRef& so : t.moved ? solids : movedSolids) {
    if (t.moved) so.box = so.collider->box;
    if (so.body == &t || !overlap(tr.box, so.box) || !needsTest(t, *so.body)) continue;
    ColliderRec& ec = *so.collider;
    place(tc, t);
    place(ec, *so.body);
    if (clearOfBox(tc, ec)) continue;  // neither entered nor near
    Touch touch;
    if (!sureBoxGap(tc, ec, touch.distance)) queries.contactPairTest(&tc.probe, &ec.probe, touch);
    tested.push_back({{so.body->key, ec.index, so.body}, &so, touch.touching(), touch.near()});
  }
  std::sort(tested.begin(), tested.end(), [](const Tested& a, const Tested& b) { return a.pair < b.pair; });
}

// The trigger's set after this step: this step's tests merged against the set after the last.
// A pair in both stays while near; a tested pair new to the set enters when it touches now or
// passed through during the step, and stays in while near; a pair left untested keeps its
// state.
void PhysicsWorld::Impl::mergeOverlaps(ColliderRef& tr) {
  BodyRec& t = *tr.body;
  std::vector<Overlap>& last = tr.collider->overlaps;
  if (tested.empty() && last.empty()) return;
  overlapsNow.clear();
  auto was = last.begin();
  auto keepUntested = [&](const Overlap& o) {
    if (!needsTest(t, *o.body)) overlapsNow.push_back(o);
  };
  for (const Tested& p : tested) {
    for (; was != last.end() && *was < p.pair; ++was) keepUntested(*was);
    if (was != last.end() && !(p.pair < *was)) {
      if (p.near) overlapsNow.push_back(p.pair);
      ++was;
      continue;
    }
    ColliderRec& ec = *p.solid->collider;
    btScalar fraction = 1;  // when within the step it first touched: for one touching, asked only if needed
    if (!p.touching && !swept(*tr.collider, ec, fraction)) continue;
    const BodyRec& e = *p.solid->body;
    found.push_back({std::floor(fraction * kTimeBuckets),
                     {t.serial, tr.collider->index, e.serial, ec.index},
                     {idOf(t.key), idOf(e.key), tr.collider->index, ec.index},
                     p.touching ? &tr : nullptr,
                     p.solid});
    if (p.near) overlapsNow.push_back(p.pair);  // entered, and not yet clear of it
  }
  for (; was != last.end(); ++was) keepUntested(*was);
  last.swap(overlapsNow);
}

void PhysicsWorld::Impl::detectEntries(std::vector<TriggerEntry>& entries,
                                       std::vector<std::pair<platform::ObjectId, Pose>>& carried) {
  if (listsDirty) rebuildLists();
  findMoved(carried);
  found.clear();
  for (ColliderRef& tr : triggers) {
    testPairs(tr);
    mergeOverlaps(tr);
  }
  // A touching entry's time orders it only against others of the step.
  if (found.size() > 1)
    for (FoundEntry& f : found)
      if (f.trigger) {
        ColliderRec& tc = *f.trigger->collider;
        ColliderRec& ec = *f.solid->collider;
        place(tc, *f.trigger->body);
        place(ec, *f.solid->body);
        btScalar fraction = 1;
        swept(tc, ec, fraction);
        f.fraction = std::floor(fraction * kTimeBuckets);
      }
  for (BodyRec* b : changed) b->fresh = b->movedByCode = b->moved = false;
  changed.clear();
  std::sort(found.begin(), found.end());
  for (const FoundEntry& f : found) entries.push_back(f.entry);
}

}  // namespace engine::physics
