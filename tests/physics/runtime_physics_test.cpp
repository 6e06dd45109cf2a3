// Physics through the runtime: scenes built in code or from tiny scene files, entries
// dispatched to components, time scale, active flags, destruction and the Mover.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_components.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "physics/physics_scenes.h"
#include "platform/component.h"
#include "platform/host.h"
#include "support/fixture.h"

namespace {

using namespace physicsscenes;
using platform::Object;

// Records every entry as "TRIGGER: ENTRANT" in one list shared by all spies of a test.
struct EntrySpy : platform::Component {
  // A static pointer, so spies on different objects add to one list, in the order in which their
  // entries are dispatched. It doesn't own the list: the fixture points it at its own vector
  // before each test and clears it afterwards, and an entry dispatched while it is null would
  // crash.
  static std::vector<std::string>* record;
  void triggerEnter(Object entrant) override { record->push_back(self().name() + ": " + entrant->name()); }
};
std::vector<std::string>* EntrySpy::record = nullptr;

// Destroys whatever enters, after recording it.
struct DestroyEntrant : EntrySpy {
  void triggerEnter(Object entrant) override {
    // The qualified call runs the recording version directly. It comes first because the name has
    // to be read while the entrant still exists.
    EntrySpy::triggerEnter(entrant);
    entrant->destroy();
  }
};

// Member order matters: members are destroyed in reverse, so the runtime goes first, while the
// registry and log list it was given pointers or references to still exist.
struct PhysicsRuntime : ::testing::Test {
  platform::Registry registry;
  std::vector<testsupport::LogLine> lines;
  std::vector<std::string> entries;
  std::unique_ptr<engine::Runtime> rt;

  void SetUp() override {
    engine::registerPhysicsComponents(registry);
    platform::Registrar<EntrySpy>(registry, "EntrySpy");
    EntrySpy::record = &entries;
    rt = make(0);
  }
  void TearDown() override { EntrySpy::record = nullptr; }

  // Builds a runtime that logs into lines. Callers write rt = make(...), which would construct the
  // new runtime before the assignment released the old one, hence the explicit reset. Object
  // handles from the earlier runtime shouldn't be used after this call.
  std::unique_ptr<engine::Runtime> make(std::uint64_t seed, std::filesystem::path scenes = {}) {
    rt.reset();  // one host at a time
    engine::RuntimeOptions o = testsupport::captureOptions(lines, &registry);
    o.seed = seed;
    o.scenesDir = std::move(scenes);
    return std::make_unique<engine::Runtime>(std::move(o));
  }

  // Creates a named object, moves it and only then attaches the body, so the object already stands
  // at its position when the body is added.
  Object place(const std::string& name, Vec3 position, const Body& b) {
    Object o = rt->create(name);
    o->setPosition(position);
    rt->addBody(o, b);
    return o;
  }

  // The captured trigger lines in log order. rfind with position 0 matches only at the start of
  // the text, so a line that merely contains the word is left out.
  std::vector<std::string> triggerLines() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.level == platform::LogLevel::Info && l.text.rfind("trigger ", 0) == 0) out.push_back(l.text);
    return out;
  }

  // Joins the captured errors, one per line. An empty result means none were logged, so it serves
  // both as a check and as the message when a scene fails to start.
  std::string errors() const {
    std::string out;
    for (const auto& l : lines)
      if (l.level == platform::LogLevel::Error) out += l.text + "\n";
    return out;
  }
};

TEST_F(PhysicsRuntime, MarbleDownARampEntersTheTriggerOnce) {
  // Box sizes are full extents: the floor spans z 12 to 32 with its top at y -4, which matches the
  // ramp's length of 12 and drop of 4. The finish is a thin upright sheet across that floor at z
  // 16.
  rt->addScene("ramp", R"({"objects": [
    {"name": "track", "physics": {"colliders": [{"shape": "ramp", "length": 12, "width": 3, "drop": 4, "walls": 1}]}},
    {"name": "floor", "position": [0, -4.25, 22], "physics": {"colliders": [{"shape": "box", "size": [3, 0.5, 20]}]}},
    {"name": "finish", "position": [0, -3, 16],
     "physics": {"colliders": [{"shape": "box", "size": [3, 2, 0.05], "trigger": true}]},
     "components": [{"class": "TriggerLog"}]},
    {"name": "marble", "position": [0, 0.3, 0.5],
     "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}}
  ]})");
  ASSERT_TRUE(rt->start("ramp")) << errors();
  rt->frames(600);
  EXPECT_EQ(triggerLines(), (std::vector<std::string>{"trigger finish: marble"}));
  EXPECT_GT(rt->findByName("marble")->position().z, 16) << "the marble's object follows its body";
  EXPECT_EQ(errors(), "");
}

