/*
 * Compares what the race classes register with lists of field and operation names, then loads a
 * scene from JSON and sends two racers over its finish line. The first racer gets a slot, a marker
 * and a score. The second gets a slot only, because its marker is not wired. The slots live in the
 * store between entries, so the order of the two entries decides who takes which.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "displays/displays_fixture.h"
#include "race/ScoreManagerfinale.h"
#include "race/random.h"
#include "support/declared.h"

namespace gametest {
namespace {

using testsupport::join;

// Counts from 1 to n inclusive: numbered("x_", 4) gives x_1, x_2, x_3 and x_4.
std::vector<std::string> numbered(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

class RaceRegistration : public GameTest {};

TEST_F(RaceRegistration, EveryClassHasItsExactFieldsAndOperations) {
  // Each row holds the class name, its fields and its operations. The names a to g of random are
  // the separate field names of its one props array.
  const testsupport::Declared cases[] = {
      {"ScoreManagerfinale",
       join({{"finish", "finish_start", "finish_p"},
             numbered("x", 8),
             numbered("x_", 4),
             {"getts", "getts2", "getts3", "getts4"},
             numbered("score", 3)}),
       {}},
      {"ScoreManager", numbered("x", 4), {}},
      {"checkpoint", {"a"}, {}},
      {"resetcam", {"prekazka"}, {}},
      {"vybuch", {}, {}},
      {"ExampleClass", {"target", "smoothTime", "velocity"}, {}},
      {"confete", numbered("a", 6), {}},
      {"zapnout_anim", {"one", "two"}, {}},
      {"random", {"a", "b", "c", "d", "e", "f", "g", "x"}, {"randoms"}},
  };
  ASSERT_NO_FATAL_FAILURE(testsupport::expectDeclared(registry, cases));
}

// A scene file wires the finish line to the podium places by component reference.
TEST_F(RaceRegistration, ASceneFileWiresTheFinishLine) {
  // References come in two forms here: getts names object and component, getts2 the object alone.
  // x_2 is left out on purpose, so that the second finisher meets an unset marker.
  rt->addScene("Finish", R"({"objects": [
    {"name": "poradi", "children": [{"name": "check", "children": [{"name": "start"}, {"name": "finish"}]}]},
    {"name": "m1", "active": false}, {"name": "confetti", "active": false}, {"name": "cze"}, {"name": "usa"},
    {"name": "p1", "components": [{"class": "poradi", "fields": {"confet": "confetti"}}]},
    {"name": "p2", "components": [{"class": "poradi2"}]},
    {"name": "line", "components": [{"class": "ScoreManagerfinale", "fields": {
      "x_1": "m1", "getts": {"object": "p1", "component": "poradi"}, "getts2": "p2", "x3": "ignored"}}]},
    {"name": "props", "components": [{"class": "random", "fields": {"g": "m1", "x": 3}}]}]})");
  ASSERT_TRUE(rt->start("Finish")) << dumpLogs();
  rt->frame();
  platform::Object line = rt->findByName("line");
  EXPECT_FALSE(rt->findByName("finish"));  // hidden by the set-up
  rt->dispatchEntry(line, rt->findByName("cze"));
  auto* finishLine = line->find<marbles::ScoreManagerfinale>();
  ASSERT_NE(finishLine, nullptr);
  EXPECT_EQ(store().GetString("x1"), "cze");
  EXPECT_EQ(finishLine->x[2], "");  // the scene's "x3" was reloaded from the store
  EXPECT_EQ(store().GetInt("cze"), 5);
  // m1 starts inactive and findByName passes over inactive objects, so finding it proves that it
  // was shown.
  EXPECT_TRUE(rt->findByName("m1"));  // the first marker
  EXPECT_TRUE(rt->findByName("confetti"));
  EXPECT_EQ(rt->findByName("p1")->find<marbles::poradi>()->a, "cze");
  rt->dispatchEntry(line, rt->findByName("usa"));
  EXPECT_EQ(store().GetString("x2"), "usa");
  EXPECT_EQ(errors("ScoreManagerfinale on 'line', field 'x_2'"), 1) << dumpLogs();  // unset: the award ends there
  // The slot is written before the marker is touched, so "usa" keeps x2 but gets no score, and p2
  // is never told its name.
  EXPECT_EQ(store().GetInt("usa"), 0);
  EXPECT_EQ(rt->findByName("p2")->find<marbles::poradi2>()->a, "");

  auto* props = rt->findByName("props")->find<marbles::random>();
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->x, 3);
  // Field g is the seventh prop, index 6. Both it and x_1 were wired to "m1", so they must give
  // the same object, not two copies.
  EXPECT_EQ(props->props[6].object(), finishLine->x_[0].object());
  EXPECT_EQ(props->props[6]->name(), "m1");
}

}  // namespace
}  // namespace gametest
