/*
 * Checks the podium display classes in two steps: first what the registry declares for them, then
 * how a scene file's fields reach a live component. Both tests build their expectations from
 * kRoster, so field names, scene objects and bank positions all follow that one list. The second
 * test starts a scene, then alternates store writes, getts calls and frames to watch the flags
 * change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "displays/places.h"
#include "displays_fixture.h"
#include "support/declared.h"

namespace gametest {
namespace {

using testsupport::join;

// Gives one field name per roster code, in roster order, with the suffix appended: "cze" with "1"
// becomes "cze1".
std::vector<std::string> bankFields(const std::string& suffix = "") {
  std::vector<std::string> out;
  for (std::string_view code : kRoster) out.push_back(std::string(code) + suffix);
  return out;
}

class DisplaysRegistration : public GameTest {};

TEST_F(DisplaysRegistration, EveryClassHasItsExactFieldsAndOperations) {
  const testsupport::Declared cases[] = {
      {"poradi", join({bankFields(), {"confet"}, bankFields("1"), {"a"}}), {"getts"}},
      {"poradi2", join({bankFields(), {"a"}}), {"getts"}},
      {"poradi3", join({bankFields(), {"a", "tx", "finishbutton", "finishbuttonT"}}), {"getts"}},
      {"poradi4", join({bankFields(), {"a"}}), {"getts"}},
      {"poradi_UI_T1", join({bankFields(), {"a"}}), {"getts"}},
      {"poradi_UI_T2", join({bankFields(), {"a"}}), {"getts"}},
      {"poradi_UI_T3", join({bankFields(), {"a"}}), {"getts"}},
      {"poradi_finalni", {"finish", "finish_start", "finish_p"}, {}},
  };
  ASSERT_NO_FATAL_FAILURE(testsupport::expectDeclared(registry, cases));
  EXPECT_NE(registry.find("pozice_T1"), nullptr);  // the standings board comes along
}

// A scene file wires the banks by the racer codes; "cze1".."swe1" reach the second bank.
TEST_F(DisplaysRegistration, ASceneFileWiresTheBanksByRacerCode) {
  std::string flagObjects, fields;
  // Each appended entry ends in a comma, so the literals below must follow with one more object
  // and one more field, or the JSON would be invalid.
  for (std::string_view code : kRoster) {
    const std::string c(code);
    flagObjects += R"({"name": ")" + c + R"("}, {"name": ")" + c + R"(1"}, )";
    fields += R"(")" + c + R"(": "flags/)" + c + R"(", ")" + c + R"(1": "flags/)" + c + R"(1", )";
  }
  // The confetti starts inactive, so finding it active later shows that getts switched it on.
  rt->addScene("Podium", R"({"objects": [
    {"name": "flags", "children": [)" +
                             flagObjects + R"({"name": "confetti", "active": false}]},
    {"name": "place1", "components": [{"class": "poradi", "fields": {)" +
                             fields +
                             R"("confet": "flags/confetti", "a": "skv"}}]},
    {"name": "place3", "components": [{"class": "poradi3", "fields": {"tx": 7, "finishbutton": null}}]}]})");
  ASSERT_TRUE(rt->start("Podium")) << dumpLogs();
  auto* p = rt->findByName("place1")->find<marbles::poradi>();
  ASSERT_NE(p, nullptr);
  rt->frame();  // "skv" from the scene is applied before any refresh
  EXPECT_EQ(flags(p->bank), only("skv"));
  EXPECT_EQ(flags(p->bank1), only("skv"));
  // Position i in both banks must hold the object named after roster code i, which catches fields
  // bound to the wrong slot.
  for (std::size_t i = 0; i < kRoster.size(); ++i) {
    EXPECT_EQ(p->bank[i]->name(), kRoster[i]);
    EXPECT_EQ(p->bank1[i]->name(), std::string(kRoster[i]) + "1");
  }
  store().SetString("x1", "can");
  // The confetti is checked straight after the call, the flags only after another frame.
  EXPECT_TRUE(rt->invoke(*p, "getts"));
  EXPECT_TRUE(p->confet->activeSelf());
  rt->frame();
  EXPECT_EQ(flags(p->bank1), only("can"));

  auto* third = rt->findByName("place3")->find<marbles::poradi3>();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->tx, 7);
  // The call still returns true when the operation faults, so the fault is counted in the log.
  EXPECT_TRUE(rt->invoke(*third, "getts"));  // t_ missing: 0, so the unset free-play button faults
  EXPECT_EQ(errors("poradi3 on 'place3', field 'finishbutton'"), 1) << dumpLogs();
}

}  // namespace
}  // namespace gametest
