// Contact hits: the impulse of a new touch between solid bodies, read after each step.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/physics_scenes.h"

namespace {

using namespace physicsscenes;
using engine::physics::ContactHit;
using engine::physics::PhysicsWorld;
using engine::physics::TriggerEntry;

constexpr float kStep = 1.0f / 60;

struct Hit {
  int step;
  ContactHit hit;
};

// Steps w, keeping every hit with the step that reported it.
std::vector<Hit> run(PhysicsWorld& w, int steps) {
  std::vector<Hit> out;
  std::vector<TriggerEntry> entries;
  for (int s = 0; s < steps; ++s) {
    w.step(kStep, entries);
    for (const ContactHit& h : w.hits()) out.push_back({s, h});
  }
  return out;
}

void addFloor(PhysicsWorld& w) { w.add(id(1), body(BodyKind::Static, {box({10, 1, 10})}), at({0, -0.5f, 0})); }

// A marble dropped onto a floor hits once, as it lands, with about the impulse that stops
// and bounces it (mass x speed x (1 + restitution)); lying there afterwards is no hit.
TEST(ContactHits, ADropHitsOnceWithTheImpulseOfItsSpeed) {
  const float heights[] = {0.05f, 0.5f, 2.0f};
  float previous = 0;
  for (float h : heights) {
    SCOPED_TRACE(h);
    PhysicsWorld w;
    w.setReportHits(true);
    addFloor(w);
    const Body m = marble();
    w.add(id(2), m, at({0, m.colliders[0].radius + h, 0}));
    const std::vector<Hit> hits = run(w, 240);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].hit.a, id(1));
    EXPECT_EQ(hits[0].hit.b, id(2));
    const float expected = m.mass * std::sqrt(2 * 9.81f * h) * (1 + m.restitution);
    EXPECT_NEAR(hits[0].hit.impulse, expected, 0.3f * expected + 0.2f);
    EXPECT_GT(hits[0].hit.impulse, previous);
    previous = hits[0].hit.impulse;
  }
}

// Rolling down a ramp makes new contact points all the time; they press with about the
// marble's weight per step, far below the hit of even a short drop.
TEST(ContactHits, RollingTouchesStayFarBelowADrop) {
  PhysicsWorld w;
  w.setReportHits(true);
  std::uint32_t n = 1;
  for (const Placed& p : trackBodies()) w.add(id(n++), p.body, p.pose);
  const float z = 2, surface = -Track::kDrop * z / Track::kLength;
  w.add(id(n), marble(), at({0, surface + 0.26f, z}));
  const std::vector<Hit> hits = run(w, 360);
  ASSERT_FALSE(hits.empty());
  for (const Hit& h : hits) {
    if (h.step > 5) {
      EXPECT_LT(h.hit.impulse, 0.3f) << "step " << h.step;
    }
  }
}

// Two marbles meeting head on: one hit naming both, whichever was added first as a.
TEST(ContactHits, TwoMarblesMeetingAreOneHit) {
  PhysicsWorld w;
  w.setGravity({0, 0, 0});
  w.setReportHits(true);
  w.add(id(7), marble(), at({0, 0, 2}));
  w.add(id(3), marble(), at({0, 0, 0}));
  w.setLinearVelocity(id(7), {0, 0, -2});
  w.setLinearVelocity(id(3), {0, 0, 2});
  const std::vector<Hit> hits = run(w, 60);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].hit.a, id(7));
  EXPECT_EQ(hits[0].hit.b, id(3));
  EXPECT_GT(hits[0].hit.impulse, 2.0f);  // each had 2 units/s towards the other
}

// Reading the hits leaves the simulation as it is, and a world that does not report them
// lists none.
TEST(ContactHits, ReportingChangesNothingAndIsOffByDefault) {
  auto world = [](PhysicsWorld& w) {
    std::uint32_t n = 1;
    for (const Placed& p : trackBodies()) w.add(id(n++), p.body, p.pose);
    for (int i = 0; i < 6; ++i) w.add(id(n++), marble(), at({-2.0f + 0.8f * float(i), 1.0f + 0.3f * float(i), 1}));
    return n;
  };
  PhysicsWorld quiet, reporting;
  const std::uint32_t last = world(quiet);
  world(reporting);
  reporting.setReportHits(true);
  std::vector<TriggerEntry> entries;
  bool anyHit = false;
  for (int s = 0; s < 300; ++s) {
    quiet.step(kStep, entries);
    reporting.step(kStep, entries);
    EXPECT_TRUE(quiet.hits().empty());
    anyHit = anyHit || !reporting.hits().empty();
  }
  EXPECT_TRUE(anyHit);
  for (std::uint32_t n = 1; n < last; ++n) {
    const Pose a = quiet.pose(id(n)), b = reporting.pose(id(n));
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.position.z, b.position.z);
  }
}

}  // namespace
