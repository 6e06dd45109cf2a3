// The live order: finished racers first in the order they finished, then the others by how far
// along they are; and the race watch reading it off a race that rolls through a finish line
// with more racers than the game has finish slots.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "watch_fixture.h"

namespace {

using engine::watch::RaceOrder;
using engine::watch::RacerState;
using ::testing::ElementsAre;

std::vector<std::string> codes(const RaceOrder& o) {
  std::vector<std::string> out;
  for (std::size_t i : o.order()) out.push_back(o.racer(i).code);
  return out;
}

RaceOrder fourRacers(std::vector<float> progress) {
  RaceOrder o;
  std::vector<RacerState> racers;
  const char* names[] = {"cze", "usa", "pol", "nem"};
  for (std::size_t i = 0; i < progress.size(); ++i) racers.push_back({names[i], int(i + 1), progress[i]});
  o.reset(std::move(racers));
  return o;
}

TEST(RaceOrder, FinishedFirstInFinishOrderThenTheOthersByProgress) {
  struct Step {
    const char* what;
    std::function<void(RaceOrder&)> act;
    std::vector<std::string> expected;
  };
  RaceOrder o = fourRacers({3, 7, 5, 7});
  const Step steps[] = {
      {"by progress; equal progress keeps the racers' order", [](RaceOrder&) {}, {"usa", "nem", "pol", "cze"}},
      {"a finisher leads even when others are further along",
       [](RaceOrder& r) {
         r.finish(0, 30.5);
         r.setProgress(1, 90);
       },
       {"cze", "usa", "nem", "pol"}},
      {"the second finisher comes second", [](RaceOrder& r) { r.finish(3, 31); }, {"cze", "nem", "usa", "pol"}},
      {"finishing again changes nothing",
       [](RaceOrder& r) { EXPECT_FALSE(r.finish(0, 40)); },
       {"cze", "nem", "usa", "pol"}},
      {"a racer gone drops behind every racer still running, however far it got",
       [](RaceOrder& r) { r.setGone(1); },
       {"cze", "nem", "pol", "usa"}},
      {"and its progress moves it no more", [](RaceOrder& r) { r.setProgress(1, 200); }, {"cze", "nem", "pol", "usa"}},
      {"a finisher gone later keeps its place", [](RaceOrder& r) { r.setGone(0); }, {"cze", "nem", "pol", "usa"}},
  };
  for (const Step& s : steps) {
    s.act(o);
    EXPECT_EQ(codes(o), s.expected) << s.what;
  }
  EXPECT_EQ(o.racer(0).place, 1);
  EXPECT_DOUBLE_EQ(o.racer(0).finishTime, 30.5);
  EXPECT_FALSE(o.settled());  // pol still runs
  o.finish(2, 33);
  EXPECT_TRUE(o.settled());  // usa is gone, the rest finished
  EXPECT_THAT(codes(o), ElementsAre("cze", "nem", "pol", "usa"));
}

// The order is read from the last one, which a frame changes only a little: over a race of
// passes, ties, finishes and racers gone it must match the order sorted afresh every time.
TEST(RaceOrder, TheOrderKeptFromFrameToFrameMatchesAFreshSort) {
  RaceOrder o;
  std::vector<RacerState> racers;
  for (int i = 0; i < 12; ++i) racers.push_back({"r" + std::to_string(i), i + 1, 0});
  o.reset(racers);
  std::uint32_t bits = 12345;
  auto next = [&bits](std::uint32_t n) {
    bits = bits * 1664525u + 1013904223u;
    return (bits >> 8) % n;
  };
  for (int frame = 0; frame < 2000; ++frame) {
    // A few racers move between two reads, neighbours among them: each is checked against the
    // others as they stand when it moves.
    for (std::uint32_t moves = 1 + next(4); moves > 0; --moves) {
      const std::size_t i = next(12);
      const std::uint32_t what = next(100);
      if (what < 85)
        o.setProgress(i, o.racer(i).progress + (float(next(7)) - 2) * 0.5f);  // steps of 0.5 make ties; some go back
      else if (what < 90)
        o.finish(i, frame / 60.0);
      else if (what < 92)
        o.setGone(i);
    }
    std::vector<std::size_t> fresh(o.size());
    std::iota(fresh.begin(), fresh.end(), std::size_t{0});
    std::stable_sort(fresh.begin(), fresh.end(), [&o](std::size_t a, std::size_t b) {
      const RacerState &ra = o.racer(a), &rb = o.racer(b);
      if ((ra.place != 0) != (rb.place != 0)) return ra.place != 0;
      if (ra.place != 0) return ra.place < rb.place;
      if (ra.gone != rb.gone) return rb.gone;
      return ra.progress > rb.progress;
    });
    ASSERT_EQ(o.order(), fresh) << "frame " << frame;
  }
}

// Readers skip drawing the order while its revision stands; every change they show must move it.
TEST(RaceOrder, TheRevisionMovesWithEveryChangeAReaderShows) {
  struct Step {
    const char* what;
    std::function<void(RaceOrder&)> act;
    bool moves;
  };
  const Step steps[] = {
      {"progress that keeps the order", [](RaceOrder& r) { r.setProgress(1, 8); }, false},
      {"a pass", [](RaceOrder& r) { r.setProgress(0, 9); }, true},
      {"a tie that keeps the order", [](RaceOrder& r) { r.setProgress(2, 8); }, false},
      {"a pass from the back", [](RaceOrder& r) { r.setProgress(3, 10); }, true},
      {"a tie that the earlier racer wins", [](RaceOrder& r) { r.setProgress(0, 10); }, true},
      {"a finish that keeps the order", [](RaceOrder& r) { r.finish(0, 30); }, true},
      {"a racer gone", [](RaceOrder& r) { r.setGone(2); }, true},
      {"a gone racer's progress", [](RaceOrder& r) { r.setProgress(2, 50); }, false},
      {"a second finisher", [](RaceOrder& r) { r.finish(3, 31); }, true},
      {"a new race of as many racers",
       [](RaceOrder& r) {
         r.reset({{"a"}, {"b"}, {"c"}, {"d"}});
       },
       true},
  };
  RaceOrder o = fourRacers({3, 7, 5, 2});  // usa pol cze nem
  for (const Step& s : steps) {
    const std::uint64_t before = o.revision();
    s.act(o);
    if (s.moves)
      EXPECT_GT(o.revision(), before) << s.what;
    else
      EXPECT_EQ(o.revision(), before) << s.what;
  }
}

// Ten marbles in single file down a ramp, through a finish line that fills the eight slots;
// the last two cross after the slots are full. An earlier race may have left a name in "x1".
class RaceWatchTest : public watchtest::WatchTest {
 protected:
  void startRace(bool leftover) {
    std::string marbles;
    for (int i = 0; i < 10; ++i) {
      const float z = 12 - 1.1f * float(i), x = 0.3f * float((i * 7) % 5) - 0.6f;
      marbles += (i ? ",\n" : "") + watchtest::marble("m" + std::to_string(i + 1), x, 20 - 0.15f * z + 0.27f, z);
    }
    if (leftover) rt->saveStore().SetString("x1", "m7");
    startScene("Race", R"({"objects": [
      {"name": "track", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [
        {"shape": "ramp", "length": 60, "width": 4, "drop": 9, "walls": 1}]}},
      {"name": "finish", "position": [0, 16, 24], "physics": {"kind": "static", "colliders": [
        {"shape": "box", "size": [6, 4, 0.2], "trigger": true}]}, "components": [{"class": "FinishSlots"}]},
      )" + marbles + R"(]})");
  }
};

