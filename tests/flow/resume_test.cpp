#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "flow/SceneAndURLLoader.h"
#include "flow/leftTournament.h"
#include "flow/tournament.h"
#include "flow/transfer_data.h"
#include "flow_fixture.h"
#include "flow_scenes.h"
#include "state/keys.h"
#include "support/temp_dir.h"

namespace {

using flowtest::componentOn;
using flowtest::FlowTest;
using marbles::leftTournament;

class Resume : public FlowTest {
 protected:
  leftTournament* prompt() { return componentOn<leftTournament>(*rt, "panel"); }
};

TEST_F(Resume, ContiGoesBackToTheSavedTrack) {
  store().SetInt("t_", 1);
  store().SetString("track", "Race2");
  play("Track1");
  ASSERT_EQ(rt->timeScale(), 0);
  ASSERT_NE(prompt(), nullptr);
  store().SetString("track", "Menu");  // rewritten after the prompt's scene start
  ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
  EXPECT_EQ(rt->timeScale(), 1);
  EXPECT_EQ(store().GetInt("t_"), 1);
  rt->frame();
  EXPECT_EQ(rt->activeSceneName(), "Race2");
  EXPECT_EQ(errors(), 0);
}

struct TakeBackCase {
  const char* name;
  const char* race;                                        // "race": whose race the slots hold
  std::vector<std::string> slots;                          // "x1".., "" for free
  std::vector<std::pair<std::string, int>> before, after;  // points
  bool erased;                                             // the slots are gone after conti
};

// Continuing onto the saved track takes back what that track's own race gave its first three
// places, once; slots of another race, or a save that names no race, are left as they are.
TEST_F(Resume, ContiTakesBackWhatTheSavedTracksRaceGave) {
  const TakeBackCase cases[] = {
      {"a whole race",
       "Race2",
       {"cze", "usa", "pol", "nem"},
       {{"cze", 12}, {"usa", 3}, {"pol", 1}},
       {{"cze", 7}, {"usa", 0}, {"pol", 0}},
       true},
      {"one finisher", "Race2", {"cze"}, {{"cze", 5}, {"usa", 4}}, {{"cze", 0}, {"usa", 4}}, true},
      {"one racer twice", "Race2", {"cze", "cze"}, {{"cze", 9}}, {{"cze", 1}}, true},
      {"a name that is no racer", "Race2", {"wall", "usa"}, {{"wall", 5}, {"usa", 3}}, {{"wall", 0}, {"usa", 0}}, true},
      {"fewer points than the place gave", "Race2", {"cze"}, {{"cze", 2}}, {{"cze", 0}}, true},
      {"slots of another race", "Track1", {"cze", "usa", "pol"}, {{"cze", 5}}, {{"cze", 5}}, false},
      {"a save from before the record", "", {"cze", "usa", "pol"}, {{"cze", 5}}, {{"cze", 5}}, false},
  };
  for (const TakeBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    store().SetInt("t_", 1);
    store().SetInt("news", 1);
    store().SetString("track", "Race2");
    store().SetString("race", c.race);
    for (std::size_t k = 0; k < c.slots.size(); ++k) store().SetString(marbles::FinishSlotKey(int(k) + 1), c.slots[k]);
    for (const auto& [code, points] : c.before) store().SetInt(code, points);
    play("Track1");
    ASSERT_NE(prompt(), nullptr);
    ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
    for (const auto& [code, points] : c.after) EXPECT_EQ(store().GetInt(code), points) << code;
    EXPECT_EQ(store().GetString("x1").empty(), c.erased);
    if (c.erased) {
      EXPECT_EQ(store().GetString("track"), "Race2") << "what a kill now must resume";
    }
    EXPECT_EQ(store().GetInt("t_"), 1);
    EXPECT_EQ(store().GetInt("news"), 1);
    // A second resume finds nothing more to take back.
    const std::int32_t once = store().GetInt(c.after.front().first);
    ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
    EXPECT_EQ(store().GetInt(c.after.front().first), once);
    rt->frame();
    EXPECT_EQ(rt->activeSceneName(), "Race2");
  }
}

// A prompt in a scene that is no track, under a root so that it can be reached once hidden.
constexpr const char* kLobby = R"({"objects": [
  {"name": "ui", "children": [{"name": "panel", "components": [{"class": "leftTournament"}]}]}
]})";

