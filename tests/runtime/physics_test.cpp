/*
 * Runs a small marble drop through the runtime and checks how physics and scene objects affect
 * each other. Body poses flow out to the objects each frame, trigger entries reach the spy on the
 * pad, and position writes, deactivation and destruction flow back into physics. The later tests
 * rebuild the runtime with a chosen seed and compare positions exactly, so they depend on jitter
 * and simulation being repeatable.
 */
#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;

// A marble dropped 2 units above a thin trigger pad that sits on a floor.
const char* kDrop = R"({"objects": [
  {"name": "floor", "position": [0, -0.5, 0],
   "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [10, 1, 10]}]}},
  {"name": "pad", "position": [0, 0.05, 0],
   "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 0.1, 4], "trigger": true}]},
   "components": [{"class": "Spy", "fields": {"id": "pad"}}]},
  {"name": "cze", "position": [0, 2, 0],
   "physics": {"kind": "dynamic", "jitter": [0.5, 0, 0.5], "colliders": [{"shape": "sphere", "radius": 0.25}]}}
]})";

// Keeps only the trigger entries, so that tests needn't list the frame steps the spy notes as
// well. It works on its own copy of the journal.
std::vector<std::string> entries(std::vector<std::string> j) {
  std::erase_if(j, [](const std::string& s) { return s.find(":enter") == std::string::npos; });
  return j;
}

TEST_F(RuntimeTest, FallingMarbleMovesItsObjectAndEntersTheTriggerOnce) {
  startScene("Drop", kDrop);
  platform::Object marble = rt->findByName("cze");
  const float startY = marble->position().y;
  rt->frames(120);
  // The floor's top is at y = 0 and the marble's radius is 0.25, so it can fall about 1.75 from
  // its start at 2, well over the 1 asked for.
  EXPECT_LT(marble->position().y, startY - 1.0f);  // physics poses reach the object
  EXPECT_THAT(entries(takeJournal()), ElementsAre("pad:enter cze"));
}

TEST_F(RuntimeTest, TriggerEntriesRunBeforeTheFramesInputAndPerFrameSteps) {
  std::string scene = kDrop;
  // The last ']' closes the object array, so the button is inserted as its final element.
  scene.insert(scene.rfind(']'), R"(,
    {"name": "btn", "components": [{"class": "Button", "fields": {"calls": [
      {"target": "pad", "component": "Spy", "operation": "mark"}]}}]})");
  startScene("Drop", scene);
  takeJournal();
  for (int f = 0; f < 120; ++f) {
    // The frame of the entry isn't known beforehand, so the button is pressed in each one; that
    // puts all three kinds of event into the frame that matters.
    rt->press("btn");
    rt->frame();
    const std::vector<std::string> j = takeJournal();
    if (std::find(j.begin(), j.end(), "pad:enter cze") == j.end()) continue;
    EXPECT_THAT(j, ElementsAre("pad:enter cze", "pad:mark", "pad:frame"));
    return;
  }
  ADD_FAILURE() << "the marble never entered the pad";
}

TEST_F(RuntimeTest, NoPhysicsStepsAtTimeScaleZero) {
  startScene("Drop", kDrop);
  platform::Object marble = rt->findByName("cze");
  const platform::Vec3 start = marble->position();
  rt->setTimeScale(0);
  rt->frames(60);
  EXPECT_EQ(marble->position(), start);
  EXPECT_TRUE(entries(takeJournal()).empty());
}

TEST_F(RuntimeTest, InactiveTriggerReportsNothingAndDestroyedBodyLeavesAtOnce) {
  startScene("Drop", kDrop);
  rt->findByName("pad")->setActive(false);
  // As many frames as the falling test needs for an entry, so an empty journal here comes from the
  // pad being inactive.
  rt->frames(120);
  EXPECT_TRUE(entries(takeJournal()).empty());
  const std::size_t bodies = rt->physics().bodyCount();
  rt->findByName("cze")->destroy();
  // No frame runs in between: the body goes with the destroy call and doesn't wait for the end of
  // the frame.
  EXPECT_EQ(rt->physics().bodyCount(), bodies - 1);
}

TEST_F(RuntimeTest, StartJitterDependsOnTheSeedOnlyNotOnGameDraws) {
  auto startOf = [&](std::uint64_t seed, int drawsBefore) {
    restartWithSeed(seed);
    // Uses up draws from the game's random numbers, which must not shift the jitter.
    for (int i = 0; i < drawsBefore; ++i) rt->randomRange(0, 100);
    rt->addScene("Drop", kDrop);
    EXPECT_TRUE(rt->start("Drop"));
    return rt->findByName("cze")->position();
  };
  const platform::Vec3 a = startOf(3, 0);
  EXPECT_EQ(a, startOf(3, 17));
  EXPECT_NE(a, startOf(4, 0));
  EXPECT_EQ(a.y, 2.0f);  // no jitter on y
  EXPECT_LE(std::abs(a.x), 0.5f);
  EXPECT_LE(std::abs(a.z), 0.5f);
}

// A track loaded again in the same run starts its marbles elsewhere; the seed replays both.
TEST_F(RuntimeTest, StartJitterDiffersBetweenLoadsAndTheSeedReplaysEach) {
  auto startsOfTwoLoads = [&](std::uint64_t seed) {
    restartWithSeed(seed);
    rt->addScene("Drop", kDrop);
    std::vector<platform::Vec3> starts;
    // Both loads happen in one runtime, without a reseed between them; a restart here would make
    // the two starts equal.
    for (int load = 0; load < 2; ++load) {
      EXPECT_TRUE(rt->start("Drop"));
      starts.push_back(rt->findByName("cze")->position());
    }
    return starts;
  };
  const std::vector<platform::Vec3> a = startsOfTwoLoads(3);
  EXPECT_NE(a[0], a[1]);
  EXPECT_EQ(a, startsOfTwoLoads(3));
}

TEST_F(RuntimeTest, SameSeedGivesTheSameRace) {
  auto finalPosition = [&](std::uint64_t seed) {
    restartWithSeed(seed);
    rt->addScene("Drop", kDrop);
    EXPECT_TRUE(rt->start("Drop"));
    rt->frames(90);
    return rt->findByName("cze")->position();
  };
  EXPECT_EQ(finalPosition(11), finalPosition(11));
}

TEST_F(RuntimeTest, PositionWritesMoveTheBody) {
  startScene("Drop", kDrop);
  platform::Object marble = rt->findByName("cze");
  marble->setPosition({3, 5, 3});
  // The write reaches the body at once, before a frame has run.
  EXPECT_EQ(rt->physics().pose(marble.id()).position, (platform::Vec3{3, 5, 3}));
  rt->frame();
  // Only x is compared after the frame, since gravity may already have changed y.
  EXPECT_NEAR(marble->position().x, 3.0f, 1e-3);
}

}  // namespace
}  // namespace runtimetest