TEST_F(PhysicsRuntime, ObjectsDroppedFromDifferentHeightsEnterInHeightOrder) {
  Object floor = place("pad", {0, 0, 0}, body(BodyKind::Static, {box({40, 0.05f, 4}, true)}));
  floor->add<EntrySpy>();
  const char* names[] = {"cze", "usa", "pol", "nem", "belg", "bra", "cro", "ita",
                         "can", "por", "rak", "skv", "gre",  "swi", "spa", "swe"};
  std::vector<std::string> want(16);
  for (int i = 0; i < 16; ++i) {
    // 5 and 16 share no factor, so the ranks are a permutation of 0 to 15. For example, i = 0
    // gives rank 3 and height 2.2, i = 1 gives rank 8 and height 4.2, and i = 9 ("por") gives rank
    // 0, the lowest, which must enter first.
    const int rank = (i * 5 + 3) % 16;  // heights scrambled against scene order
    // Each marble falls in its own column, 1.5 apart from x -12 to 10.5, well within the pad's -20
    // to 20. The pad is a trigger, so it reports the marbles without holding them up.
    place(names[i], {float(i) * 1.5f - 12, 1 + 0.4f * float(rank), 0}, marble());
    want[std::size_t(rank)] = std::string("pad: ") + names[i];
  }
  rt->frames(120);
  EXPECT_EQ(entries, want);
}

// The same scene and seed give the same race; another seed another one.
struct Race {
  std::vector<std::string> order;
  // Three floats per marble, x, y and z, in the fixed order of the codes array and not in
  // finishing order, so two races compare entry by entry.
  std::vector<float> positions;
  bool operator==(const Race&) const = default;
};

TEST_F(PhysicsRuntime, SampleSceneRepeatsWithTheSeedAndDiffersAcrossSeeds) {
  const char* codes[] = {"cze", "usa", "pol", "nem", "belg", "bra", "cro", "ita",
                         "can", "por", "rak", "skv", "gre",  "swi", "spa", "swe"};
  auto race = [&](std::uint64_t seed) {
    // Without this, the second race would also collect the trigger lines of the first.
    lines.clear();
    rt = make(seed, MARBLES_SOURCE_DIR "/tests/physics/scenes");
    EXPECT_TRUE(rt->start("sixteen")) << errors();
    rt->frames(60 * 20);
    Race r{triggerLines(), {}};
    for (const char* c : codes) {
      const Vec3 p = rt->findByName(c)->position();
      r.positions.insert(r.positions.end(), {p.x, p.y, p.z});
    }
    return r;
  };
  const Race a = race(7);
  // Together with the counts below this is exact: 16 lines in total and one for each of the 16
  // names leave no room for a repeat or a stray entry.
  ASSERT_EQ(a.order.size(), 16u) << "every marble crosses the finish once";
  for (const char* c : codes)
    EXPECT_EQ(std::count(a.order.begin(), a.order.end(), std::string("trigger finish: ") + c), 1) << c;
  // Exact equality, floats included, with no tolerance: the tiniest drift in any final position
  // fails the test.
  EXPECT_EQ(race(7), a);
  const Race b = race(8);
  EXPECT_NE(b.order, a.order);
  EXPECT_NE(b.positions, a.positions);
  EXPECT_EQ(errors(), "");
}

TEST_F(PhysicsRuntime, TimeScaleZeroFreezesBodiesAndTriggers) {
  Object pad = place("pad", {0, 0, 0}, body(BodyKind::Static, {box({4, 0.05f, 4}, true)}));
  pad->add<EntrySpy>();
  Object m = place("marble", {0, 1, 0}, marble());
  rt->frames(10);
  const Vec3 before = m->position();
  // Shows that the marble is already falling. Otherwise the frozen check below would pass even for
  // a body that never moved.
  ASSERT_LT(before.y, 1);
  rt->setTimeScale(0);
  rt->frames(120);
  EXPECT_EQ(m->position(), before);
  EXPECT_TRUE(entries.empty());
  rt->setTimeScale(1);
  // The entry arriving now shows that the freeze only paused the fall. The marble is recorded
  // once, however many steps it spends inside the pad.
  rt->frames(60);
  EXPECT_EQ(entries, (std::vector<std::string>{"pad: marble"}));
}

