#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Two spies and a control: a's repeat, b destroys itself, the control calls a's "mark".
const char* kOrderScene = R"({"objects": [
  {"name": "a", "components": [{"class": "Spy", "fields": {"id": "a", "repeatEvery": 0}}]},
  {"name": "b", "components": [{"class": "Spy", "fields": {"id": "b", "destroySelf": true}}]},
  {"name": "btn", "components": [{"class": "Button", "fields": {"calls": [
     {"target": "a", "component": "Spy", "operation": "mark"},
     {"target": "a", "component": "Spy", "operation": "say", "argument": "hi"}]}}]}
]})";

TEST_F(RuntimeTest, SceneLoadRunsLoadStepsThenSceneStartsInSceneOrder) {
  startScene("Order", kOrderScene);
  EXPECT_THAT(takeJournal(), ElementsAre("a:load", "a:on", "b:load", "b:on", "a:start", "b:start"));
}

TEST_F(RuntimeTest, FrameRunsInputThenRepeatsThenFrameStepsThenDestructions) {
  startScene("Order", kOrderScene);
  takeJournal();
  rt->press("btn");
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("a:mark", "a:say hi", "a:repeat", "a:frame", "b:frame", "b:gone"));
  rt->frame();  // b has left; a's one-shot repeat is spent
  EXPECT_THAT(takeJournal(), ElementsAre("a:frame"));
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(RuntimeTest, InactiveObjectRunsNoStepUntilActiveThenLoadsOnceAndStartsBeforeFirstFrame) {
  startScene("Sleepers", R"({"objects": [
    {"name": "holder", "components": [{"class": "Spy", "fields": {"id": "h", "other": "p"}}]},
    {"name": "p", "active": false, "children": [
      {"name": "c", "components": [{"class": "Spy", "fields": {"id": "c"}}]}]}]})");
  Spy* holder = rt->findByName("holder")->find<Spy>();
  ASSERT_NE(holder, nullptr);
  holder->setFrameEnabled(false);
  rt->frames(2);
  takeJournal();
  EXPECT_FALSE(rt->findByName("p"));  // inactive: not found by name
  platform::Object p = holder->other.object();
  ASSERT_TRUE(p->descendant("c"));  // but found by path
  p->setActive(true);
  EXPECT_THAT(takeJournal(), ElementsAre("c:load", "c:on"));
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("c:start", "c:frame"));
  p->setActive(false);
  p->setActive(true);
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("c:off", "c:on", "c:frame"));  // no second load or start
}

TEST_F(RuntimeTest, AttachToActiveObjectLoadsAtOnceAndStartsBeforeItsFirstFrame) {
  Spy& s = spy("late", "s");
  EXPECT_THAT(takeJournal(), ElementsAre("s:load", "s:on"));
  rt->frame();
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("s:start", "s:frame", "s:frame"));
  s.setFrameEnabled(false);
  rt->frame();
  EXPECT_TRUE(takeJournal().empty());
  s.setFrameEnabled(true);
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("s:frame"));
}

