#include <gtest/gtest.h>

#include "displays/displays_fixture.h"
#include "race/vybuch.h"

namespace gametest {
namespace {

class VybuchTest : public GameTest {};

TEST_F(VybuchTest, TheEntrantIsDemotedThenDestroyed) {
  platform::Object trigger = rt->create("explosion");
  trigger->add<marbles::vybuch>();
  const char* const tags[] = {"first", "zero", "c2"};
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    platform::Object racer = rt->create("bra");
    racer->setTag(tag);
    rt->dispatchEntry(trigger, racer);
    ASSERT_TRUE(racer);  // it leaves at the end of the frame...
    EXPECT_EQ(racer->tag(), "zero");
    EXPECT_TRUE(racer->destroyed());
    EXPECT_FALSE(rt->findByTag("first"));  // ...but no longer counts as leader
    rt->frame();
    EXPECT_FALSE(racer);
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

}  // namespace
}  // namespace gametest