// Fast marbles through a thin trigger and against a wall, stepped by the runtime's frames.
TEST_F(PhysicsRuntime, FastMarbleIsCaughtOnceAndStoppedByAWall) {
  const float speeds[] = {20, 45, 60};
  const float radii[] = {0.2f, 0.3f};
  // Without gravity the marbles fly straight along z. At speed 60 one covers a whole unit per
  // frame, twenty times the gate's thickness, so checking overlaps only at the end of each step
  // could miss the gate.
  rt->physics().setGravity({0, 0, 0});
  Object gate = place("gate", {0, 0, 10}, body(BodyKind::Static, {box({40, 4, 0.05f}, true)}));
  gate->add<EntrySpy>();
  place("wall", {0, 0, 20}, body(BodyKind::Static, {box({40, 4, 0.1f})}));
  // The list's size while filling is the next marble's index n. It picks a lane 1.5 wide and a
  // start n/6 of the way through one frame's travel: the last marble, n = 5 at speed 60, starts at
  // z 0.83.
  std::vector<Object> marbles;
  for (float speed : speeds)
    for (float radius : radii) {
      Body m = marble(radius);
      // No bounce, so a marble stopped by the wall doesn't fly back through the gate and enter it
      // a second time.
      m.restitution = 0;
      const std::string name = std::to_string(int(speed)) + "/" + std::to_string(radius);
      // Start phases spread over one step's travel.
      Object o = place(name, {float(marbles.size()) * 1.5f - 8, 0, float(marbles.size()) * speed / 60 / 6}, m);
      rt->physics().setLinearVelocity(o.id(), {0, 0, speed});
      marbles.push_back(o);
    }
  // Checked after every frame, so a marble that gets past the middle of the wall is caught at
  // once, even if it would later come back.
  for (int f = 0; f < 60; ++f) {
    rt->frame();
    for (Object o : marbles) ASSERT_LT(o->position().z, 20) << o->name() << " passed the wall";
  }
  ASSERT_EQ(entries.size(), marbles.size());
  for (Object o : marbles) EXPECT_EQ(std::count(entries.begin(), entries.end(), "gate: " + o->name()), 1) << o->name();
}

// The standings sweep: a kinematic trigger moved by a Mover along the depth axis meets
// resting markers in order of depth (largest first), whatever the scene order.
TEST_F(PhysicsRuntime, MovingTriggerSweepsRestingMarkersInOrderOfPosition) {
  // The sweep starts beyond every marker and moves 0.1 per frame towards negative z. The file
  // lists ita first although it lies last on the path, and pol and ita are only 0.46 apart, so
  // neither scene order nor a coarse check would give the expected result.
  rt->addScene("standings", R"({"objects": [
    {"name": "ita", "position": [0, 0, -12.46], "physics": {"colliders": [{"shape": "sphere", "radius": 0.2}]}},
    {"name": "cze", "position": [1, 0, 17], "physics": {"colliders": [{"shape": "sphere", "radius": 0.2}]}},
    {"name": "usa", "position": [2, 0, -3], "physics": {"colliders": [{"shape": "sphere", "radius": 0.2}]}},
    {"name": "pol", "position": [3, 0, -12], "physics": {"colliders": [{"shape": "sphere", "radius": 0.2}]}},
    {"name": "nem", "position": [4, 0, 0], "physics": {"colliders": [{"shape": "sphere", "radius": 0.2}]}},
    {"name": "sweep", "position": [0, 0, 20],
     "physics": {"kind": "kinematic", "colliders": [{"shape": "box", "size": [20, 1, 0.1], "trigger": true}]},
     "components": [{"class": "TriggerLog"}, {"class": "Mover", "fields": {"velocity": [0, 0, -6]}}]}
  ]})");
  ASSERT_TRUE(rt->start("standings")) << errors();
  // Seven seconds at 6 units per second is 42 units, from z 20 to -22, well past the last marker
  // at -12.46.
  rt->frames(60 * 7);
  EXPECT_EQ(triggerLines(), (std::vector<std::string>{"trigger sweep: cze", "trigger sweep: nem", "trigger sweep: usa",
                                                      "trigger sweep: pol", "trigger sweep: ita"}));
  EXPECT_NEAR(rt->findByName("sweep")->position().z, 20 - 6 * 7, 1e-3);
}

