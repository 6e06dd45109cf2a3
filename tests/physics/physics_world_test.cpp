// The physics world on its own, with object ids made up by the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "physics/physics_scenes.h"

namespace {

using namespace physicsscenes;
using engine::physics::PhysicsWorld;
using engine::physics::TriggerEntry;

constexpr float kStep = 1.0f / 60;

// A world and the trigger entries its steps have reported so far.
struct Stepped {
  PhysicsWorld w;
  std::vector<TriggerEntry> entries;

  void run(int steps) {
    for (int i = 0; i < steps; ++i) w.step(kStep, entries);
  }
  std::vector<std::uint32_t> entrants() const {
    std::vector<std::uint32_t> out;
    for (const TriggerEntry& e : entries) out.push_back(e.entrant.index);
    return out;
  }
  // A static floor 1 thick, its top at y = 0, centred on the origin.
  void addFloor(std::uint32_t n, float width, float length) {
    w.add(id(n), body(BodyKind::Static, {box({width, 1, length})}), at({0, -0.5f, 0}));
  }
};

struct PhysicsWorldSteps : ::testing::Test, Stepped {};

// A marble of radius 0.2 to 0.3 at up to 60 units/s crosses a trigger 0.05 thick: caught
// exactly once from every start phase, and it never passes a wall.
TEST(PhysicsFast, ThinTriggerCatchesFastMarbleOnceAndWallsHold) {
  struct Case {
    float radius, speed;
  };
  const Case cases[] = {{0.2f, 10}, {0.2f, 60}, {0.25f, 35}, {0.3f, 60}};
  for (const Case& c : cases) {
    for (int phase = 0; phase < 16; ++phase) {
      SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " speed " << c.speed << " phase " << phase);
      const float start = float(phase) * c.speed * kStep / 16;  // every offset within one step's travel
      Stepped triggerWorld;
      triggerWorld.w.setGravity({0, 0, 0});
      triggerWorld.w.add(id(1), body(BodyKind::Static, {box({4, 4, 0.05f}, true)}), at({0, 0, 10}));
      triggerWorld.w.add(id(2), marble(c.radius), at({0, 0, start}));
      triggerWorld.w.setLinearVelocity(id(2), {0, 0, c.speed});
      triggerWorld.run(90);
      EXPECT_EQ(triggerWorld.entries.size(), 1u);
      EXPECT_GT(triggerWorld.w.pose(id(2)).position.z, 11);

      Stepped wallWorld;
      wallWorld.w.setGravity({0, 0, 0});
      wallWorld.w.add(id(1), body(BodyKind::Static, {box({4, 4, 0.1f})}), at({0, 0, 10}));
      wallWorld.w.add(id(2), marble(c.radius), at({0, 0, start}));
      wallWorld.w.setLinearVelocity(id(2), {0, 0, c.speed});
      for (int s = 0; s < 90; ++s) {
        wallWorld.run(1);
        ASSERT_LT(wallWorld.w.pose(id(2)).position.z, 10) << "after step " << s;
      }
    }
  }
}