TEST_F(RaceWatchTest, FinishersComeFromTheSlotsAndPastTheSlotsFromTheFinishLine) {
  startRace(false);
  ASSERT_TRUE(watch->racing());
  EXPECT_EQ(watch->order().size(), 10u);
  for (int frame = 0; frame < 600 && watch->order().finished() < 10; ++frame) rt->frame();
  EXPECT_THAT(codes(watch->order()), ElementsAre("m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"));
  double last = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    const RacerState& r = watch->order().racer(i);
    EXPECT_EQ(r.place, int(i + 1)) << r.code;
    EXPECT_GT(r.finishTime, last) << r.code << " finished no later than the one ahead";
    last = r.finishTime;
  }
  EXPECT_EQ(rt->saveStore().GetString("x8"), "m8");  // the game's record ends there
  EXPECT_EQ(watch->orderLine().substr(0, 3), "1.m");
}

// What a slot held before the race is not a finish; the racer named there still gets its place.
TEST_F(RaceWatchTest, ASlotLeftFromAnEarlierRaceIsNoFinish) {
  startRace(true);
  rt->frame();
  EXPECT_EQ(watch->order().finished(), 0);
  for (int frame = 0; frame < 600 && watch->order().finished() < 10; ++frame) rt->frame();
  // With "x1" taken the slots hold m1 to m7 in "x2" to "x8"; the rest cross the line after.
  EXPECT_THAT(codes(watch->order()), ElementsAre("m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"));
}

