/*
 * Sends objects into a trigger that shows one object and hides another, from every starting state
 * and with either reference unset. The handler works on one before two, so an unset one also
 * leaves two untouched.
 */
#include <gtest/gtest.h>

#include "displays/displays_fixture.h"
#include "race/zapnout_anim.h"

namespace gametest {
namespace {

class ZapnoutAnimTest : public GameTest {};

TEST_F(ZapnoutAnimTest, EveryEntryShowsOneAndHidesTwo) {
  platform::Object trigger = rt->create("switch");
  auto& z = trigger->add<marbles::zapnout_anim>();
  z.one = rt->create("one");
  z.two = rt->create("two");
  // All four starting states must end alike, which rules out a handler that merely toggles the
  // two.
  const struct { bool one, two; } before[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& b : before) {
    z.one->setActive(b.one);
    z.two->setActive(b.two);
    rt->dispatchEntry(trigger, rt->create("anything"));
    EXPECT_TRUE(z.one->activeSelf());
    EXPECT_FALSE(z.two->activeSelf());
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(ZapnoutAnimTest, AnUnsetObjectSkipsWhatFollows) {
  const struct {
    bool oneSet, twoSet;
    const char* field;
    bool twoAfter;  // two starts shown; an unset two is never reached
  } cases[] = {{false, true, "one", true}, {true, false, "two", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    logs.clear();
    platform::Object trigger = rt->create("switch");
    auto& z = trigger->add<marbles::zapnout_anim>();
    platform::Object one = rt->create("one"), two = rt->create("two");
    one->setActive(false);
    if (c.oneSet) z.one = one;
    if (c.twoSet) z.two = two;
    rt->dispatchEntry(trigger, rt->create("anything"));
    EXPECT_EQ(one->activeSelf(), c.oneSet);
    // Two stays shown in both cases: with one unset the handler stops before reaching it, and with
    // two unset the trigger has no reference to it.
    EXPECT_EQ(two->activeSelf(), c.twoAfter);
    EXPECT_EQ(errors(std::string("field '") + c.field + "'"), 1) << dumpLogs();
    for (platform::Object o : {trigger, one, two}) o->destroy();
    rt->frame();
  }
}

}  // namespace
}  // namespace gametest