// Code moving a collider in and out of a trigger: entry steps by how it moves. A driven
// (kinematic) body is swept, so crossing the trigger within one step counts; a teleported
// static body is only seen where it lands.
TEST_F(PhysicsWorldSteps, PositionWritesEnterWhenTheyArriveAndEveryReentryCounts) {
  struct Case {
    const char* name;
    BodyKind kind;
    std::vector<float> z;  // position written before each step
    std::vector<int> entrySteps;
  };
  const Case cases[] = {
      {"static in, stay, out, in", BodyKind::Static, {-3, 0, 0, -3, 0.1f}, {1, 4}},
      {"kinematic in, stay, out, in", BodyKind::Kinematic, {-3, 0, 0, -3, 0.1f}, {1, 4}},
      {"kinematic crosses within a step", BodyKind::Kinematic, {-3, 3, 3, -3}, {1, 3}},
      {"static teleports across", BodyKind::Static, {-3, 3, 3, -3}, {}},
      {"same pose written again", BodyKind::Kinematic, {0, 0, 0, 0}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    world.add(id(1), body(BodyKind::Static, {box({2, 2, 0.5f}, true)}), at({0, 0, 0}));
    world.add(id(2), body(c.kind, {box({0.5f, 0.5f, 0.5f})}), at({0, 0, -10}));
    std::vector<int> steps;
    for (std::size_t s = 0; s < c.z.size(); ++s) {
      world.setPosition(id(2), {0, 0, c.z[s]});
      std::vector<TriggerEntry> e;
      world.step(kStep, e);
      for (const TriggerEntry& x : e) {
        EXPECT_EQ(x.trigger, id(1));
        EXPECT_EQ(x.entrant, id(2));
        steps.push_back(int(s));
      }
    }
    EXPECT_EQ(steps, c.entrySteps);
  }
}

// The standings sweep: a kinematic trigger moving along z onto resting markers reports them
// in order of position, whatever their ids, also when it passes several in one step.
TEST(PhysicsSweep, MovingTriggerReportsRestingMarkersInOrderOfPosition) {
  struct Case {
    const char* name;
    BodyKind markerKind;
    float travelPerStep;
  };
  const Case cases[] = {
      {"static markers, slow sweep", BodyKind::Static, 0.1f},
      {"static markers, all in one step", BodyKind::Static, 30},
      {"sleeping dynamic markers, slow sweep", BodyKind::Dynamic, 0.25f},
      {"sleeping dynamic markers, all in one step", BodyKind::Dynamic, 30},
  };
  // Marker ids against their depth: the order of entry must follow depth, not id.
  const float depth[] = {-4, 7, 1, -12.46f, 3, 12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stepped s;
    s.addFloor(1, 40, 40);
    for (std::uint32_t i = 0; i < std::size(depth); ++i) {
      Body m = c.markerKind == BodyKind::Dynamic ? marble(0.3f) : body(BodyKind::Static, {sphere(0.3f)});
      s.w.add(id(10 + i), m, at({float(i) - 3, 0.3f, depth[i]}));
    }
    s.w.add(id(2), body(BodyKind::Kinematic, {box({20, 3, 0.2f}, true)}), at({0, 1.6f, 15}));  // clear of the floor
    s.run(240);  // the dynamic markers fall asleep
    ASSERT_TRUE(s.entries.empty());
    float z = 15;
    while (z > -20) {
      z -= c.travelPerStep;
      s.w.setPosition(id(2), {0, 1.6f, z});
      s.run(1);
    }
    std::vector<std::uint32_t> want(std::size(depth));
    std::iota(want.begin(), want.end(), 10u);
    std::sort(want.begin(), want.end(),
              [&](std::uint32_t a, std::uint32_t b) { return depth[a - 10] > depth[b - 10]; });
    EXPECT_EQ(s.entrants(), want);  // the floor is static and the sweep never touches it
  }
}

// Markers at the same depth reach the sweep together: creation order breaks the tie, not the
// id's slot (slots are reused).
TEST_F(PhysicsWorldSteps, SimultaneousEntriesGoByCreationOrder) {
  const std::uint32_t created[] = {20, 11, 15, 3};
  for (std::uint32_t i = 0; i < std::size(created); ++i)
    w.add(id(created[i]), body(BodyKind::Static, {sphere(0.3f)}), at({float(i), 0, 0}));
  w.add(id(1), body(BodyKind::Kinematic, {box({20, 3, 0.2f}, true)}), at({0, 0, 5}));
  run(1);
  w.setPosition(id(1), {0, 0, 0});
  run(1);
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{20, 11, 15, 3}));
}

// A marble rolling along a trigger face that is flush with what it rolls on enters once: solver
// noise at the face is no leaving and re-entering.
TEST(PhysicsFlush, RollingAlongAFlushTriggerFaceEntersOnce) {
  struct Case {
    const char* name;
    float triggerCentreY;  // the floor's top is y = 0; the trigger box is 1 high
  };
  const Case cases[] = {{"trigger top flush with the floor", -0.5f}, {"trigger bottom on the marble's top", 1.0f}};
  for (const Case& c : cases) {
    for (float push : {0.5f, 2.0f, 5.0f}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", push " << push);
      Stepped s;
      s.w.setGravity({0, -9.81f, push});
      s.addFloor(1, 10, 200);
      s.w.add(id(2), body(BodyKind::Static, {box({10, 1, 200}, true)}), at({0, c.triggerCentreY, 0}));
      s.w.add(id(3), marble(0.25f), at({0, 0.25f, -40}));
      for (int step = 0; step < 600 && s.w.pose(id(3)).position.z < 90; ++step) s.run(1);
      EXPECT_GT(s.w.pose(id(3)).position.z, -39) << "it rolled";
      EXPECT_EQ(s.entries.size(), 1u);
    }
  }
}