// Start slots count across the start line from its -x side, whatever order the racers are in.
TEST_F(RaceWatchTest, StartSlotsCountAcrossTheStart) {
  startRace(false);
  std::vector<std::pair<float, int>> bySide;
  for (std::size_t i = 0; i < watch->order().size(); ++i) {
    const platform::Object m = rt->findByName(watch->order().racer(i).code);
    bySide.push_back({m->position().x, watch->order().racer(i).startSlot});
  }
  std::sort(bySide.begin(), bySide.end());
  for (std::size_t k = 1; k < bySide.size(); ++k)
    if (bySide[k].first > bySide[k - 1].first + 1e-4f) {
      EXPECT_GT(bySide[k].second, bySide[k - 1].second);
    }
}

// Racers held by a gate stand still however long the wait; the clock counts from the moment
// the gate goes, and picks close as it starts.
TEST_F(RaceWatchTest, TheRaceClockStartsWhenTheRacersLeave) {
  startScene("Gate", R"({"objects": [
    {"name": "track", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [
      {"shape": "ramp", "length": 40, "width": 4, "drop": 6, "walls": 1}]}},
    {"name": "gate", "position": [0, 20, 3], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 3, 0.2]}]}},
    )" + watchtest::marble("a", -1, 19.8f, 2.5f) +
                         "," + watchtest::marble("b", 1, 19.8f, 2.5f) + R"(]})");
  watch->predictions().raceLoaded();
  rt->frames(300);  // five seconds at the gate
  EXPECT_FALSE(watch->started());
  EXPECT_TRUE(watch->predictions().open());
  EXPECT_TRUE(watch->pick("a"));
  rt->findByName("gate")->setActive(false);
  const double openedAt = rt->realtimeSinceLaunch();
  while (!watch->started() && rt->realtimeSinceLaunch() < openedAt + 3) rt->frame();
  ASSERT_TRUE(watch->started());
  EXPECT_NEAR(rt->realtimeSinceLaunch() - watch->raceTime(), openedAt, 4.5 / 60) << "the clock counts from the gate";
  EXPECT_FALSE(watch->predictions().open());
  EXPECT_FALSE(watch->pick("b"));
}

// With the game's start control the race starts as the gate opens, in the frame of the press:
// racers dropped into the pen and jostling against the gate start nothing, and the pick row is
// up in every frame from the load to the press and down in every frame after.
TEST_F(RaceWatchTest, ThePickRowIsOpenFromTheLoadTillTheGateOpensAndTheRaceStartsThen) {
  restart(testsupport::captureOptions(logs, &registry), false, true);
  startScene("Pen", R"({"objects": [
    {"name": "track", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [
      {"shape": "ramp", "length": 40, "width": 4, "drop": 6, "walls": 1}]}},
    {"name": "starter", "components": [{"class": "start", "fields": {"Startobj": "control"}}]},
    {"name": "control", "components": [{"class": "Button", "fields": {"calls": [
      {"target": "starter", "component": "start", "operation": "Startclick"}]}}], "children": [
      {"name": "gate", "position": [0, 20, 3], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 3, 0.2]}]}}]},
    {"name": "row", "components": [{"class": "Label"}, {"class": "PickRow", "fields": {"label": "row"}}]},
    )" + watchtest::marble("a", -1, 21.5f, 2.5f) +
                        "," + watchtest::marble("b", 1, 21.5f, 2.2f) + R"(]})");
  platform::Object row = rt->findByName("row"), a = rt->findByName("a");
  const platform::Vec3 dropped = a->position();
  for (int f = 0; f < 240; ++f) {
    rt->frame();
    ASSERT_TRUE(row->activeSelf()) << "frame " << f;
    ASSERT_FALSE(watch->started()) << "frame " << f;
  }
  EXPECT_GT(dropped.y - a->position().y, 0.5f) << "the racers moved in the pen";
  EXPECT_TRUE(watch->pick("a"));
  rt->press("control");
  const double pressedAt = rt->realtimeSinceLaunch() + 1.0 / 60;
  rt->frame();
  EXPECT_TRUE(watch->started());
  EXPECT_FALSE(row->activeSelf()) << "the row goes in the frame of the press";
  EXPECT_FALSE(watch->pick("b"));
  for (int f = 0; f < 120; ++f) {
    rt->frame();
    ASSERT_FALSE(row->activeSelf()) << "frame " << f << " after the start";
  }
  EXPECT_NEAR(rt->realtimeSinceLaunch() - watch->raceTime(), pressedAt, 1e-6) << "the clock counts from the press";
  EXPECT_EQ(watch->predictions().outcome().code, "a");
}