// A step that switches a later one off, in any way, stops it in the same frame.
TEST_F(RuntimeTest, AStepThatSwitchesALaterOneOffStopsItInTheSameFrame) {
  const struct {
    const char* what;
    void (*act)(Spy& later);
    std::vector<std::string> journal;
  } cases[] = {
      {"its object switched off", [](Spy& b) { b.self().setActive(false); }, {"a:frame", "b:off"}},
      {"its parent switched off", [](Spy& b) { b.self().parent()->setActive(false); }, {"a:frame", "b:off"}},
      {"its object destroyed", [](Spy& b) { b.self().destroy(); }, {"a:frame", "b:gone"}},
      {"its step switched off", [](Spy& b) { b.setFrameEnabled(false); }, {"a:frame"}},
      {"nothing", [](Spy&) {}, {"a:frame", "b:frame"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Object root = rt->create("root");
    Spy& a = spy("a", "a", root);
    Spy& b = spyOn(rt->create("b", rt->create("holder", root)), "b");
    rt->frame();
    takeJournal();
    a.onFrame = [&b, act = c.act] { act(b); };
    rt->frame();
    EXPECT_EQ(takeJournal(), c.journal);
    root->destroy();
    rt->frame();
    takeJournal();
  }
}

TEST_F(RuntimeTest, FrameHooksRunBeforePerFrameSteps) {
  spy("x", "x");
  rt->addFrameHook([] { journal().push_back("hook"); });
  takeJournal();
  rt->frames(2);
  EXPECT_THAT(takeJournal(), ElementsAre("hook", "x:start", "x:frame", "hook", "x:frame"));
}

// A step taken off the frame list and brought back steps again in scene order, whether the
// list dropped it in place or was built anew; the others never miss a frame.
TEST_F(RuntimeTest, AStepTakenOffAndBackStepsAgainInSceneOrder) {
  const struct {
    const char* what;
    void (*off)(Spy& b);
    void (*on)(Spy& b);
  } cases[] = {
      {"its object", [](Spy& b) { b.self().setActive(false); }, [](Spy& b) { b.self().setActive(true); }},
      {"its parent", [](Spy& b) { b.self().parent()->setActive(false); },
       [](Spy& b) { b.self().parent()->setActive(true); }},
      {"its step", [](Spy& b) { b.setFrameEnabled(false); }, [](Spy& b) { b.setFrameEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Object root = rt->create("root");
    spy("a", "a", root);
    Spy& b = spyOn(rt->create("b", rt->create("holder", root)), "b");
    spy("c", "c", root);
    rt->frame();
    takeJournal();
    c.off(b);
    takeJournal();
    rt->frames(2);
    EXPECT_THAT(takeJournal(), ElementsAre("a:frame", "c:frame", "a:frame", "c:frame"));
    spy("gone", "gone", root).self().destroy();  // a destruction alongside: the list shrinks again
    rt->frame();
    takeJournal();
    c.on(b);
    takeJournal();
    rt->frames(2);
    EXPECT_THAT(takeJournal(), ElementsAre("a:frame", "b:frame", "c:frame", "a:frame", "b:frame", "c:frame"));
    root->destroy();
    rt->frame();
    takeJournal();
  }
}

// A step that ends its per-frame steps is called no more: not when the list is built anew, nor
// when its object or its switch goes off and on again. The steps around it go on in order.
TEST_F(RuntimeTest, AStepThatEndsItsStepsIsCalledNoMore) {
  platform::Object root = rt->create("root");
  spy("a", "a", root);
  Spy& b = spyOn(rt->create("b", rt->create("holder", root)), "b");
  spy("c", "c", root);
  rt->frame();
  b.onFrame = [&b] { b.endSteps(); };
  takeJournal();
  rt->frames(2);
  EXPECT_THAT(takeJournal(), ElementsAre("a:frame", "b:frame", "c:frame", "a:frame", "c:frame"));
  const struct {
    const char* what;
    void (*act)(Spy& b);
  } cases[] = {
      {"its object off and on", [](Spy& b) { b.self().setActive(false), b.self().setActive(true); }},
      {"its parent off and on",
       [](Spy& b) { b.self().parent()->setActive(false), b.self().parent()->setActive(true); }},
      {"its step off and on", [](Spy& b) { b.setFrameEnabled(false), b.setFrameEnabled(true); }},
      {"a new step",
       [](Spy&) {
         auto late = std::make_unique<Spy>();
         late->id = "late";
         platform::host().createObject("late")->attach(std::move(late));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(b);
    rt->frame();
    const std::vector<std::string> j = takeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:frame"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:frame"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:frame"), 1);
  }
}

// A hook that adds hooks while it runs: the new ones start with the next frame, and the one
// running is not moved under itself (ASan sees it if the list reallocates).
TEST_F(RuntimeTest, AFrameHookMayAddHooks) {
  int added = 0;
  rt->addFrameHook([this, &added] {
    journal().push_back("first");
    if (added++ > 0) return;
    for (int i = 0; i < 64; ++i) rt->addFrameHook([] {});
    rt->addFrameHook([] { journal().push_back("added"); });
  });
  rt->frames(2);
  EXPECT_THAT(takeJournal(), ElementsAre("first", "first", "added"));
}

TEST_F(RuntimeTest, RepeatRunsAfterDelayThenAtPeriodInScaledTime) {
  struct Case {
    float delay, period;
    int frames;
    int expectedRuns;
  };
  // dt = 1/60: frame k ends at k/60 s.
  const Case cases[] = {
      {0.0f, 0.0f, 10, 1},   // once, in the first frame
      {0.1f, 0.0f, 5, 0},    // not yet due
      {0.1f, 0.0f, 7, 1},    // due at frame 6
      {0.0f, 0.05f, 12, 5},  // 0, .05, .10, .15, .20 within 12/60 = .2 s
      {0.5f, 1.0f, 60, 1},   // .5 only
  };
  for (const Case& c : cases) {
    restart();
    int runs = 0;
    Spy& s = spy("r", "r");
    s.repeat(c.delay, c.period, [&runs] { ++runs; });
    rt->frames(c.frames);
    EXPECT_EQ(runs, c.expectedRuns) << "delay " << c.delay << " period " << c.period << " frames " << c.frames;
  }
}

TEST_F(RuntimeTest, TriggerEntryReachesEveryComponentOfTheTriggerObject) {
  platform::Object gate = rt->create("gate");
  spyOn(gate, "g1");
  spyOn(gate, "g2");
  platform::Object marble = rt->create("cze");
  takeJournal();
  rt->dispatchEntry(gate, marble);
  EXPECT_THAT(takeJournal(), ElementsAre("g1:enter cze", "g2:enter cze"));
  marble->setActive(false);
  rt->dispatchEntry(gate, marble);  // an inactive entrant is skipped
  EXPECT_TRUE(takeJournal().empty());
}

TEST_F(RuntimeTest, RegistryNamesReferenceFieldsOfComponentsAttachedInCode) {
  Spy& s = spy("named", "n");
  EXPECT_EQ(s.className(), "Spy");
  EXPECT_EQ(s.other.fieldName(), "other");
}

}  // namespace
}  // namespace runtimetest

namespace runtimetest {
namespace {

std::string timerScene(float delay, float period) {
  return R"({"objects": [
    {"name": "a", "components": [{"class": "Spy", "fields": {"id": "a"}}]},
    {"name": "clock", "components": [{"class": "Timer", "fields": {"delay": )" +
         std::to_string(delay) + R"(, "period": )" + std::to_string(period) + R"(, "calls": [
       {"target": "gone", "component": "Spy", "operation": "mark"},
       {"target": "a", "component": "Spy", "operation": "mark"}]}}]},
    {"name": "gone", "components": [{"class": "Spy", "fields": {"id": "g"}}]}]})";
}

// A Timer counts scaled time from its scene start; a target that is gone is a fault and the
// next call still runs.
TEST_F(RuntimeTest, TimerRunsItsCallsAfterItsDelayThenAtItsPeriod) {
  struct Case {
    float delay, period, timeScale;
    int frames;
    int marks;
  };
  const Case cases[] = {
      {0.1f, 0, 1, 5, 0},                            // not yet: frame 6 ends at 0.1 s
      {0.1f, 0, 1, 6, 1},      {0.1f, 0, 1, 60, 1},  // once
      {0.1f, 0.05f, 1, 12, 3},                       // 0.1, 0.15, 0.2
      {0, 0.5f, 1, 60, 3},                           // 0, 0.5, 1.0
      {0.1f, 0.5f, 0, 60, 0},                        // a frozen game holds it
      {0.1f, 0, 2, 3, 1},                            // scaled time runs twice as fast
  };
  for (const Case& c : cases) {
    restart();
    logs.clear();
    rt->setTimeScale(c.timeScale);
    startScene("Clock", timerScene(c.delay, c.period));
    rt->findByName("gone")->destroy();
    rt->frames(c.frames);
    const std::vector<std::string> j = takeJournal();
    const auto marks = std::count(j.begin(), j.end(), "a:mark");
    EXPECT_EQ(marks, c.marks) << "delay " << c.delay << " period " << c.period << " scale " << c.timeScale << " frames "
                              << c.frames;
    EXPECT_EQ(errors("Timer on 'clock', field 'calls[0].target'"), c.marks) << dumpLogs();
  }
}

TEST_F(RuntimeTest, TimerStopsWithItsObject) {
  startScene("Clock", timerScene(0, 0.05f));
  rt->frames(3);
  rt->findByName("clock")->destroy();
  takeJournal();
  rt->frames(30);
  const std::vector<std::string> j = takeJournal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:mark"), 0);
}

}  // namespace
}  // namespace runtimetest

namespace runtimetest {
namespace {

// A repeat on an inactive object waits and does not catch up on what fell due meanwhile.
TEST_F(RuntimeTest, RepeatWaitsWhileItsObjectIsInactive) {
  struct Case {
    float period;
    int runsWhileAsleep, runsAfterWaking;
  };
  const Case cases[] = {{0, 0, 1}, {0.1f, 0, 1}};
  for (const Case& c : cases) {
    restart();
    Spy& s = spy("r", "r");
    int runs = 0;
    s.repeat(0.05f, c.period, [&runs] { ++runs; });
    s.self().setActive(false);
    rt->frames(60);  // a whole second asleep: ten periods fall due
    EXPECT_EQ(runs, c.runsWhileAsleep) << "period " << c.period;
    s.self().setActive(true);
    rt->frames(5);  // awake for less than one period
    EXPECT_EQ(runs, c.runsAfterWaking) << "period " << c.period;
  }
}

}  // namespace
}  // namespace runtimetest
