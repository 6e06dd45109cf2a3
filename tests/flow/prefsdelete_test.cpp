#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "flow/prefsdelete.h"
#include "flow_fixture.h"
#include "state/roster.h"
#include "support/temp_dir.h"

namespace {

using flowtest::FlowTest;
using flowtest::storeDump;
using marbles::kRoster;
using marbles::prefsdelete;

class Prefsdelete : public FlowTest {
 protected:
  // The erase trigger and something that enters it.
  prefsdelete& arm() {
    prefs = rt->create("erase");
    racer = rt->create("cze");
    return prefs->add<prefsdelete>();
  }
  platform::Object prefs, racer;
};

// Expected dump after the erase: the sixteen points, "news" and "t_", and nothing else.
std::vector<std::string> carried(const std::map<std::string, std::int32_t>& points, std::int32_t news, std::int32_t t) {
  std::map<std::string, std::int32_t> all(points);
  for (std::string_view code : kRoster) all.emplace(std::string(code), 0);
  all["news"] = news;
  all["t_"] = t;
  std::vector<std::string> out;
  for (const auto& [k, v] : all) out.push_back(k + "=" + std::to_string(v));
  return out;
}

TEST_F(Prefsdelete, CarriesExactlyThePointsTheFlagAndTheNotice) {
  const struct {
    const char* name;
    std::map<std::string, std::int32_t> points;
    std::int32_t news, t;
  } cases[] = {
      {"nothing stored", {}, 0, 0},
      {"some racers scored, tournament running", {{"cze", 9}, {"swe", 1}, {"rak", 5}}, 1, 1},
      {"every racer, extreme values", {{"cze", 2147483647}, {"usa", -2147483647 - 1}, {"por", 30}, {"belg", 31}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    platform::SaveStore& s = store();
    for (const auto& [k, v] : c.points) s.SetInt(k, v);
    s.SetInt("news", c.news);
    s.SetInt("t_", c.t);
    for (std::string_view key : {"x1", "x8", "y1", "y5", "track"}) s.SetString(key, "cze");
    s.SetInt("start", 1);
    s.SetInt("marble", 7);  // a points key outside the roster goes too
    prefsdelete& p = arm();
    rt->frame();
    rt->dispatchEntry(prefs, racer);
    EXPECT_EQ(p.t_, c.t);  // the copies, before the component leaves with its object
    EXPECT_EQ(p.a_, c.news);
    rt->frame();
    EXPECT_EQ(storeDump(*rt), carried(c.points, c.news, c.t));
    EXPECT_FALSE(prefs);  // destroyed itself
  }
}

TEST_F(Prefsdelete, CopiesFollowItsOwnOrderOfCodes) {
  prefsdelete& p = arm();
  for (std::size_t i = 0; i < kRoster.size(); ++i) store().SetInt(kRoster[i], static_cast<std::int32_t>(100 + i));
  rt->dispatchEntry(prefs, racer);
  for (std::size_t i = 0; i < prefsdelete::kCarriedOrder.size(); ++i) {
    const int rosterPos = marbles::rosterIndex(prefsdelete::kCarriedOrder[i]);
    ASSERT_GE(rosterPos, 0);
    EXPECT_EQ(p.points[i], 100 + rosterPos) << prefsdelete::kCarriedOrder[i];
  }
}

TEST_F(Prefsdelete, FiresOncePerSceneLoad) {
  arm();
  store().SetInt("cze", 5);
  rt->frame();
  rt->dispatchEntry(prefs, racer);
  store().SetString("x1", "cze");  // a finish recorded after the erase, same frame
  rt->dispatchEntry(prefs, racer);
  rt->frame();
  EXPECT_EQ(store().GetString("x1"), "cze");
  EXPECT_EQ(store().GetInt("cze"), 5);
}

// The erase and the rewrites commit together at the end of the frame: a new process on the
// same file sees the points.
TEST_F(Prefsdelete, ErasedFrameReachesTheFileWhole) {
  const testsupport::TempDir dir("marbles-flow");  // its own, so no stale -wal file meets it
  const std::string path = (dir / "prefsdelete_whole.db").string();
  restartProcess(path);
  store().SetInt("ita", 13);
  store().SetInt("t_", 1);
  store().SetString("x1", "ita");
  arm();
  rt->frame();
  rt->dispatchEntry(prefs, racer);
  rt->frame();
  restartProcess(path);
  EXPECT_EQ(store().GetInt("ita"), 13);
  EXPECT_EQ(store().GetInt("t_"), 1);
  EXPECT_EQ(store().GetString("x1"), "");
}

}  // namespace