// Destroying an entrant inside its entry: its other entries of the same step are skipped,
// nothing crashes, and it enters nothing afterwards.
TEST_F(PhysicsRuntime, DestroyingAnEntrantInsideItsEntryStopsItsEntries) {
  platform::Registrar<DestroyEntrant>(registry, "DestroyEntrant");
  rt->physics().setGravity({0, 0, 0});
  Object first = place("first", {0, 0, 5}, body(BodyKind::Static, {box({4, 4, 0.05f}, true)}));  // x -2..2
  first->add<DestroyEntrant>();
  // In its first step the racer moves from z 4.5 to 5.5, through both this trigger and the one at
  // z 5. Since the first trigger destroys it, this one must not record it.
  Object second = place("second", {0, 0, 5.3f}, body(BodyKind::Static, {box({20, 4, 0.05f}, true)}));
  second->add<EntrySpy>();
  Object third = place("third", {0, 0, 8}, body(BodyKind::Static, {box({20, 4, 0.05f}, true)}));
  third->add<EntrySpy>();
  // Two spheres side by side cross both near triggers within one step.
  Body pair = body(BodyKind::Dynamic, {sphere(0.25f), sphere(0.25f)});
  // Both spheres, at x -1 and 1, fit inside the first trigger's -2 to 2. They belong to one body,
  // so a single entry is expected, not one per collider.
  pair.colliders[0].offset.position = {-1, 0, 0};
  pair.colliders[1].offset.position = {1, 0, 0};
  Object racer = place("racer", {0, 0, 4.5f}, pair);
  rt->physics().setLinearVelocity(racer.id(), {0, 0, 60});
  // The control: at x 5 it misses the first trigger but crosses the other two, showing that
  // destroying the racer doesn't disturb the entries of other objects.
  Object other = place("other", {5, 0, 0}, marble());
  rt->physics().setLinearVelocity(other.id(), {0, 0, 6});
  rt->frames(120);
  EXPECT_EQ(entries, (std::vector<std::string>{"first: racer", "second: other", "third: other"}));
  // The handle turns false once its object is destroyed, yet its id can still be used to ask
  // whether the body is gone too.
  EXPECT_FALSE(racer);
  EXPECT_FALSE(rt->physics().has(racer.id()));
  EXPECT_EQ(errors(), "");
}

// An inactive object takes no part; a start gate switched off releases the marbles.
TEST_F(PhysicsRuntime, InactiveObjectsTakeNoPartUntilActiveAgain) {
  rt->physics().setGravity({0, -9.81f, 4});  // a slope, in effect
  place("floor", {0, -0.25f, 0}, body(BodyKind::Static, {box({20, 0.5f, 60})}));
  Object gate = place("gate", {0, 1, 0}, body(BodyKind::Static, {box({20, 2, 0.2f})}));
  Object finish = place("finish", {0, 1, 10}, body(BodyKind::Static, {box({20, 2, 0.05f}, true)}));
  finish->add<EntrySpy>();
  Object holder = rt->create("holder");
  // Switched off before the child exists, so the held marble gets its body while inactive through
  // its parent, not through a flag of its own.
  holder->setActive(false);
  Object held = rt->create("held", holder);
  held->setPosition({3, 0.25f, -2});
  rt->addBody(held, marble());
  place("marble", {-3, 0.25f, -2}, marble());
  rt->frames(300);  // at rest against the gate, asleep
  EXPECT_LT(rt->findByName("marble")->position().z, 0);
  EXPECT_EQ(held->position(), (Vec3{3, 0.25f, -2})) << "inactive in the hierarchy: no physics";
  // Removing the gate must also wake the marble sleeping against it, or it would stay where it is
  // and never reach the finish.
  gate->setActive(false);
  rt->frames(240);
  EXPECT_EQ(entries, (std::vector<std::string>{"finish: marble"}));
  // The held marble starts only now, from its unchanged position at z -2. The gate is still off,
  // so nothing blocks its way.
  holder->setActive(true);
  rt->frames(300);
  EXPECT_EQ(entries, (std::vector<std::string>{"finish: marble", "finish: held"}));
  // Coming back makes the trigger look for overlaps afresh. Both marbles have already passed, so
  // the count must stay at two.
  finish->setActive(false);
  finish->setActive(true);
  rt->frames(1);
  EXPECT_EQ(entries.size(), 2u) << "nothing is inside the finish when it comes back";
}

