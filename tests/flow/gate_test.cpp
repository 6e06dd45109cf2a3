/*
 * Checks two components whose behaviour hangs on the save store: a start control that hides or
 * shows a button and records that under "start", and a notice that goes away once "news" is 1. The
 * tests build their objects in code, let frames pass with rt->frame() and call operations by name
 * through rt->invoke(). The start control decides from startint, the copy it read in its last
 * frame, so the number of frames between two calls is part of what a case tests.
 */
#include <gtest/gtest.h>

#include "flow/news.h"
#include "flow/start.h"
#include "flow/tournament.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowTest;
using marbles::news;
using marbles::start;

class Gate : public FlowTest {
 protected:
  // Wires Startobj before the first frame runs. The button member is replaced on each call, so
  // after replaceRuntime() a test has to call this again before looking at button.
  start& gate() {
    button = rt->create("StartButton");
    start& g = add<start>("gate");
    g.Startobj = button;
    return g;
  }
  platform::Object button;
};

TEST_F(Gate, SceneStartWritesZeroWhateverWasStored) {
  for (std::int32_t stored : {0, 1, 7}) {
    SCOPED_TRACE(stored);
    replaceRuntime();
    // Stored before the component is created, so the value is already there when the first frame
    // runs the scene start that must overwrite it.
    store().SetInt("start", stored);
    start& g = gate();
    rt->frame();
    EXPECT_EQ(store().GetInt("start"), 0);
    EXPECT_EQ(g.startint, 0);
  }
}

// Calls made one after another with no step of the gate in between, as on one control; the
// button starts visible.
TEST_F(Gate, ClicksAgainstTheLastReadValue) {
  // The second and third cases differ only by one frame. Right after Startclick the store holds 1
  // but startint is still 0, so zavrit shows the button again; a frame later startint is 1 and
  // zavrit leaves it hidden.
  const struct {
    const char* name;
    std::vector<const char*> sameMoment;  // ops with no gate step in between
    std::vector<const char*> nextFrame;   // ops after one more frame
    bool visible;
    std::int32_t stored;
  } cases[] = {
      {"Startclick hides and records", {"Startclick"}, {}, false, 1},
      {"zavrit right after Startclick shows it again", {"Startclick", "zavrit"}, {}, true, 1},
      {"zavrit a frame after Startclick does nothing", {"Startclick"}, {"zavrit"}, false, 1},
      {"Resetclick shows and clears", {"Startclick"}, {"Resetclick"}, true, 0},
      {"zavrit after Resetclick shows", {"Startclick"}, {"Resetclick", "zavrit"}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replaceRuntime();
    start& g = gate();
    rt->frame();
    for (const char* op : c.sameMoment) ASSERT_TRUE(rt->invoke(g, op));
    rt->frame();
    for (const char* op : c.nextFrame) ASSERT_TRUE(rt->invoke(g, op));
    EXPECT_EQ(button->activeSelf(), c.visible);
    EXPECT_EQ(store().GetInt("start"), c.stored);
  }
}

// The step reads the store again after startint was written over, the store unchanged.
TEST_F(Gate, EachFrameLeavesTheStoredValueInStartint) {
  start& g = gate();
  rt->frame();
  ASSERT_TRUE(rt->invoke(g, "Startclick"));
  rt->frame();
  ASSERT_EQ(g.startint, 1);
  // With 0 left in startint, zavrit would show the button. The next frame brings back the stored
  // 1, which is why the button stays hidden at the end.
  g.startint = 0;
  rt->frame();
  EXPECT_EQ(g.startint, 1);
  ASSERT_TRUE(rt->invoke(g, "zavrit"));
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(Gate, UnsetStartControlIsReported) {
  start& g = add<start>("gate");
  rt->frame();
  // The call still returns true although Startobj is unset: the fault appears in the error log,
  // not in the result of invoke.
  ASSERT_TRUE(rt->invoke(g, "Startclick"));
  EXPECT_EQ(store().GetInt("start"), 1);  // written before the fault
  EXPECT_EQ(errors("Startobj"), 1);
}

class Notice : public FlowTest {};

TEST_F(Notice, DismissedNoticeNeverShows) {
  store().SetInt("news", 1);
  platform::Object notice = rt->create("notice");
  notice->add<news>();
  rt->frame();
  EXPECT_FALSE(notice);  // destroyed at scene start, gone after that frame
}

TEST_F(Notice, DismissingRemovesEveryNoticeByTheNextFrame) {
  platform::Object first = rt->create("notice");
  platform::Object second = rt->create("notice2");
  news& n = first->add<news>();
  second->add<news>();
  rt->frames(2);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // Only the first notice gets the call; the second has to disappear as a consequence of it,
  // within the one frame that follows.
  ASSERT_TRUE(rt->invoke(n, "newss"));
  EXPECT_EQ(n.a, 1);
  EXPECT_EQ(store().GetInt("news"), 1);
  rt->frame();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(Notice, TournamentStartBringsItBack) {
  store().SetInt("news", 1);
  // StartTournament erases the store except for its own flag, so "news" reads 0 when the notice
  // created afterwards starts.
  ASSERT_TRUE(rt->invoke(add<marbles::tournament>("menu"), "StartTournament"));
  platform::Object notice = rt->create("notice");
  news& n = notice->add<news>();
  rt->frames(2);
  EXPECT_TRUE(notice);
  EXPECT_EQ(n.a, 0);
}

}  // namespace
