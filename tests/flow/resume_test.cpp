#include <gtest/gtest.h>

#include <cstdio>

#include "flow/SceneAndURLLoader.h"
#include "flow/leftTournament.h"
#include "flow/tournament.h"
#include "flow/transfer_data.h"
#include "flow_fixture.h"
#include "flow_scenes.h"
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