Collider shaped(Shape shape, float radius, float height, Vec3 size = {1, 1, 1}, bool trigger = false) {
  Collider c;
  c.shape = shape;
  c.radius = radius;
  c.height = height;
  c.size = size;
  c.trigger = trigger;
  return c;
}

// Each shape, dropped upright onto a floor, comes to rest with its centre at half its height
// (a capsule's height includes its caps).
TEST(PhysicsShapes, EveryShapeRestsAtHalfItsHeight) {
  struct Case {
    const char* name;
    Collider collider;
    float restY;
  };
  const Case cases[] = {
      {"sphere", shaped(Shape::Sphere, 0.4f, 0), 0.4f},
      {"box", shaped(Shape::Box, 0, 0, {0.5f, 0.6f, 0.7f}), 0.3f},
      {"capsule", shaped(Shape::Capsule, 0.2f, 1.0f), 0.5f},
      {"cylinder", shaped(Shape::Cylinder, 0.3f, 0.8f), 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stepped s;
    s.addFloor(1, 10, 10);
    s.w.add(id(2), body(BodyKind::Dynamic, {c.collider}), at({0, c.restY + 0.05f, 0}));
    s.run(120);
    EXPECT_NEAR(s.w.pose(id(2)).position.y, c.restY, 0.02f);
  }
}

// Each shape, a mesh included, can be a trigger that a falling marble enters once.
TEST(PhysicsShapes, EveryShapeCanBeATrigger) {
  struct Case {
    const char* name;
    Collider trigger;
  };
  const Case cases[] = {
      {"sphere", shaped(Shape::Sphere, 0.5f, 0, {}, true)},
      {"box", shaped(Shape::Box, 0, 0, {2, 0.05f, 2}, true)},
      {"capsule", shaped(Shape::Capsule, 0.3f, 2, {}, true)},
      {"cylinder", shaped(Shape::Cylinder, 1, 0.05f, {}, true)},
      {"ramp mesh", engine::physics::rampCollider({2, 2, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stepped s;
    Collider t = c.trigger;
    t.trigger = true;
    if (t.shape == Shape::Mesh) t.offset.position = {0, 0, -1};  // centre the ramp on the drop
    s.w.add(id(1), body(BodyKind::Static, {t}), at({0, 0, 0}));
    s.w.add(id(2), marble(0.25f), at({0, 3, 0}));
    s.run(90);
    EXPECT_EQ(s.entries.size(), 1u);
    EXPECT_LT(s.w.pose(id(2)).position.y, -3) << "a trigger does not stop it";
  }
}

// Sixteen marbles dropped from different heights onto a trigger enter in height order.
TEST_F(PhysicsWorldSteps, DroppedMarblesEnterInHeightOrder) {
  w.add(id(1), body(BodyKind::Static, {box({40, 0.05f, 4}, true)}), at({0, 0, 0}));
  std::vector<std::uint32_t> want;
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint32_t rank = (i * 7) % 16;  // scrambles heights against ids
    w.add(id(10 + i), marble(), at({float(i) * 1.5f - 12, 1 + 0.35f * float(rank), 0}));
  }
  for (std::uint32_t rank = 0; rank < 16; ++rank)
    for (std::uint32_t i = 0; i < 16; ++i)
      if ((i * 7) % 16 == rank) want.push_back(10 + i);
  run(120);
  EXPECT_EQ(entrants(), want);
}

// Entries are per collider pair: each solid collider of an object enters on its own, a
// trigger's own object never enters it, and a trigger on a moving object reports what it meets.
TEST_F(PhysicsWorldSteps, EachColliderEntersOnItsOwn) {
  // Trigger object: a solid floor with a trigger slab above it.
  w.add(id(1), body(BodyKind::Static, {box({10, 0.5f, 10}), box({10, 0.05f, 10}, true, {0, 1.5f, 0})}), at({0, 0, 0}));
  // A dumbbell of two solid spheres with a trigger sphere between them.
  Body dumbbell = body(BodyKind::Dynamic, {sphere(0.25f), sphere(0.25f, true), sphere(0.25f)});
  dumbbell.colliders[0].offset.position = {-0.5f, 0, 0};
  dumbbell.colliders[2].offset.position = {0.5f, 0.6f, 0};
  w.add(id(2), dumbbell, at({0, 4, 0}));
  run(240);
  struct Want {
    std::uint32_t trigger;
    int triggerCollider;
    std::uint32_t entrant;
    int entrantCollider;
  };
  const Want want[] = {
      {1, 1, 2, 0},  // the lower sphere crosses the slab
      {1, 1, 2, 2},  // then the upper one
      {2, 1, 1, 0},  // the dumbbell tips over and its trigger meets the floor
  };
  ASSERT_EQ(entries.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].trigger, id(want[i].trigger));
    EXPECT_EQ(entries[i].triggerCollider, want[i].triggerCollider);
    EXPECT_EQ(entries[i].entrant, id(want[i].entrant));
    EXPECT_EQ(entries[i].entrantCollider, want[i].entrantCollider);
  }
  EXPECT_LT(w.pose(id(2)).position.y, 0.6f) << "the dumbbell rests on the trigger object's floor";
  EXPECT_GT(w.pose(id(2)).position.y, 0.2f);
}

// Two triggers of one object, each with its own set: three bodies driven between them, some
// resting while others move, enter each trigger only as they come into it.
TEST_F(PhysicsWorldSteps, EachTriggerKeepsItsOwnSetWhileOthersComeAndGo) {
  w.add(id(1), body(BodyKind::Static, {box({1, 1, 1}, true, {-2, 0, 0}), box({1, 1, 1}, true, {2, 0, 0})}),
        at({0, 0, 0}));
  for (std::uint32_t n : {2u, 3u, 4u}) w.add(id(n), body(BodyKind::Kinematic, {sphere(0.2f)}), at({0, 5, 0}));
  constexpr float kOut = 9, kA = -2, kB = 2;
  struct Step {
    std::vector<float> x;  // of bodies 2, 3, 4 (y 0 but kOut: y 5), written before the step
    std::vector<std::pair<int, std::uint32_t>> entries;  // (trigger collider, entrant)
  };
  const Step steps[] = {
      {{kA, kA, kB}, {{0, 2}, {0, 3}, {1, 4}}},
      {{kB, kA + 0.2f, kB}, {{1, 2}}},  // 2 leaves A for B; 3 moves within A; 4 rests in B
      {{kA, kA + 0.2f, kB}, {{0, 2}}},  // 2 back in A: it left it
      {{kA, kOut, kB}, {}},             // 3 leaves; the others rest
      {{kA, kA, kB - 0.2f}, {{0, 3}}},  // 3 back; 4 moves within B
  };
  for (std::size_t s = 0; s < std::size(steps); ++s) {
    SCOPED_TRACE(s);
    for (std::uint32_t n = 2; n <= 4; ++n) {
      const float x = steps[s].x[n - 2];
      w.setPosition(id(n), x == kOut ? Vec3{0, 5, 0} : Vec3{x, 0, 0});
    }
    entries.clear();
    run(1);
    std::vector<std::pair<int, std::uint32_t>> got;
    for (const TriggerEntry& e : entries) got.emplace_back(e.triggerCollider, e.entrant.index);
    EXPECT_EQ(got, steps[s].entries);
  }
}

TEST_F(PhysicsWorldSteps, StaticOverlapsAtLoadAreNotEntriesButSpawningInsideIs) {
  w.add(id(1), body(BodyKind::Static, {box({4, 4, 4}, true)}), at({0, 0, 0}));
  w.add(id(2), body(BodyKind::Static, {box({10, 0.5f, 10})}), at({0, 0, 0}));  // floor through it
  w.add(id(3), body(BodyKind::Kinematic, {sphere(0.3f)}), at({1, 1, 0}));
  run(3);
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{3}));
}

