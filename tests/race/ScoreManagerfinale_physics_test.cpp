/*
 * Drops five dynamic spheres through two trigger boxes towards a solid floor, so that the entries
 * come from the physics simulation and not from calls in the test. The helpers build the bodies,
 * which the test attaches to objects it has already positioned. After a fixed run of frames it
 * reads the result from the store, the racers' tags and the podium.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "race/checkpoint.h"
#include "race_fixture.h"

namespace gametest {
namespace {

namespace physics = engine::physics;
using platform::Vec3;

physics::Body staticBox(Vec3 size, bool trigger) {
  physics::Body b;
  b.kind = physics::BodyKind::Static;
  physics::Collider c;
  c.shape = physics::Shape::Box;
  c.size = size;
  c.trigger = trigger;
  b.colliders.push_back(c);
  return b;
}

physics::Body marble() {
  physics::Body b;
  b.kind = physics::BodyKind::Dynamic;
  physics::Collider c;
  c.shape = physics::Shape::Sphere;
  c.radius = 0.25f;
  b.colliders.push_back(c);
  return b;
}

// Racers dropped side by side at different heights fall through a checkpoint and then the
// finish trigger, lowest first; the store, the tags and the podium follow.
TEST_F(FinishLineTest, PhysicsCarriesTheRacersThroughCheckpointAndFinish) {
  Podium p = buildPodium();
  store().SetInt("pol", 40);
  p.trigger->setPosition({0, 0, 0});
  rt->addBody(p.trigger, staticBox({20, 0.5f, 4}, true));
  platform::Object cp = rt->create("checkpoint");
  cp->add<marbles::checkpoint>();
  cp->setPosition({0, 3, 0});
  rt->addBody(cp, staticBox({20, 0.5f, 4}, true));
  platform::Object floor = rt->create("floor");
  floor->setPosition({0, -3, 0});
  rt->addBody(floor, staticBox({20, 1, 4}, false));

  const struct {
    const char* code;
    float height;
  } racers[] = {{"ita", 8}, {"pol", 5}, {"cze", 6}, {"swe", 7}, {"bra", 9}};
  std::vector<platform::Object> objects;  // flag objects share the racers' names
  for (std::size_t i = 0; i < std::size(racers); ++i) {
    platform::Object r = objects.emplace_back(rt->create(racers[i].code));
    // The racers start 3 units apart in x, from -8 to 4, and with a radius of 0.25 they fall
    // without touching each other.
    r->setPosition({-8.0f + 3.0f * static_cast<float>(i), racers[i].height, 0});
    rt->addBody(r, marble());
  }
  rt->frames(150);
  // Ascending drop height gives the order: pol 5, cze 6, swe 7, ita 8, bra 9. The last three of
  // the eight slots stay empty.
  EXPECT_EQ(slots(), "pol,cze,swe,ita,bra,,,");
  // The win adds 5 to the 40 stored beforehand.
  EXPECT_EQ(store().GetInt("pol"), 45);
  EXPECT_EQ(store().GetInt("cze"), 3);
  EXPECT_EQ(store().GetInt("swe"), 1);
  EXPECT_EQ(store().GetInt("ita"), 0);
  // These follow the order of the racers array, not the finish: pol, at index 1, reaches the
  // checkpoint first and the others are demoted.
  const char* const tags[] = {"zero", "first", "zero", "zero", "zero"};
  for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->tag(), tags[i]) << racers[i].code;
  EXPECT_EQ(markers(p), "1111");
  EXPECT_TRUE(p.finish->activeSelf());
  const char* const podium[] = {"pol", "cze", "swe", "ita"};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(flags(p.places()[k]->bank), only(podium[k])) << podium[k];
  EXPECT_EQ(flags(p.first->bank1), only("pol"));
  EXPECT_TRUE(p.confetti->activeSelf());
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

}  // namespace
}  // namespace gametest
