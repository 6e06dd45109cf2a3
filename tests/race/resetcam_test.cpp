/*
 * Sends a racer into a resetcam trigger and checks that its tag becomes "zero" and that the wired
 * obstacle is shown. The tag changes even when no obstacle is wired, which logs one error.
 */
#include <gtest/gtest.h>

#include "displays/displays_fixture.h"
#include "race/resetcam.h"

namespace gametest {
namespace {

class ResetcamTest : public GameTest {};

TEST_F(ResetcamTest, EveryEntrantIsDemotedAndTheObstacleShown) {
  const struct {
    const char* name;
    const char* tag;
    bool obstacleBefore;
    bool obstacleSet;
    int errors;
  } cases[] = {
      {"the leader", "first", false, true, 0},
      {"an untagged racer, obstacle already shown", "", true, true, 0},
      {"no obstacle wired", "first", false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    platform::Object trigger = rt->create("reset");
    auto& r = trigger->add<marbles::resetcam>();
    platform::Object obstacle = rt->create("obstacle");
    obstacle->setActive(c.obstacleBefore);
    if (c.obstacleSet) r.prekazka = obstacle;
    platform::Object racer = rt->create("cze");
    racer->setTag(c.tag);
    rt->dispatchEntry(trigger, racer);
    EXPECT_EQ(racer->tag(), "zero");
    // An unwired obstacle keeps the state it had: in the last case false || false expects it still
    // hidden.
    EXPECT_EQ(obstacle->activeSelf(), c.obstacleSet || c.obstacleBefore);
    EXPECT_EQ(errors("resetcam on 'reset', field 'prekazka'"), c.errors) << dumpLogs();
    // The names are reused by the next case, and destroyed objects leave only when the frame ends,
    // hence the frame after this loop.
    for (platform::Object o : {trigger, obstacle, racer}) o->destroy();
    rt->frame();
  }
}

}  // namespace
}  // namespace gametest
