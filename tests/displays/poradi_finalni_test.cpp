/*
 * Runs one table of podium layouts against two components, poradi_finalni and ScoreManagerfinale,
 * which must leave the same scene behind at their first frame. Each pass builds an object tree,
 * adds the component to a separate "setup" object, runs a frame, then compares active states, the
 * three references, the error count and the order of on/off handling. All passes share one
 * runtime, so logs and journal are emptied and the objects destroyed between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "displays/poradi_finalni.h"
#include "displays_fixture.h"
#include "race/ScoreManagerfinale.h"

namespace gametest {
namespace {

// The podium root set-up, shared by poradi_finalni and the finish line's scene start.
class PodiumRootTest : public GameTest {
 protected:
  // The defaults describe a complete podium. Cases fill the members by position, so inserting or
  // reordering one silently changes the meaning of every row.
  struct Layout {
    const char* name;
    bool root = true;
    bool rootActive = true;
    bool finish = true;
    bool start = true;
    bool startOn = true;
    bool checkActive = true;
  };
  struct Built {
    platform::Object root, check, start, finish;
  };
  // Parts that the layout leaves out stay as empty handles in the result, which is what the '-'
  // state and the reference checks rely on.
  Built build(const Layout& l) {
    Built b;
    if (!l.root) return b;
    b.root = rt->create("poradi");
    b.check = rt->create("check", b.root);
    if (l.start) {
      b.start = rt->create("start", b.check);
      b.start->setActive(l.startOn);
      spyOn(b.start, "start");
    }
    if (l.finish) {
      b.finish = rt->create("finish", b.check);
      spyOn(b.finish, "finish");
    }
    b.check->setActive(l.checkActive);
    b.root->setActive(l.rootActive);
    return b;
  }
};

TEST_F(PodiumRootTest, FindsTheRootAndShowsStartAfreshWithFinishHidden) {
  const struct {
    Layout layout;
    const char* finishState;  // activeSelf of check/finish and check/start: '1', '0', '-' absent
    const char* startState;
    bool rootFound;
    bool finishFound;
    bool startFound;
    int errors;
    std::vector<std::string> handled;
  } cases[] = {
      {{"complete, start shown"}, "0", "1", true, true, true, 0, {"finish:off", "start:off", "start:on"}},
      {{"complete, start hidden", true, true, true, true, false},
       "0",
       "1",
       true,
       true,
       true,
       0,
       {"finish:off", "start:on"}},
      {{"descendants under a hidden object", true, true, true, true, true, false}, "0", "1", true, true, true, 0, {}},
      {{"no root", false}, "-", "-", false, false, false, 1, {}},
      {{"root hidden", true, false}, "1", "1", false, false, false, 1, {}},
      {{"no check/finish", true, true, false, true, false}, "-", "0", true, false, false, 1, {}},
      {{"no check/start", true, true, true, false}, "0", "-", true, true, false, 1, {"finish:off"}},
  };
  using Setup = std::function<std::array<platform::ObjectRef*, 3>(platform::Object)>;
  // Each set-up returns the addresses of the component's own fields, so they may be read only
  // until the "setup" object is destroyed at the end of the pass.
  const std::pair<const char*, Setup> components[] = {
      {"poradi_finalni",
       [](platform::Object o) {
         auto& c = o->add<marbles::poradi_finalni>();
         return std::array<platform::ObjectRef*, 3>{&c.finish_p, &c.finish, &c.finish_start};
       }},
      {"ScoreManagerfinale",
       [](platform::Object o) {
         auto& c = o->add<marbles::ScoreManagerfinale>();
         return std::array<platform::ObjectRef*, 3>{&c.finish_p, &c.finish, &c.finish_start};
       }},
  };
  for (const auto& [component, setup] : components) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(component) + ": " + c.layout.name);
      logs.clear();
      const Built b = build(c.layout);
      const auto refs = setup(rt->create("setup"));
      takeJournal();
      rt->frame();
      auto state = [](platform::Object o) { return std::string(1, !o ? '-' : o->activeSelf() ? '1' : '0'); };
      EXPECT_EQ(state(b.finish), c.finishState);
      EXPECT_EQ(state(b.start), c.startState);
      // The reference is tested before the comparison, so that an unset reference beside an
      // unbuilt object, as in "no root", counts as not found.
      EXPECT_EQ(*refs[0] ? refs[0]->object() == b.root : false, c.rootFound);
      EXPECT_EQ(*refs[1] ? refs[1]->object() == b.finish : false, c.finishFound);
      EXPECT_EQ(*refs[2] ? refs[2]->object() == b.start : false, c.startFound);
      EXPECT_EQ(errors(std::string("scene fault in scene start: ") + component), c.errors) << dumpLogs();
      std::vector<std::string> handled;
      for (const std::string& j : takeJournal())
        if (j.ends_with(":on") || j.ends_with(":off")) handled.push_back(j);
      EXPECT_EQ(handled, c.handled);
      rt->frame();  // the set-up runs once
      EXPECT_EQ(state(b.start), c.startState);
      // The next pass creates another "poradi" and "setup", so the old ones must be gone before a
      // lookup by name. The root is destroyed through its handle because it may be hidden.
      for (platform::Object o : {b.root, rt->findByName("setup")})
        if (o) o->destroy();
      rt->frame();
    }
  }
}

}  // namespace
}  // namespace gametest