// An inactive object takes no part; back again inside a trigger it enters again, and a
// disabled gate releases the marble resting against it.
TEST_F(PhysicsWorldSteps, DisabledBodiesTakeNoPartAndComeBack) {
  w.add(id(1), body(BodyKind::Static, {box({20, 0.5f, 40}, false)}), at({0, -0.25f, 0}));  // floor
  w.add(id(2), body(BodyKind::Static, {box({20, 4, 6}, true)}), at({0, 2, -3}));           // zone before the gate
  w.add(id(3), body(BodyKind::Static, {box({20, 4, 0.2f})}), at({0, 2, 0}));               // gate
  w.setGravity({0, -9.81f, 3});  // pushes along +z, against the gate
  w.add(id(4), marble(), at({0, 0.25f, -5}));
  run(300);  // rests against the gate, asleep
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{4}));
  EXPECT_LT(w.pose(id(4)).position.z, 0);

  w.setEnabled(id(2), false);
  w.setEnabled(id(2), true);  // the marble is still inside: a new entry
  run(1);
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{4, 4}));

  w.setEnabled(id(4), false);
  const float zDisabled = w.pose(id(4)).position.z;
  w.setEnabled(id(3), false);
  run(60);
  EXPECT_EQ(w.pose(id(4)).position.z, zDisabled) << "a disabled body does not move";
  w.setEnabled(id(4), true);
  run(120);
  EXPECT_GT(w.pose(id(4)).position.z, 1) << "the gate is gone: the marble rolls on";
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{4, 4, 4})) << "back inside the zone, it entered again";
}