// Dereferences its argument, so the component must have been found: a null pointer isn't allowed.
bool onFrameList(engine::Runtime& rt, const platform::Component* c) { return rt.onFrameList(*c); }

// The Mover in scaled time: a constant velocity, or waypoints at a speed, stopping at the last
// one or looping. Once stopped at the last it never moves again, and leaves the frame list.
TEST_F(PhysicsRuntime, MoverMovesItsObjectInScaledTime) {
  struct Case {
    const char* name;
    const char* fields;
    int frames;
    float timeScale;
    Vec3 want;
    bool steps;  // still on the frame list
  };
  // Expected positions are start plus distance at 60 frames per second. Round the loop, 150 frames
  // at speed 4 make 10 units: 4 out to z 4, 4 back to z 0, then 2 more, ending at z 2. The frozen
  // mover stands still but stays on the frame list, unlike one that has reached its last waypoint.
  const Case cases[] = {
      {"velocity", R"({"velocity": [1, 0, -2]})", 120, 1, {1 + 2, 0, -4}, true},
      {"velocity at half speed", R"({"velocity": [1, 0, -2]})", 120, 0.5f, {1 + 1, 0, -2}, true},
      {"frozen", R"({"velocity": [1, 0, -2]})", 120, 0, {1, 0, 0}, true},
      {"to the first waypoint", R"({"waypoints": ["1 0 4", "5 0 4"], "speed": 2})", 60, 1, {1, 0, 2}, true},
      {"stops at the last", R"({"waypoints": ["1 0 4", "5 0 4"], "speed": 2})", 600, 1, {5, 0, 4}, false},
      {"round a loop", R"({"waypoints": ["1 0 4", "1 0 0"], "speed": 4, "loop": true})", 150, 1, {1, 0, 2}, true},
      {"comma separated", R"({"waypoints": ["1, 0, 4"], "speed": 1})", 600, 1, {1, 0, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // A fresh runtime per case, so no object, frame list entry or time scale carries over from the
    // case before.
    rt = make(0);
    // The box starts at x 1 so that waypoints read as offsets would show: "1 0 4" must end at x 1,
    // not x 2.
    rt->addScene("m", std::string(R"({"objects": [{"name": "box", "position": [1, 0, 0],
        "physics": {"kind": "kinematic", "colliders": [{"shape": "box"}]},
        "components": [{"class": "Mover", "fields": )") +
                          c.fields + "}]}]}");
    ASSERT_TRUE(rt->start("m")) << errors();
    // Set before the first frame, so the whole run is scaled.
    rt->setTimeScale(c.timeScale);
    rt->frames(c.frames);
    const Vec3 p = rt->findByName("box")->position();
    EXPECT_NEAR(p.x, c.want.x, 1e-3);
    EXPECT_NEAR(p.y, c.want.y, 1e-3);
    EXPECT_NEAR(p.z, c.want.z, 1e-3);
    EXPECT_NEAR(rt->physics().pose(rt->findByName("box").id()).position.z, c.want.z, 1e-3) << "the body moves along";
    EXPECT_EQ(onFrameList(*rt, rt->findComponent("Mover")), c.steps);
    EXPECT_EQ(errors(), "");
    rt->setTimeScale(1);
  }
}

TEST_F(PhysicsRuntime, MoverWithABadWaypointSaysSoAndStaysStill) {
  // The first waypoint is valid, yet the box must not set off towards it: one bad entry disables
  // the whole path. The box has no body here, so the Mover is tested on the object alone.
  rt->addScene("m", R"({"objects": [{"name": "box", "position": [1, 0, 0],
      "components": [{"class": "Mover", "fields": {"waypoints": ["1 0 4", "north"], "speed": 2}}]}]})");
  ASSERT_TRUE(rt->start("m")) << errors();
  rt->frames(30);
  EXPECT_EQ(rt->findByName("box")->position(), (Vec3{1, 0, 0}));
  // The index counts from zero, so "north" is waypoints[1]. One line after 30 frames means the
  // error is reported once, not every frame.
  EXPECT_EQ(testsupport::countLines(lines, platform::LogLevel::Error, "Mover on box: waypoints[1]: \"north\""), 1);
  EXPECT_FALSE(onFrameList(*rt, rt->findComponent("Mover")));
}

}  // namespace
