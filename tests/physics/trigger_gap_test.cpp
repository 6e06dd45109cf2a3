// Trigger tests work out the gap of a sphere, or of a box turned as the trigger is, to a box
// trigger from the shapes where the answer is sure, instead of asking Bullet's contact test.
// Wherever they do, that test must agree on both questions asked of it: touching, and near
// enough to stay inside. Solids are walked out from inside boxes of the tracks' sizes, turned
// and far from the origin, in fine steps through the touching and leaving distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/physics_impl.h"
#include "physics/physics_scenes.h"

namespace {

using namespace physicsscenes;
using engine::physics::ColliderRec;
using engine::physics::Tuning;

std::unique_ptr<ColliderRec> colliderOf(const engine::physics::Collider& c, const Tuning& tuning) {
  auto rec = std::make_unique<ColliderRec>();
  engine::physics::makeCollider(*rec, c, 0, tuning);
  return rec;
}

constexpr btScalar kLeave = 0.01f;  // a pair stays inside until this far apart

struct Nearest : btCollisionWorld::ContactResultCallback {
  btScalar distance = BT_LARGE_FLOAT;
  Nearest() { m_closestDistanceThreshold = kLeave; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    distance = std::min(distance, cp.getDistance());
    return 0;
  }
};

struct Queries {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

// Turns of the tracks' triggers: one on a bend, one every way, one tilted.
const btQuaternion kBend(btVector3(0, 1, 0), 0.52f), kEveryWay(btVector3(1, 2, 3).normalized(), 0.9f),
    kTilt(btVector3(0, 0, 1), 0.3f);

// How far a solid reaches from its centre, for the walks.
float reachOf(const engine::physics::Collider& c) {
  return c.shape == Shape::Sphere ? c.radius : std::max(c.size.x, std::max(c.size.y, c.size.z));
}

// A box trigger of a track's size and turn, and a solid walked through it.
struct Pair {
  const char* what;
  Vec3 size;
  btQuaternion turn;
  engine::physics::Collider solid;
};

struct Placed {
  std::unique_ptr<ColliderRec> trigger, solid;
};

// The pair's colliders, the trigger resting at `origin`.
Placed place(const Pair& p, btVector3 origin) {
  Tuning tuning;
  Placed out{colliderOf(box(p.size, true), tuning), colliderOf(p.solid, tuning)};
  out.trigger->start = out.trigger->end = btTransform(p.turn, origin);
  out.trigger->probe.setWorldTransform(out.trigger->end);
  return out;
}

TEST(TriggerGap, WhereTheGapIsSureBulletsContactTestAgrees) {
  const Pair cases[] = {
      {"a gate across the track", {5.5f, 3, 0.2f}, btQuaternion::getIdentity(), sphere(0.15f)},
      {"a gate turned on a bend", {5.5f, 3, 0.2f}, kBend, sphere(0.15f)},
      {"a catch box turned every way", {0.5f, 2, 2}, kEveryWay, sphere(0.3f)},
      {"the floor under the track", {400, 1, 400}, btQuaternion::getIdentity(), sphere(0.15f)},
      {"a box thinner than a marble", {1, 0.05f, 1}, kTilt, sphere(0.15f)},
      {"a confetti cannon through its gate", {0.5f, 2, 2}, btQuaternion::getIdentity(), box({0.4f, 0.4f, 0.4f})},
      {"a cannon through a gate turned every way", {0.5f, 2, 2}, kEveryWay, box({0.4f, 0.4f, 0.4f})},
      {"a flat box along a thin one", {1, 0.05f, 1}, kTilt, box({0.3f, 0.05f, 0.6f})},
      {"a long box through a gate on a bend", {5.5f, 3, 0.2f}, kBend, box({2, 0.5f, 0.5f})},
  };
  const btVector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 1, 0}, {1, 1, 1}, {-0.3f, 0.8f, 0.5f}};
  const btVector3 origin(37.5f, -12.25f, 141);  // far out, as the tracks' ends are
  Queries q;
  for (const Pair& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [trigger, solid] = place(c, origin);
    int sure = 0, asked = 0;
    for (const btVector3& d : directions) {
      const btVector3 along = d.normalized();
      const float reach = std::min(c.size.x, std::min(c.size.y, c.size.z)) + reachOf(c.solid) + 0.1f;
      for (float t = 0; t < reach; t += 0.0007f) {
        // A sphere rolls as it goes, which must change nothing; a box keeps the trigger's axes.
        const btQuaternion turn = c.solid.shape == Shape::Sphere ? btQuaternion(btVector3(0, 1, 0), t) : c.turn;
        solid->end = btTransform(turn, origin + quatRotate(c.turn, along * t));
        solid->probe.setWorldTransform(solid->end);
        btScalar gap = 0;
        if (!engine::physics::sureBoxGap(*trigger, *solid, gap)) {
          ++asked;
          continue;
        }
        ++sure;
        Nearest bullet;
        q.world.contactPairTest(&trigger->probe, &solid->probe, bullet);
        ASSERT_EQ(gap <= 0, bullet.distance <= 0) << "touching at " << t << " along " << d.x() << "," << d.y() << ","
                                                  << d.z() << ": gap " << gap << ", Bullet " << bullet.distance;
        ASSERT_EQ(gap <= kLeave, bullet.distance <= kLeave)
            << "near at " << t << " along " << d.x() << "," << d.y() << "," << d.z() << ": gap " << gap << ", Bullet "
            << bullet.distance;
      }
    }
    EXPECT_GT(sure, 0) << "the walk never left the box";
    EXPECT_GT(asked, 0) << "the walk never came near a threshold";
  }
}