TEST_F(PhysicsWorldSteps, RemovedBodiesReportNothingMore) {
  w.add(id(1), body(BodyKind::Static, {box({4, 0.05f, 4}, true)}), at({0, 0, 0}));
  w.add(id(2), marble(), at({0, 0.3f, 0}));
  w.add(id(3), marble(), at({0, 3, 0}));
  run(10);
  ASSERT_EQ(entrants(), (std::vector<std::uint32_t>{2}));
  w.remove(id(3));
  w.remove(id(1));
  EXPECT_FALSE(w.has(id(1)));
  w.add(id(1), body(BodyKind::Static, {box({4, 0.05f, 4}, true)}), at({0, -5, 0}));
  run(120);
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{2, 2})) << "only the surviving marble, once per trigger";
  EXPECT_EQ(w.bodyCount(), 2u);
}

TEST_F(PhysicsWorldSteps, NoStepNoMotionNoEntries) {
  w.add(id(1), body(BodyKind::Static, {box({4, 0.05f, 4}, true)}), at({0, 0, 0}));
  w.add(id(2), marble(), at({0, 0.1f, 0}));
  const float dts[] = {0.0f, -kStep, std::nanf("")};
  for (float dt : dts) w.step(dt, entries);
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(w.movedDynamics().empty());
  EXPECT_EQ(w.pose(id(2)).position.y, 0.1f);
  run(1);
  EXPECT_EQ(entries.size(), 1u);
  ASSERT_EQ(w.movedDynamics().size(), 1u);
  EXPECT_EQ(w.movedDynamics()[0].first, id(2));
}

TEST_F(PhysicsWorldSteps, NonFiniteWritesAreIgnored) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  w.add(id(1), body(BodyKind::Static, {box({4, 0.05f, 4}, true)}), at({0, 0, 0}));
  w.add(id(2), marble(), at({0, 1, 0}));
  w.add(id(3), body(BodyKind::Kinematic, {sphere(0.2f)}), at({3, 3, 3}));
  w.add(id(4), marble(), at({nan, 0, 0}));  // starts at the origin instead
  w.setPosition(id(2), {nan, 1, 0});
  w.setPose(id(3), {{1, 2, 3}, {nan, 0, 0, 1}});
  w.setLinearVelocity(id(2), {0, inf, 0});
  w.setGravity({0, nan, 0});
  run(60);
  EXPECT_LT(w.pose(id(2)).position.y, 0) << "still falling under the old gravity";
  EXPECT_EQ(w.pose(id(3)).position, (Vec3{3, 3, 3}));
  EXPECT_TRUE(std::isfinite(w.pose(id(4)).position.y));
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{4, 2}));
}

// Final state of a marble race on the track, for determinism checks.
struct RaceResult {
  std::vector<std::uint32_t> order;
  std::vector<float> finalCoordinates;
  friend bool operator==(const RaceResult&, const RaceResult&) = default;
};

