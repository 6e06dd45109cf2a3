/*
 * Checks the tags that a checkpoint hands out: while its field a is 0 the entrant becomes "first"
 * and a turns 1, and with another value the entrant becomes "zero". Entries are dispatched
 * directly, so no physics bodies are needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "displays/displays_fixture.h"
#include "race/checkpoint.h"

namespace gametest {
namespace {

class CheckpointTest : public GameTest {};

TEST_F(CheckpointTest, TheFirstEntrantLeadsAndEveryLaterOneIsDemoted) {
  const struct {
    const char* name;
    std::int32_t a;
    std::vector<const char*> entrants;
    std::vector<const char*> tags;  // each entrant's tag after all entries
  } cases[] = {
      {"fresh", 0, {"cze", "usa", "pol"}, {"first", "zero", "zero"}},
      {"the leader passes again", 0, {"cze", "usa", "cze"}, {"zero", "zero", "zero"}},
      {"set in the scene", 1, {"cze", "usa"}, {"zero", "zero"}},
      {"any non-zero value", -3, {"cze"}, {"zero"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Object cp = rt->create("checkpoint");
    auto& k = cp->add<marbles::checkpoint>();
    k.a = c.a;
    std::vector<platform::Object> racers;
    for (const char* e : c.entrants) {
      // A name listed twice yields the same object twice, so both of its expected tags describe
      // its state after the last entry.
      platform::Object r = rt->findByName(e);
      if (!r) r = rt->create(e);
      r->setTag("c1");
      racers.push_back(r);
    }
    for (platform::Object r : racers) rt->dispatchEntry(cp, r);
    for (std::size_t i = 0; i < racers.size(); ++i) EXPECT_EQ(racers[i]->tag(), c.tags[i]) << c.entrants[i];
    EXPECT_EQ(k.a, c.a == 0 ? 1 : c.a);
    for (platform::Object r : racers) r->destroy();
    cp->destroy();
    // Destroyed objects go at the end of the frame; without it the next case could find this
    // case's racers by name.
    rt->frame();
  }
}

// Each checkpoint names its own leader, so a passed leader keeps "first" until it is demoted.
TEST_F(CheckpointTest, TwoCheckpointsCanLeaveTwoLeaders) {
  platform::Object one = rt->create("cp1"), two = rt->create("cp2");
  one->add<marbles::checkpoint>();
  two->add<marbles::checkpoint>();
  platform::Object cze = rt->create("cze"), usa = rt->create("usa");
  rt->dispatchEntry(one, cze);
  rt->dispatchEntry(one, usa);
  // usa was demoted by the first checkpoint, but the second still has its own a at 0 and makes it
  // "first".
  rt->dispatchEntry(two, usa);
  EXPECT_EQ(cze->tag(), "first");
  EXPECT_EQ(usa->tag(), "first");
  rt->dispatchEntry(two, cze);
  EXPECT_EQ(cze->tag(), "zero");
}

}  // namespace
}  // namespace gametest