struct Hit : btCollisionWorld::ConvexResultCallback {
  bool hit = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hit = true;
    return r.m_hitFraction;
  }
};

// A pair clear of a box trigger all through a step is ruled out before any query. Wherever that
// is said, Bullet's swept test must find no hit, and its contact test at the step's end nothing
// near. Each step starts on a walk out from inside the box and moves by `step`, in its axes.
TEST(TriggerGap, WhereAStepIsClearBulletsQueriesFindNothing) {
  struct Case {
    Pair pair;
    btVector3 step;
  };
  const Case cases[] = {
      {{"a marble rolling past a gate", {5.5f, 3, 0.2f}, btQuaternion::getIdentity(), sphere(0.15f)},
       {0, -0.05f, 0.3f}},
      {{"a fast marble across a turned catch box", {0.5f, 2, 2}, kEveryWay, sphere(0.3f)}, {0.6f, -0.2f, 0.1f}},
      {{"a confetti cannon sliding to its gate", {0.5f, 2, 2}, btQuaternion::getIdentity(), box({0.4f, 0.4f, 0.4f})},
       {2.0f / 60, 0, 0}},
      {{"a box along a gate on a bend", {5.5f, 3, 0.2f}, kBend, box({2, 0.5f, 0.5f})}, {0.2f, 0, 0.05f}},
  };
  const btVector3 directions[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 1, 0}, {1, 1, 1}, {-0.3f, 0.8f, -0.5f}};
  const btVector3 origin(-40, 2, 0.5f);
  Queries q;
  for (const auto& [c, step] : cases) {
    SCOPED_TRACE(c.what);
    const auto [trigger, solid] = place(c, origin);
    const btQuaternion solidTurn = c.solid.shape == Shape::Sphere ? btQuaternion(btVector3(0, 0, 1), 1.1f) : c.turn;
    int clear = 0, asked = 0;
    for (const btVector3& d : directions) {
      const btVector3 along = d.normalized();
      const float reach = std::max(c.size.x, std::max(c.size.y, c.size.z)) + reachOf(c.solid) + step.length();
      for (float t = 0; t < reach; t += 0.003f) {
        const btVector3 start = origin + quatRotate(c.turn, along * t);
        solid->start = btTransform(solidTurn, start);
        solid->end = btTransform(solidTurn, start + quatRotate(c.turn, step));
        solid->probe.setWorldTransform(solid->end);
        if (!engine::physics::clearOfBox(*trigger, *solid)) {
          ++asked;
          continue;
        }
        ++clear;
        Hit cast;
        btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(solid->shape.get()), solid->start,
                                            solid->end, &trigger->probe, trigger->shape.get(), trigger->end, cast, 0);
        ASSERT_FALSE(cast.hit) << "a hit from " << t << " along " << d.x() << "," << d.y() << "," << d.z();
        Nearest bullet;
        q.world.contactPairTest(&trigger->probe, &solid->probe, bullet);
        ASSERT_GT(bullet.distance, kLeave) << "near at " << t << " along " << d.x() << "," << d.y() << "," << d.z();
      }
    }
    EXPECT_GT(clear, 0) << "no step was clear";
    EXPECT_GT(asked, 0) << "every step was clear";
  }
}

// Only a box trigger and a sphere or a box in the same axes have a sure gap; every other pair
// goes to the test.
TEST(TriggerGap, OtherShapesAreLeftToTheTest) {
  Tuning tuning;
  struct Case {
    const char* what;
    Collider trigger, solid;
    btQuaternion solidTurn;
  };
  const btQuaternion identity = btQuaternion::getIdentity();
  const Case cases[] = {
      {"a sphere trigger", sphere(1, true), sphere(0.2f), identity},
      {"a box turned against the trigger", box({1, 1, 1}, true), box({0.2f, 0.2f, 0.2f}), {btVector3(0, 1, 0), 0.1f}},
      {"a box turned a hair", box({1, 1, 1}, true), box({0.2f, 0.2f, 0.2f}), {btVector3(1, 0, 0), 1e-4f}},
      {"a box entering a sphere trigger", sphere(1, true), box({0.2f, 0.2f, 0.2f}), identity},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ColliderRec> t = colliderOf(c.trigger, tuning);
    std::unique_ptr<ColliderRec> s = colliderOf(c.solid, tuning);
    t->end = btTransform::getIdentity();
    s->end = btTransform(c.solidTurn, btVector3(3, 0, 0));
    btScalar gap = 0;
    EXPECT_FALSE(engine::physics::sureBoxGap(*t, *s, gap)) << c.what;
  }
}

}  // namespace
