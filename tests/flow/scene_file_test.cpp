/*
 * Loads a scene written as JSON text that places the flow components, sets their fields by name
 * and binds one button to their operations. The scene is first checked for errors, then started,
 * stepped and pressed, so names are tested both when they are resolved and when they are used.
 * Renaming a field or operation in the code alone would make these tests fail. The last test asks
 * the component registry directly for the field order of the erase trigger.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/NACITANI.h"
#include "flow/fps.h"
#include "flow/prefsdelete.h"
#include "flow/tournament_set.h"
#include "flow_fixture.h"
#include "support/declared.h"

namespace {

using flowtest::FlowTest;

// Every flow component with its scene fields set by name, and a control binding each of its
// operations, as a scene author writes them.
constexpr const char* kEverything = R"({"objects": [
  {"name": "Menu"}, {"name": "ownADS"}, {"name": "exit", "active": false}, {"name": "position", "active": false},
  {"name": "reset"}, {"name": "StartButton"}, {"name": "Ads"}, {"name": "text"}, {"name": "poradi"},
  {"name": "hud", "components": [{"class": "Label"}]},
  {"name": "flow", "components": [
    {"class": "SceneAndURLLoader"},
    {"class": "tournament"},
    {"class": "tournament_set", "fields": {"Menu": "Menu", "ownADS": "ownADS", "exit": "exit",
                                          "position": "position", "reset": "reset"}},
    {"class": "left2"},
    {"class": "transfer_data"},
    {"class": "T_track1_true"},
    {"class": "save_track", "fields": {"trackname": "Everything"}},
    {"class": "prefsdelete", "fields": {"rak": 0, "ita": 0, "skv": 0, "belg": 0, "bra": 0, "can": 0, "cro": 0,
      "cze": 0, "spa": 0, "gre": 0, "swe": 0, "swi": 0, "usa": 0, "pol": 0, "nem": 0, "por": 0, "t_": 0, "a_": 0}},
    {"class": "start", "fields": {"Startobj": "StartButton"}},
    {"class": "NACITANI", "fields": {"timeLeft": 1.5, "Ads": "Ads"}},
    {"class": "nacitani2", "fields": {"timeLeft": 1, "timeLeft2": 2, "Ads": "Ads", "textobj": "text"}},
    {"class": "neznicit"},
    {"class": "fps", "fields": {"_fpsText": {"object": "hud", "component": "Label"}, "_hudRefreshRate": 0.5}}
  ]},
  {"name": "notice", "components": [{"class": "news"}]},
  {"name": "panel", "components": [{"class": "leftTournament"}]},
  {"name": "controls", "components": [{"class": "Button", "fields": {"calls": [
    {"target": "flow", "component": "SceneAndURLLoader", "operation": "SceneLoad", "argument": "Everything"},
    {"target": "flow", "component": "SceneAndURLLoader", "operation": "SceneLoadTrack1", "argument": "Everything"},
    {"target": "flow", "component": "SceneAndURLLoader", "operation": "SceneLoadTrack2", "argument": "Everything"},
    {"target": "flow", "component": "SceneAndURLLoader", "operation": "Restart"},
    {"target": "flow", "component": "SceneAndURLLoader", "operation": "LoadURL", "argument": "https://example.com"},
    {"target": "flow", "component": "tournament", "operation": "StartTournament"},
    {"target": "flow", "component": "tournament_set", "operation": "hideT_"},
    {"target": "panel", "component": "leftTournament", "operation": "left"},
    {"target": "panel", "component": "leftTournament", "operation": "conti"},
    {"target": "flow", "component": "left2", "operation": "left"},
    {"target": "flow", "component": "transfer_data", "operation": "datatransfer"},
    {"target": "flow", "component": "T_track1_true", "operation": "find"},
    {"target": "flow", "component": "start", "operation": "Startclick"},
    {"target": "flow", "component": "start", "operation": "Resetclick"},
    {"target": "flow", "component": "start", "operation": "zavrit"},
    {"target": "notice", "component": "news", "operation": "newss"}]}}]}
]})";

TEST_F(FlowTest, EveryComponentFieldAndOperationLoadsFromAScene) {
  rt->addScene("Everything", kEverything);
  // The check returns a list, and ADD_FAILURE does not stop the test, so one run reports all the
  // errors found instead of only the first.
  const engine::SceneErrors found = rt->check("Everything");
  for (const engine::SceneError& e : found) ADD_FAILURE() << e.text();
  ASSERT_TRUE(rt->start("Everything"));
  rt->frame();
  platform::Object flow = rt->findByName("flow");
  // The first frame has already counted down once, so one frame's time is missing from the 1.5 in
  // the scene: with a step of 0.02 s, 1.48 would be left. The step is cast to float before
  // subtracting because the comparison is exact.
  EXPECT_EQ(flow->find<marbles::NACITANI>()->timeLeft, 1.5f - static_cast<float>(rt->deltaTime()));
  EXPECT_EQ(flow->find<marbles::fps>()->_hudRefreshRate, 0.5f);
  // Reading through the field also proves that the reference was resolved although its target
  // starts inactive. The object stays hidden because "t_" is not 1 at this scene start, so the
  // controls are not swapped.
  EXPECT_FALSE(flow->find<marbles::tournament_set>()->exit->activeSelf());
  // The calls run in the order listed in the scene. The scene loads come first in that list, yet
  // the later calls still reach this scene's objects, because a load takes effect only after the
  // calls have run.
  rt->press("controls");
  rt->frames(2);
  EXPECT_EQ(errors(), 0);
  EXPECT_EQ(store().GetInt("t_"), 0);  // left2 ran last
  // The order of the calls matters here too: StartTournament erases "news", and newss, the last
  // call in the list, writes 1 after that.
  EXPECT_EQ(store().GetInt("news"), 1);
  EXPECT_EQ(rt->activeSceneName(), "Everything");
  EXPECT_EQ(links, std::vector<std::string>{"https://example.com"});
}

// The erase trigger's fields come in its own order of codes, then the flag and the notice.
TEST_F(FlowTest, EraseTriggerFieldsInItsOwnOrder) {
  const platform::ComponentType* t = registry.find("prefsdelete");
  // Stops the test here if the class is not registered, since the next check dereferences the
  // pointer.
  ASSERT_NE(t, nullptr);
  // Compared as a sequence, so two swapped names fail even though the set of names is the same.
  EXPECT_EQ(testsupport::fieldNames(*t),
            (std::vector<std::string>{"rak", "ita", "skv", "belg", "bra", "can", "cro", "cze", "spa", "gre", "swe",
                                      "swi", "usa", "pol", "nem", "por", "t_", "a_"}));
}

}  // namespace
