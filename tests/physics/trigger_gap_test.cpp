// Trigger tests work out a sphere's gap to a box trigger from the shapes where the answer is
// sure, instead of asking Bullet's contact test. Wherever they do, that test must agree on both
// questions asked of it: touching, and near enough to stay inside. Spheres are walked out from
// inside boxes of the tracks' sizes, turned and far from the origin, in fine steps through the
// touching and leaving distances.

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

TEST(TriggerGap, WhereTheGapIsSureBulletsContactTestAgrees) {
  struct Case {
    const char* what;
    Vec3 size;
    btQuaternion turn;
    float radius;
  };
  const Case cases[] = {
      {"a gate across the track", {5.5f, 3, 0.2f}, btQuaternion::getIdentity(), 0.15f},
      {"a gate turned on a bend", {5.5f, 3, 0.2f}, btQuaternion(btVector3(0, 1, 0), 0.52f), 0.15f},
      {"a catch box turned every way", {0.5f, 2, 2}, btQuaternion(btVector3(1, 2, 3).normalized(), 0.9f), 0.3f},
      {"the floor under the track", {400, 1, 400}, btQuaternion::getIdentity(), 0.15f},
      {"a box thinner than a marble", {1, 0.05f, 1}, btQuaternion(btVector3(0, 0, 1), 0.3f), 0.15f},
  };
  const btVector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 1, 0}, {1, 1, 1}, {-0.3f, 0.8f, 0.5f}};
  const btVector3 origin(37.5f, -12.25f, 141);  // far out, as the tracks' ends are
  Queries q;
  Tuning tuning;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ColliderRec> trigger = colliderOf(box(c.size, true), tuning);
    std::unique_ptr<ColliderRec> marble = colliderOf(sphere(c.radius), tuning);
    trigger->end = btTransform(c.turn, origin);
    trigger->probe.setWorldTransform(trigger->end);
    int sure = 0, asked = 0;
    for (const btVector3& d : directions) {
      const btVector3 along = d.normalized();
      const float reach = std::min(c.size.x, std::min(c.size.y, c.size.z)) + c.radius + 0.1f;
      for (float t = 0; t < reach; t += 0.0007f) {
        marble->end = btTransform(btQuaternion(btVector3(0, 1, 0), t), origin + quatRotate(c.turn, along * t));
        marble->probe.setWorldTransform(marble->end);
        btScalar gap = 0;
        if (!engine::physics::sureSphereBoxGap(*trigger, *marble, gap)) {
          ++asked;
          continue;
        }
        ++sure;
        Nearest bullet;
        q.world.contactPairTest(&trigger->probe, &marble->probe, bullet);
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

// Only a box trigger and a sphere have a sure gap; every other pair goes to the test.
TEST(TriggerGap, OtherShapesAreLeftToTheTest) {
  Tuning tuning;
  struct Case {
    const char* what;
    Collider trigger, solid;
  };
  const Case cases[] = {
      {"a sphere trigger", sphere(1, true), sphere(0.2f)},
      {"a box entering", box({1, 1, 1}, true), box({0.2f, 0.2f, 0.2f})},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ColliderRec> t = colliderOf(c.trigger, tuning);
    std::unique_ptr<ColliderRec> s = colliderOf(c.solid, tuning);
    t->end = btTransform::getIdentity();
    s->end = btTransform(btQuaternion::getIdentity(), btVector3(3, 0, 0));
    btScalar gap = 0;
    EXPECT_FALSE(engine::physics::sureSphereBoxGap(*t, *s, gap)) << c.what;
  }
}

}  // namespace