// The watch measures only when something moved; with the clock stopped it still sees a racer
// that code moved or destroyed, in the frame that did it, and never takes an object made after
// for a racer.
TEST_F(RaceWatchTest, WithTheClockStoppedTheOrderStillSeesRacersMovedOrDestroyed) {
  startRace(false);
  rt->setTimeScale(0);
  rt->frames(3);
  ASSERT_EQ(codes(watch->order()).front(), "m1");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::function<void()> check;
  };
  const platform::Vec3 ahead = rt->findByName("m1")->position() + platform::Vec3{0, -0.3f, 3};
  float goneAt = 0;
  const std::vector<Step> steps = {
      {"m10 put ahead of m1", [&] { rt->findByName("m10")->setPosition(ahead); },
       [&] { EXPECT_EQ(codes(watch->order()).front(), "m10"); }},
      {"m10 destroyed: it leads nothing and drops to the end", [&] { rt->findByName("m10")->destroy(); },
       [&] {
         EXPECT_TRUE(watch->order().racer(9).gone);
         EXPECT_EQ(codes(watch->order()).front(), "m1");
         EXPECT_EQ(codes(watch->order()).back(), "m10");
       }},
      // Freed at the last frame's end, m10 leaves its slot to the next object made.
      {"a new object in m10's slot, put ahead",
       [&] {
         goneAt = watch->order().racer(9).progress;
         rt->createObject("m10")->setPosition(ahead + platform::Vec3{0, -0.3f, 1});
       },
       [&] {
         EXPECT_TRUE(watch->order().racer(9).gone);
         EXPECT_EQ(watch->order().racer(9).progress, goneAt);
       }},
      {"m1 put back ahead",
       [&] {
         rt->findByName("m1")->setPosition(ahead + platform::Vec3{0, -0.3f, 2});
       },
       [&] { EXPECT_EQ(codes(watch->order()).front(), "m1"); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    rt->frame();
    s.check();
  }
}

// Before the start the pick shows on its row only; once the racers leave, the row hides and the
// prediction label shows it, over its backing, which stays hidden while the label is empty. The
// row's text is forced back if anything else writes it.
TEST_F(RaceWatchTest, ThePickShowsOnItsRowBeforeTheStartAndOnTheLabelAfter) {
  startScene("Gate", R"({"objects": [
    {"name": "track", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [
      {"shape": "ramp", "length": 40, "width": 4, "drop": 6, "walls": 1}]}},
    {"name": "gate", "position": [0, 20, 3], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 3, 0.2]}]}},
    {"name": "row", "components": [{"class": "Label"}, {"class": "PickRow", "fields": {"label": "row"}}]},
    {"name": "back", "components": [{"class": "Image"}]},
    {"name": "text", "components": [{"class": "Label"},
      {"class": "PredictionLabel", "fields": {"label": "text", "backing": "back"}}]},
    )" + watchtest::marble("a", -1, 19.8f, 2.5f) +
                         "," + watchtest::marble("b", 1, 19.8f, 2.5f) + R"(]})");
  watch->predictions().raceLoaded();
  platform::Object row = rt->findByName("row"), text = rt->findByName("text"), back = rt->findByName("back");
  auto rowText = [&] { return row->find<platform::Label>()->text(); };
  auto labelText = [&] { return text->find<platform::Label>()->text(); };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool rowShown;
    const char* row;
    const char* label;
  };
  const Step steps[] = {
      {"no pick yet", [] {}, true, "Pick your winner", ""},
      {"a picked", [&] { EXPECT_TRUE(watch->pick("a")); }, true, "Your pick: a", ""},
      {"the row written over", [&] { row->find<platform::Label>()->setText("Your pick: b"); }, true, "Your pick: a",
       ""},
      {"b picked", [&] { EXPECT_TRUE(watch->pick("b")); }, true, "Your pick: b", ""},
      {"the racers leave",
       [&] {
         rt->findByName("gate")->setActive(false);
         for (int f = 0; f < 180 && !watch->started(); ++f) rt->frame();
         ASSERT_TRUE(watch->started());
       },
       false, "Your pick: b", "Your pick: b"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    rt->frames(2);
    EXPECT_EQ(row->activeSelf(), s.rowShown);
    EXPECT_EQ(rowText(), s.row);
    EXPECT_EQ(labelText(), s.label);
    EXPECT_EQ(back->activeSelf(), *s.label != '\0');
  }
}

}  // namespace
