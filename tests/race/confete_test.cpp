/*
 * Sends tagged racers into a trigger holding six objects and reads back which of them are active.
 * Each entry makes a fresh racer, while the six objects keep their state from one entry to the
 * next, so pairs add up until a case hides them again.
 */
#include <gtest/gtest.h>

#include <string>

#include "displays/displays_fixture.h"
#include "race/confete.h"

namespace gametest {
namespace {

class ConfeteTest : public GameTest {
 protected:
  ConfeteTest() {
    trigger = rt->create("confetti_trigger");
    c = &trigger->add<marbles::confete>();
    for (std::size_t i = 0; i < 6; ++i) {
      c->a[i] = rt->create(std::string("a").append(std::to_string(i + 1)));
      c->a[i]->setActive(false);
    }
  }
  std::string shown() const {
    std::string out;
    // A dash stands for an unset object: "001-00" reads as a3 shown, a4 unset and the other four
    // hidden.
    for (const auto& o : c->a) out += !o ? '-' : o->activeSelf() ? '1' : '0';
    return out;
  }
  void enter(const char* tag) {
    platform::Object r = rt->create("racer");
    r->setTag(tag);
    rt->dispatchEntry(trigger, r);
  }
  platform::Object trigger;
  marbles::confete* c = nullptr;
};

TEST_F(ConfeteTest, TheEntrantsTagPicksThePair) {
  const struct {
    std::vector<const char*> tags;
    const char* shown;
  } cases[] = {
      {{"c1"}, "110000"},    {{"c2"}, "001100"}, {{"c3"}, "000011"}, {{"c2", "c2"}, "001100"}, {{"c3", "c1"}, "110011"},
      {{"first"}, "000000"}, {{""}, "000000"},   {{"C1"}, "000000"}, {{"c1 "}, "000000"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tags[0]);
    // The cases share one trigger, so without this the pair lit by "c1" would still count in the
    // "c2" case.
    for (const auto& o : c->a) o->setActive(false);
    for (const char* t : k.tags) enter(t);
    EXPECT_EQ(shown(), k.shown);
  }
  for (const auto& o : c->a) o->setActive(true);  // it never hides
  enter("c1");
  EXPECT_EQ(shown(), "111111");
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(ConfeteTest, AnUnsetObjectSkipsTheRestOfThatEntry) {
  c->a[3] = platform::Object{};
  enter("c2");
  // For "c2" a3 is shown before a4 is reached, so the fault leaves half of the pair lit.
  EXPECT_EQ(shown(), "001-00");
  EXPECT_EQ(errors("confete on 'confetti_trigger', field 'a4'"), 1) << dumpLogs();
  enter("c1");  // the other pairs do not touch it
  EXPECT_EQ(shown(), "111-00");
  EXPECT_EQ(errors(), 1);
}

}  // namespace
}  // namespace gametest