RaceResult race(Vec3 offset) {
  Stepped s;
  addAll(s.w, trackBodies(), 1);
  addAll(s.w, marbleBodies(offset), 10);
  s.run(60 * 12);
  RaceResult r;
  r.order = s.entrants();
  for (std::uint32_t i = 0; i < 16; ++i) {
    const Vec3 p = s.w.pose(id(10 + i)).position;
    r.finalCoordinates.insert(r.finalCoordinates.end(), {p.x, p.y, p.z});
  }
  return r;
}

TEST(PhysicsDeterminism, SameStartSameRaceOtherStartOtherRace) {
  const RaceResult a = race({});
  EXPECT_EQ(a.order.size(), 16u) << "every marble reaches the finish once";
  EXPECT_EQ(race({}), a);
  const RaceResult b = race({0.01f, 0, 0});
  EXPECT_NE(b.finalCoordinates, a.finalCoordinates);
}

// Generated track pieces: where they start and end, and what they are made of.
TEST(PhysicsTrackMeshes, PiecesStartAtTheOriginAndEndWhereDescribed) {
  using engine::physics::Chute;
  using engine::physics::Ramp;
  struct Case {
    const char* name;
    Collider mesh;
    Vec3 endCentre;
    std::size_t triangles;
    std::size_t perStation;  // vertices per cross-section: 2 for a floor, 4 with walls
  };
  const Case cases[] = {
      {"ramp without walls", engine::physics::rampCollider({10, 2, 3, 0}), {0, -3, 10}, 2, 2},
      {"ramp with walls", engine::physics::rampCollider({10, 2, 3, 0.5f}), {0, -3, 10}, 6, 4},
      {"right turn", engine::physics::chuteCollider({5, 90, 2, 1, 0.5f, 0}), {5, -1, 5}, 9 * 6, 4},
      {"left turn", engine::physics::chuteCollider({5, -90, 2, 1, 0, 3}), {-5, -1, 5}, 3 * 2, 2},
      {"half circle", engine::physics::chuteCollider({4, 180, 1, 0, 0, 18}), {8, 0, 0}, 18 * 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.shape, Shape::Mesh);
    ASSERT_EQ(c.mesh.indices.size(), 3 * c.triangles);
    for (std::uint32_t i : c.mesh.indices) EXPECT_LT(i, c.mesh.vertices.size());
    const std::size_t perStation = c.perStation;
    const Vec3 start = (c.mesh.vertices[0] + c.mesh.vertices[1]) * 0.5f;
    const Vec3 end = (c.mesh.vertices[c.mesh.vertices.size() - perStation] +
                      c.mesh.vertices[c.mesh.vertices.size() - perStation + 1]) *
                     0.5f;
    EXPECT_NEAR(start.x, 0, 1e-5);
    EXPECT_NEAR(start.y, 0, 1e-5);
    EXPECT_NEAR(start.z, 0, 1e-5);
    EXPECT_NEAR(end.x, c.endCentre.x, 1e-4);
    EXPECT_NEAR(end.y, c.endCentre.y, 1e-4);
    EXPECT_NEAR(end.z, c.endCentre.z, 1e-4);
  }
}

// A marble rolls down a generated ramp, round a walled chute and into a trigger, once.
TEST_F(PhysicsWorldSteps, MarbleRollsDownRampAndChuteIntoTriggerOnce) {
  w.add(id(1), body(BodyKind::Static, {engine::physics::rampCollider({8, 3, 3, 1})}), at({0, 0, 0}));
  w.add(id(2), body(BodyKind::Static, {engine::physics::chuteCollider({6, 90, 3, 0.5f, 1.5f, 0})}), at({0, -3, 8}));
  // The chute ends at (6, -3.5, 14) heading +x; a trigger across it just after its end.
  w.add(id(3), body(BodyKind::Static, {box({0.05f, 3, 4}, true)}), at({5.9f, -2.5f, 14}));
  w.add(id(4), marble(), at({0, 0.3f, 0.3f}));
  for (int s = 0; s < 600 && entries.empty(); ++s) run(1);
  run(120);
  EXPECT_EQ(entrants(), (std::vector<std::uint32_t>{4}));
}

}  // namespace