// An unusable saved name continues the tournament where the player is; the engine logs it.
TEST_F(Resume, ContiWithASavedNameOfNoScene) {
  for (const char* saved : {"", "Nope", "../Race2", "Race2.json", "/etc/passwd"}) {
    SCOPED_TRACE(saved);
    replaceRuntime();
    store().SetInt("t_", 1);
    store().SetString("track", saved);
    play("Track1");
    ASSERT_EQ(rt->timeScale(), 0);
    const int before = errors();
    ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
    rt->frames(2);
    EXPECT_EQ(rt->activeSceneName(), "Track1");
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_EQ(store().GetInt("t_"), 1);
    EXPECT_GE(errors() - before, 1);
  }
}

// A saved name of another scene of the catalogue that is no track (the prompt's own scene, the
// menu) leaves nothing to continue: no prompt, and a conti that comes anyway loads nothing, so
// the prompt's scene cannot come back again and again.
TEST_F(Resume, NoPromptAndNoLoadForASavedSceneThatIsNoTrack) {
  for (const char* saved : {"Lobby", "Menu"}) {
    SCOPED_TRACE(saved);
    replaceRuntime();
    rt->addScene("Lobby", kLobby);
    store().SetInt("t_", 1);
    store().SetString("track", saved);
    play("Lobby");
    auto* panel = rt->findByName("ui")->descendant("panel")->find<leftTournament>();
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_FALSE(panel->self().activeSelf());
    ASSERT_TRUE(rt->invoke(*panel, "conti"));
    rt->frames(2);
    EXPECT_EQ(rt->activeSceneName(), "Lobby");
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_EQ(store().GetInt("t_"), 1);
    EXPECT_EQ(errors(), 0) << dumpLogs();
  }
}

// The same prompt with a track saved: frozen, and conti goes there.
TEST_F(Resume, APromptInASceneThatIsNoTrackStillResumesASavedTrack) {
  rt->addScene("Lobby", kLobby);
  store().SetInt("t_", 1);
  store().SetString("track", "Race2");
  play("Lobby");
  EXPECT_EQ(rt->timeScale(), 0);
  ASSERT_NE(prompt(), nullptr);
  ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
  rt->frame();
  EXPECT_EQ(rt->activeSceneName(), "Race2");
  EXPECT_EQ(rt->timeScale(), 1);
}

// "t_" lives in the saved state, the suppression flag only in the process: a game closed during
// a tournament meets the prompt again after a restart, until datatransfer runs.
TEST_F(Resume, PromptReturnsAfterAProcessRestart) {
  const testsupport::TempDir dir("marbles-flow");  // its own, so no stale -wal file meets it
  const std::string path = (dir / "resume_restart.db").string();
  restartProcess(path);
  play("Menu");
  rt->press("go");  // starts the tournament and moves on to Race2
  rt->frames(2);
  store().SetInt("cze", 5);
  auto& carrier = rt->create("carrier")->add<marbles::transfer_data>();
  rt->frame();
  ASSERT_TRUE(rt->invoke(carrier, "datatransfer"));
  ASSERT_TRUE(rt->invoke(*componentOn<marbles::SceneAndURLLoader>(*rt, "loader"), "SceneLoad", "Track1"));
  rt->frames(2);
  ASSERT_EQ(rt->activeSceneName(), "Track1");
  EXPECT_EQ(rt->timeScale(), 1);  // suppressed in this process
  EXPECT_FALSE(rt->findByName("panel"));

  restartProcess(path);
  EXPECT_EQ(marbles::transfer_data::a, 0);
  play("Track1");
  EXPECT_EQ(rt->timeScale(), 0);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_TRUE(prompt()->self().activeSelf());
  EXPECT_EQ(prompt()->t_, 1);
  EXPECT_EQ(prompt()->sceneNamestring, "Track1");
  EXPECT_EQ(store().GetInt("cze"), 5);

  ASSERT_TRUE(rt->invoke(*prompt(), "conti"));  // "Track1" is where the player already is
  rt->frames(2);
  EXPECT_EQ(rt->activeSceneName(), "Track1");
  EXPECT_EQ(rt->timeScale(), 1);
  EXPECT_EQ(errors(), 0);
}

// A saved name of any size is quoted in the log by its start and its size, not whole.
TEST_F(Resume, ASavedNameOfTenMebibytesMakesAShortLogLine) {
  const std::string huge(10 << 20, 'T');
  store().SetInt("t_", 1);
  store().SetString("track", huge);
  play("Track1");
  ASSERT_TRUE(rt->invoke(*prompt(), "conti"));
  rt->frames(2);
  ASSERT_EQ(errors("no scene named 'TTTT"), 1) << dumpLogs().substr(0, 400);
  for (const auto& l : logs) EXPECT_LT(l.text.size(), 400u) << l.text.substr(0, 400);
  EXPECT_EQ(errors("... (10485760 bytes)'"), 1);
}

}  // namespace
