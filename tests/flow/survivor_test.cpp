/*
 * Checks that one object with neznicit lives through scene loads while the copies that loaded
 * scenes bring along destroy themselves. The survivor is held in the static neznicit::instance,
 * which outlives a scene and also a replaced runtime. The tests compare that handle, and the
 * object found by name, with the handle taken after the first start.
 */
#include <gtest/gtest.h>

#include "flow/neznicit.h"
#include "flow/transfer_data.h"
#include "flow_fixture.h"
#include "flow_scenes.h"

namespace {

using flowtest::FlowTest;

class Survivor : public FlowTest {};

TEST_F(Survivor, OneSurvivesEveryLoadAndCopiesDestroyThemselves) {
  flowtest::addFlowScenes(*rt);
  ASSERT_TRUE(rt->start("Race2"));
  rt->frame();
  const platform::Object first = marbles::neznicit::instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(rt->findByName("keeper"), first);

  // Covers a reload of the running scene, a visit to another scene and the way back.
  for (const char* next : {"Race2", "Menu", "Race2", "Race2"}) {
    SCOPED_TRACE(next);
    rt->loadScene(next);
    rt->frames(2);
    ASSERT_EQ(rt->activeSceneName(), next);
    EXPECT_EQ(marbles::neznicit::instance, first);
    EXPECT_EQ(rt->findByName("keeper"), first);
  }
  // Exactly one: once the survivor goes, no other keeper is left.
  first->destroy();
  rt->frame();
  EXPECT_FALSE(rt->findByName("keeper"));
}

TEST_F(Survivor, AfterTheSurvivorIsGoneTheNextCopyTakesOver) {
  flowtest::addFlowScenes(*rt);
  ASSERT_TRUE(rt->start("Race2"));
  rt->frame();
  // Destroying the survivor empties the static handle after the frame, which lets the copy in the
  // reloaded scene take its place.
  marbles::neznicit::instance->destroy();
  rt->frame();
  rt->loadScene("Race2");
  rt->frames(2);
  ASSERT_TRUE(marbles::neznicit::instance);
  EXPECT_EQ(rt->findByName("keeper"), marbles::neznicit::instance);
}

// A scene that carries its own copy of the survivor and a control bound to it: on a second
// visit the copy destroys itself at scene start, so the press must reach the survivor.
TEST_F(Survivor, ACallBoundToTheCopyReachesTheSurvivorOnALaterVisit) {
  // A call can name the surviving object itself or, by a path, a child of it; "keeper/data" is the
  // child "data" of "keeper".
  const char* const targets[] = {"keeper", "keeper/data"};
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    replaceRuntime();
    // Without this the second pass would begin with the instance left by the first.
    flowtest::resetProcessStatics();
    rt->addScene("Hub", std::string(R"({"objects": [
      {"name": "keeper", "components": [{"class": "neznicit"}, {"class": "transfer_data"}],
       "children": [{"name": "data", "components": [{"class": "transfer_data"}]}]},
      {"name": "go", "components": [{"class": "Button", "fields": {"calls": [
        {"target": ")") + target +
                            R"(", "component": "transfer_data", "operation": "datatransfer"}]}}]}
    ]})");
    ASSERT_TRUE(rt->start("Hub"));
    rt->frame();
    const platform::Object first = marbles::neznicit::instance;
    for (const char* next : {"Menu", "Hub"}) {
      rt->loadScene(next);
      rt->frames(2);
    }
    ASSERT_EQ(rt->activeSceneName(), "Hub");
    ASSERT_EQ(marbles::neznicit::instance, first);
    // Cleared right before the press, so a 1 afterwards can only come from the bound call.
    marbles::transfer_data::a = 0;
    rt->press("go");
    rt->frame();
    EXPECT_EQ(marbles::transfer_data::a, 1);
    EXPECT_EQ(errors(), 0) << dumpLogs();
  }
}

}  // namespace
