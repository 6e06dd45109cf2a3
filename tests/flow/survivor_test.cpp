#include <gtest/gtest.h>

#include "flow/neznicit.h"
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
  marbles::neznicit::instance->destroy();
  rt->frame();
  rt->loadScene("Race2");
  rt->frames(2);
  ASSERT_TRUE(marbles::neznicit::instance);
  EXPECT_EQ(rt->findByName("keeper"), marbles::neznicit::instance);
}

}  // namespace
