#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "displays/standings/nacist_body.h"
#include "displays/standings/poradi_T.h"
#include "displays/standings/standing_display.h"
#include "standings_fixture.h"
#include "state/roster.h"

namespace {

using json = nlohmann::json;
using marbles::kRoster;
using standingstest::StandingsTest;

constexpr const char* kPlaceClasses[] = {"pozice_T1", "Pozice_T2", "Pozice_T3", "Pozice_T4", "Pozice_T5"};

// The standings scene: sixteen markers side by side along x, each pinned in depth by its
// points; a thin trigger as wide as the row, moved by an engine mover from the positive end of
// the depth axis to the negative one; five displays with sixteen flags and a label each.
std::string standingsScene() {
  json objects = json::array();
  for (std::size_t i = 0; i < kRoster.size(); ++i) {
    const std::string code(kRoster[i]);
    objects.push_back({{"name", code},
                       {"position", {2.0 * static_cast<double>(i) - 15, 0, -30}},
                       {"physics", {{"kind", "kinematic"}, {"colliders", {{{"shape", "sphere"}, {"radius", 0.3}}}}}},
                       {"components", {{{"class", "nacist_body"}, {"fields", {{"a", code}}}}}}});
  }
  objects.push_back(
      {{"name", "sweep"},
       {"position", {0, 0, 20}},
       {"physics",
        {{"kind", "kinematic"}, {"colliders", {{{"shape", "box"}, {"size", {40, 4, 0.1}}, {"trigger", true}}}}}},
       {"components", {{{"class", "poradi_T"}}, {{"class", "Mover"}, {"fields", {{"velocity", {0, 0, -10}}}}}}}});
  for (std::size_t p = 0; p < std::size(kPlaceClasses); ++p) {
    const std::string place = "place" + std::to_string(p + 1);
    json fields = {{"text", {{"object", place + "/label"}, {"component", "Label"}}}};
    json children = {{{"name", "label"}, {"components", {{{"class", "Label"}, {"fields", {{"text", "-"}}}}}}}};
    for (std::string_view code : kRoster) {
      fields[std::string(code)] = place + "/" + std::string(code);
      children.push_back({{"name", std::string(code)}, {"active", false}});
    }
    objects.push_back(
        {{"name", place}, {"components", {{{"class", kPlaceClasses[p]}, {"fields", fields}}}}, {"children", children}});
  }
  return json{{"objects", objects}}.dump();
}

class StandingsScene : public StandingsTest {};

TEST_F(StandingsScene, SweepRecordsTheFiveHighestAndTheBoardShowsThem) {
  const std::map<std::string, std::int32_t> points = {
      {"bra", 30}, {"nem", 25}, {"usa", 21}, {"swe", 16}, {"ita", 13},  // the five best
      {"cze", 12}, {"can", 9},  {"gre", 5},  {"skv", 1},  {"rak", 31},  // 31 is not pinned: stays behind
  };
  for (const auto& [code, p] : points) store().SetInt(code, p);
  rt->addScene("Standings", standingsScene());
  ASSERT_TRUE(rt->start("Standings"));
  rt->frames(5 * 60);

  const char* const expected[] = {"bra", "nem", "usa", "swe", "ita"};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const std::string code = expected[k - 1];
    EXPECT_EQ(store().GetString(standingstest::kStandingSlots[k - 1]), code);

    platform::Object place = rt->findByName("place" + std::to_string(k));
    ASSERT_TRUE(place);
    for (std::string_view c : kRoster) EXPECT_EQ(place->descendant(c)->activeSelf(), c == code) << c;
    platform::Object label = place->descendant("label");
    EXPECT_EQ(label->find<platform::Label>()->text(), std::to_string(points.at(code)) + "b");
  }
  platform::Object marker = rt->findByName("rak");
  EXPECT_EQ(marker->position().z, -30);  // unpinned marker never moved
  EXPECT_EQ(rt->findByName("bra")->position().z, 17);
  EXPECT_EQ(rt->findByName("pol")->position().z, -12.46f);  // no points stored
  EXPECT_EQ(errors(), 0);
}

// Tied markers stand at one depth, so the sweep reaches them in one physics step; each entry
// re-reads the slots, so every one of them gets a slot of its own.
TEST_F(StandingsScene, TiedMarkersEnteringInOneStepEachTakeTheirOwnSlot) {
  for (const char* code : {"bra", "nem", "usa"}) store().SetInt(code, 20);
  store().SetInt("ita", 5);  // the twelve others have no points and tie at the back
  rt->addScene("Standings", standingsScene());
  ASSERT_TRUE(rt->start("Standings"));
  rt->frames(5 * 60);

  std::vector<std::string> tied;
  for (int k = 0; k < 3; ++k) tied.push_back(store().GetString(standingstest::kStandingSlots[k]));
  std::sort(tied.begin(), tied.end());
  EXPECT_EQ(tied, (std::vector<std::string>{"bra", "nem", "usa"}));
  EXPECT_EQ(store().GetString(standingstest::kStandingSlots[3]), "ita");
  const std::string fifth = store().GetString(standingstest::kStandingSlots[4]);
  EXPECT_TRUE(marbles::isRacerCode(fifth)) << fifth;
  EXPECT_EQ(store().GetInt(fifth), 0);
  EXPECT_EQ(errors(), 0);
}

// Every standings field and operation is reached by its name in a scene file: the sweep's five
// copies land in slot order, the marker's and the places' own fields, and a control binding
// each place's getts.
TEST_F(StandingsScene, EveryFieldAndOperationLoadsByName) {
  json scene = json::parse(standingsScene());
  json calls = json::array();
  for (json& o : scene["objects"]) {
    json& component = o["components"][0];
    if (o["name"] == "sweep") {
      component["fields"] = {{"x1", "a"}, {"x2", "b"}, {"x3", "c"}, {"x4", "d"}, {"x5", "e"}};
    } else if (o["name"] == "cze") {
      component["fields"]["body"] = 7;
    } else if (o["name"].get<std::string>().starts_with("place")) {
      component["fields"]["a"] = "from the scene";
      calls.push_back({{"target", o["name"]}, {"component", component["class"]}, {"operation", "getts"}});
    }
  }
  ASSERT_EQ(calls.size(), 5u);
  scene["objects"].push_back(
      {{"name", "refresh"}, {"components", {{{"class", "Button"}, {"fields", {{"calls", calls}}}}}}});
  rt->addScene("Fields", scene.dump());
  for (const engine::SceneError& e : rt->check("Fields")) ADD_FAILURE() << e.text();
  ASSERT_TRUE(rt->start("Fields"));

  const auto* sweep = rt->findByName("sweep")->find<marbles::poradi_T>();
  EXPECT_EQ(sweep->x, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(rt->findByName("cze")->find<marbles::nacist_body>()->body, 7);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const auto* place = rt->findByName("place" + std::to_string(k))->find<marbles::StandingDisplay>();
    EXPECT_EQ(place->a, "from the scene");
    EXPECT_EQ(place->place(), k);
  }
  rt->press("refresh");
  rt->frame();
  EXPECT_EQ(errors(), 0);
}

}  // namespace
