/*
 * Checks how the stored flag "t_" steers the menu controls, the resume prompt and the podium, and
 * what starting or leaving a tournament does to the store. Starting one erases everything but the
 * flag; leaving one sets the flag to 0 and keeps points and track. The menu controls and the
 * prompt follow the flag at scene start, while the podium keeper reads it again in each frame. The
 * prompt also depends on transfer_data::a, a static shared by the whole process, so its cases set
 * that value themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "flow/T_track1_true.h"
#include "flow/leftTournament.h"
#include "flow/left2.h"
#include "flow/save_track.h"
#include "flow/tournament.h"
#include "flow/tournament_set.h"
#include "flow/transfer_data.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;
using flowtest::storeDump;
using marbles::leftTournament;

// Values to put into the store before a case, split by type because the store has a separate
// setter for each.
struct Seed {
  std::vector<std::pair<std::string, std::int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> strings;
};

// Adds to what the store holds and clears nothing first.
void plant(platform::SaveStore& s, const Seed& seed) {
  for (const auto& [k, v] : seed.ints) s.SetInt(k, v);
  for (const auto& [k, v] : seed.strings) s.SetString(k, v);
}

// The five controls a tournament swaps.
struct Layout {
  // The order of the members matters: controls() fills them by position.
  platform::Object Menu, ownADS, reset, exit, position;
};

class Tournament : public FlowTest {
 protected:
  // The five controls in a free-play menu's layout (exit and position hidden), wired into a
  // new tournament_set; the reset control is left unset when asked.
  marbles::tournament_set& controls(bool withReset = true) {
    // Filled in member order: Menu, ownADS, reset, exit, position. Without the reset control its
    // place gets an empty handle, which the component later meets as an unset field.
    layout = {rt->create("Menu"), rt->create("ownADS"), withReset ? rt->create("reset") : platform::Object{},
              rt->create("exit"), rt->create("position")};
    // Hidden before the first frame, so a swap at scene start has something visible to change in
    // both directions.
    layout.exit->setActive(false);
    layout.position->setActive(false);
    auto& set = add<marbles::tournament_set>("controls");
    set.Menu = layout.Menu;
    set.ownADS = layout.ownADS;
    set.reset = layout.reset;
    set.exit = layout.exit;
    set.position = layout.position;
    return set;
  }
  // Replaced by each call of controls(), so it refers to the objects of the latest call only.
  Layout layout;
};

TEST_F(Tournament, StartTournamentLeavesOnlyTheFlag) {
  const struct {
    const char* name;
    Seed before;
  } cases[] = {
      {"fresh install", {}},
      {"after races in free play",
       {{{"cze", 12}, {"swe", 3}, {"news", 1}, {"start", 1}, {"t_", 0}, {"marble", 4}},
        {{"x1", "cze"}, {"x8", "swe"}, {"y1", "cze"}, {"y5", "usa"}, {"track", "Track2"}}}},
      {"during a running tournament", {{{"t_", 1}, {"ita", 30}, {"news", 1}}, {{"track", "Track3"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    plant(store(), c.before);
    auto& t = add<marbles::tournament>("menu");
    ASSERT_TRUE(rt->invoke(t, "StartTournament"));
    rt->frame();
    // Compares the whole store, so a key that was forgotten in the erase would show up here. The
    // reads below cannot tell an erased key from a stored 0 or empty string.
    EXPECT_EQ(storeDump(*rt), std::vector<std::string>{"t_=1"});
    EXPECT_EQ(store().GetInt("ita"), 0);
    EXPECT_EQ(store().GetInt("news"), 0);
    EXPECT_EQ(store().GetString("track"), "");
    EXPECT_EQ(store().GetInt("t_"), 1);
  }
}

TEST_F(Tournament, ControlsSwapOnlyWhileTheFlagIsOne) {
  // Only the value 1 swaps the controls; 2 leaves the free-play layout. The resume prompt differs,
  // as it treats any flag but 0 as a running tournament.
  const struct {
    const char* name;
    std::optional<std::int32_t> flag;
    bool swapped;
  } cases[] = {
      {"flag missing", std::nullopt, false},
      {"free play", 0, false},
      {"tournament", 1, true},
      {"a value no writer uses", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    // With no flag in the case the key is not written at all, so the component must read the
    // missing key as 0.
    if (c.flag) store().SetInt("t_", *c.flag);
    auto& set = controls();
    rt->frame();
    const Layout& l = layout;
    EXPECT_EQ(set.t_, c.flag.value_or(0));
    EXPECT_EQ(l.Menu->activeSelf(), !c.swapped);
    EXPECT_EQ(l.ownADS->activeSelf(), !c.swapped);
    EXPECT_EQ(l.reset->activeSelf(), !c.swapped);
    EXPECT_EQ(l.exit->activeSelf(), c.swapped);
    EXPECT_EQ(l.position->activeSelf(), c.swapped);
    EXPECT_EQ(errors(), 0);
  }
}

TEST_F(Tournament, UnsetControlEndsTheSwapThereAndIsReported) {
  store().SetInt("t_", 1);
  controls(false);
  rt->frame();
  const Layout& l = layout;
  // Hidden before the fault, the controls after it untouched.
  EXPECT_FALSE(l.Menu->activeSelf());
  EXPECT_FALSE(l.ownADS->activeSelf());
  // Both began hidden and a completed swap would have shown them, so finding them still hidden
  // proves the swap ended at the reset control.
  EXPECT_FALSE(l.exit->activeSelf());
  EXPECT_FALSE(l.position->activeSelf());
  EXPECT_EQ(errors("reset"), 1);
}

// Clearing the flag leaves the scene's controls as they are: the layout follows the flag only at scene start.
TEST_F(Tournament, HideT_ClearsTheFlagAndChangesNoControl) {
  store().SetInt("t_", 1);
  auto& set = controls();
  rt->frame();
  ASSERT_TRUE(rt->invoke(set, "hideT_"));
  // Gives the component two more frames in which it could wrongly react to the cleared flag.
  rt->frames(2);
  EXPECT_EQ(store().GetInt("t_"), 0);
  EXPECT_FALSE(layout.Menu->activeSelf());
  EXPECT_FALSE(layout.ownADS->activeSelf());
  EXPECT_FALSE(layout.reset->activeSelf());
  EXPECT_TRUE(layout.exit->activeSelf());
  EXPECT_TRUE(layout.position->activeSelf());
}

// Resume prompt at scene start: the stored flag, the process-wide a, the saved track and the
// time scale before.
TEST_F(Tournament, ResumePromptAtSceneStart) {
  // The panel stays visible only if the flag is not 0, a is 0 and the saved name is not a known
  // scene that is no track; an empty or unknown name still prompts. The time scale follows from
  // that: a = 1 sets it to 1 whatever the flag, a visible prompt sets it to 0, and otherwise it
  // keeps its value. So "Menu" with flag 1 and a = 0 leaves a scale of 0 at 0, while a = 1 with no
  // flag turns 0 into 1.
  const struct {
    const char* name;
    std::optional<std::int32_t> flag;
    std::int32_t a;
    const char* track;  // "Race2" and "Track1" are tracks of the catalogue, "Menu" is none
    float scaleBefore;
    float scaleAfter;
    bool panelVisible;
  } cases[] = {
      {"running tournament meets the prompt", 1, 0, "Race2", 1, 0, true},
      {"any flag but 0 prompts", 2, 0, "Race2", 1, 0, true},
      {"the first track prompts too", 1, 0, "Track1", 1, 0, true},
      {"suppressed prompt", 1, 1, "Race2", 1, 1, false},
      {"suppressed prompt unfreezes", 1, 1, "Race2", 0, 1, false},
      {"free play hides the panel", 0, 0, "Race2", 1, 1, false},
      {"free play keeps a frozen scale", std::nullopt, 0, "Race2", 0, 0, false},
      {"free play, suppressed, unfreezes", 0, 1, "Race2", 0, 1, false},
      {"a saved scene that is no track", 1, 0, "Menu", 1, 1, false},
      {"no saved track still prompts", 1, 0, "", 1, 0, true},
      {"a saved name of no scene still prompts", 1, 0, "Track9", 1, 0, true},
      {"a saved non-track keeps a frozen scale", 1, 0, "Menu", 0, 0, false},
      {"no track, suppressed, unfreezes", 1, 1, "", 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    // Being static, a would otherwise keep the value of the case before. Like the store and the
    // time scale it has to be set before the frame that runs the prompt's scene start.
    marbles::transfer_data::a = c.a;
    if (c.flag) store().SetInt("t_", *c.flag);
    store().SetString("track", c.track);
    rt->setTimeScale(c.scaleBefore);
    auto& prompt = add<leftTournament>("panel");
    rt->frame();
    EXPECT_EQ(rt->timeScale(), c.scaleAfter);
    EXPECT_EQ(prompt.self().activeSelf(), c.panelVisible);
    EXPECT_EQ(prompt.t_, c.flag.value_or(0));
    EXPECT_EQ(prompt.sceneNamestring, c.track);
    EXPECT_EQ(store().GetInt("t_"), c.flag.value_or(0)) << "with no track too, the flag stays";
  }
}

TEST_F(Tournament, LeavingKeepsThePoints) {
  // Each way of leaving takes the runtime as a parameter because the loop replaces it for every
  // case. A failed ASSERT_TRUE inside a lambda returns from that lambda only; the checks in the
  // loop still run.
  const struct {
    const char* name;
    std::function<void(engine::Runtime&)> leave;
  } cases[] = {
      {"left of left2",
       [](engine::Runtime& r) { ASSERT_TRUE(r.invoke(r.create("quit")->add<marbles::left2>(), "left")); }},
      {"hideT_",
       [](engine::Runtime& r) { ASSERT_TRUE(r.invoke(r.create("ctl")->add<marbles::tournament_set>(), "hideT_")); }},
      {"left of the prompt",
       [](engine::Runtime& r) { ASSERT_TRUE(r.invoke(r.create("panel")->add<leftTournament>(), "left")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    store().SetInt("t_", 1);
    store().SetInt("bra", 8);
    store().SetString("track", "Track2");
    // The operation is called on a component that has not yet had a frame. Its scene start comes
    // in the frame below and finds the flag already 0, so the prompt does not freeze the game
    // then.
    c.leave(*rt);
    rt->frame();
    // The points in "bra" and the saved track remain, unlike after StartTournament, and the flag
    // is kept as a stored 0 instead of being removed.
    EXPECT_EQ(storeDump(*rt), (std::vector<std::string>{"bra=8", "t_=0", "track=Track2"}));
    EXPECT_EQ(rt->timeScale(), 1);
  }
}

TEST_F(Tournament, LeftAnswersThePromptAndTheSceneGoesOn) {
  store().SetInt("t_", 1);
  store().SetString("track", "Race2");
  auto& prompt = add<leftTournament>("panel");
  rt->frame();
  ASSERT_EQ(rt->timeScale(), 0);
  ASSERT_TRUE(rt->invoke(prompt, "left"));
  EXPECT_EQ(rt->timeScale(), 1);
  EXPECT_EQ(store().GetInt("t_"), 0);
  EXPECT_TRUE(prompt.self().activeSelf());  // hiding it is the scene's business
}

// Continuing on "Track1" stays in the running scene, which is the first track.
TEST_F(Tournament, ContiOnTheFirstTrackLoadsNothing) {
  store().SetInt("t_", 1);
  store().SetString("track", "Track1");
  auto& prompt = add<leftTournament>("panel");
  auto& keeper = add<marbles::save_track>("recorder");
  // Has to be set before the first frame, as the recorder writes it at scene start. It equals the
  // track planted above, so it does not matter whether the prompt or the recorder starts first.
  keeper.trackname = "Track1";
  rt->frame();
  ASSERT_EQ(rt->timeScale(), 0);
  ASSERT_TRUE(rt->invoke(prompt, "conti"));
  // Long enough for a requested load to be carried out, which would destroy the prompt's object;
  // the handle checked below would then be empty.
  rt->frames(2);
  EXPECT_EQ(rt->timeScale(), 1);
  EXPECT_EQ(store().GetInt("t_"), 1);
  EXPECT_TRUE(prompt.object());             // the same scene goes on
  EXPECT_TRUE(prompt.self().activeSelf());  // stays until the scene hides it
  EXPECT_EQ(errors(), 0);
}

TEST_F(Tournament, PodiumKeeperHoldsThePodiumActiveDuringATournament) {
  const struct {
    const char* name;
    std::int32_t flag;
    bool activeAfterHiding;
  } cases[] = {
      {"tournament", 1, true},
      {"free play", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    store().SetInt("t_", c.flag);
    // Left active for the first frame, because the keeper finds it by name and that lookup skips
    // inactive objects. Once found, it can be shown again through the kept handle.
    platform::Object podium = rt->create("poradi");
    auto& keeper = add<marbles::T_track1_true>("keeper");
    rt->frame();
    EXPECT_EQ(keeper.poradi, podium);
    podium->setActive(false);  // another component hides it
    rt->frame();
    EXPECT_EQ(podium->activeSelf(), c.activeAfterHiding);
  }
}

// One keeper goes through the whole life of a podium: missing, hidden, found, hidden by others,
// destroyed and replaced. The steps build on each other, so the flag set midway stays 1 to the
// end.
TEST_F(Tournament, PodiumKeeperFollowsTheFlagAndLooksUpAMissingPodium) {
  auto& keeper = add<marbles::T_track1_true>("keeper");
  rt->frame();
  EXPECT_FALSE(keeper.poradi);  // none yet: looked up again every frame

  platform::Object podium = rt->create("poradi");
  podium->setActive(false);
  rt->frame();
  EXPECT_FALSE(keeper.poradi);  // lookup by name sees active objects only

  podium->setActive(true);
  rt->frame();
  EXPECT_EQ(keeper.poradi, podium);

  // The keeper already holds this podium, so it can activate it although a lookup by name would no
  // longer find it.
  podium->setActive(false);
  store().SetInt("t_", 1);  // a tournament starts while the scene runs
  rt->frame();
  EXPECT_TRUE(podium->activeSelf());
  EXPECT_EQ(keeper.t_, 1);

  keeper.t_ = 0;  // written over between frames, the store unchanged: read again
  podium->setActive(false);
  rt->frame();
  EXPECT_TRUE(podium->activeSelf());
  EXPECT_EQ(keeper.t_, 1);

  podium->destroy();
  rt->frame();
  platform::Object next = rt->create("poradi");
  // The flag is 1 by now, yet the new podium stays hidden: the keeper has lost the old one and
  // cannot find an inactive object by name, so it has nothing to activate until the test shows it.
  next->setActive(false);
  rt->frame();
  EXPECT_FALSE(keeper.poradi);
  next->setActive(true);
  rt->frames(2);
  EXPECT_EQ(keeper.poradi, next);
  EXPECT_EQ(errors(), 0);
}

TEST_F(Tournament, TrackRecorderWritesAtSceneStartOnly) {
  auto& recorder = add<marbles::save_track>("recorder");
  recorder.trackname = "Track3";
  rt->frame();
  EXPECT_EQ(store().GetString("track"), "Track3");
  // Stands for another writer; a recorder that wrote in each frame would put "Track3" back during
  // the three frames that follow.
  store().SetString("track", "Track4");
  rt->frames(3);
  EXPECT_EQ(store().GetString("track"), "Track4");
}

TEST_F(Tournament, DatatransferSetsTheOneSharedFlag) {
  auto& first = add<marbles::transfer_data>("carrier");
  auto& second = add<marbles::transfer_data>("carrier2");
  rt->frame();
  EXPECT_EQ(marbles::transfer_data::a, 0);
  ASSERT_TRUE(rt->invoke(second, "datatransfer"));
  EXPECT_EQ(marbles::transfer_data::a, 1);
  // A further call from the other component leaves 1, so the value is a flag and neither a count
  // nor a toggle.
  ASSERT_TRUE(rt->invoke(first, "datatransfer"));
  EXPECT_EQ(marbles::transfer_data::a, 1);
}

}  // namespace
