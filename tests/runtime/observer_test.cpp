// Frame observers: where they run within a frame, and what their writes join.

#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;

// Notes its events in the spies' journal; at the frame's end it writes the store.
struct Watcher : engine::FrameObserver {
  void afterStep() override { journal().push_back("observer:step"); }
  void beforeCommit() override {
    journal().push_back("observer:end");
    platform::store().SetInt("seen", platform::store().GetInt("seen") + 1);
  }
};

// A marble over a trigger pad, a spy that destroys itself, and a button.
const char* kScene = R"({"objects": [
  {"name": "pad", "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 0.1, 4], "trigger": true}]},
   "components": [{"class": "Spy", "fields": {"id": "pad"}}]},
  {"name": "cze", "position": [0, 0.3, 0],
   "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}},
  {"name": "doomed", "components": [{"class": "Spy", "fields": {"id": "doomed", "destroySelf": true}}]}
]})";

// Each step is followed by its entries, then the observer; the frame's end comes after the
// per-frame steps and the destructions.
TEST_F(RuntimeTest, ObserversFollowEachStepsEntriesAndEndTheFrameBeforeTheCommit) {
  startScene("Watch", kScene);
  Watcher w;
  rt->addObserver(w);
  takeJournal();
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("pad:enter cze", "observer:step", "pad:frame", "doomed:frame", "doomed:gone",
                                         "observer:end"));
  rt->setTimeScale(2);  // two steps in one frame
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("observer:step", "observer:step", "pad:frame", "observer:end"));
  EXPECT_EQ(rt->saveStore().GetInt("seen"), 2);
  rt->removeObserver(w);
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("pad:frame"));
}

// One that an earlier observer removed during the walk is not told; one removed and added back
// again is. Among a few observers and among many (the walk copies them elsewhere).
TEST_F(RuntimeTest, AnObserverRemovedByAnEarlierOneIsNotTold) {
  struct Quiet : engine::FrameObserver {};
  struct Noting : engine::FrameObserver {
    std::string name;
    std::function<void()> then;
    void beforeCommit() override {
      journal().push_back(name);
      if (then) then();
    }
  };
  const struct {
    const char* what;
    void (*act)(engine::Runtime&, Noting& first, Noting& second);
    std::vector<std::string> told;
  } cases[] = {
      {"nothing", [](engine::Runtime&, Noting&, Noting&) {}, {"first", "second"}},
      {"the second removed", [](engine::Runtime& r, Noting&, Noting& b) { r.removeObserver(b); }, {"first"}},
      {"the first removes itself",
       [](engine::Runtime& r, Noting& a, Noting&) { r.removeObserver(a); },
       {"first", "second"}},
      {"the second removed and added back",
       [](engine::Runtime& r, Noting&, Noting& b) {
         r.removeObserver(b);
         r.addObserver(b);
       },
       {"first", "second"}},
  };
  for (const std::size_t crowd : {0, 12})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " among " + std::to_string(crowd) + " more");
      std::vector<Quiet> others(crowd);
      for (Quiet& q : others) rt->addObserver(q);
      Noting a, b;
      a.name = "first";
      b.name = "second";
      a.then = [&, act = c.act] { act(*rt, a, b); };
      rt->addObserver(a);
      rt->addObserver(b);
      takeJournal();
      rt->frame();
      EXPECT_EQ(takeJournal(), c.told);
      rt->removeObserver(a);
      rt->removeObserver(b);
      for (Quiet& q : others) rt->removeObserver(q);
    }
}

// An observer that, at a frame's end, adds many more and runs a frame of its own: the inner
// walk, of many, starts while the outer one, of a few, goes on, and both tell whom they should.
TEST_F(RuntimeTest, AWalkOfManyObserversInsideAWalkOfAFew) {
  struct Counting : engine::FrameObserver {
    int ends = 0;
    void beforeCommit() override { ++ends; }
  };
  struct Grower : engine::FrameObserver {
    engine::Runtime* rt = nullptr;
    std::vector<Counting>* crowd = nullptr;
    bool done = false;
    void beforeCommit() override {
      if (done) return;
      done = true;
      for (Counting& c : *crowd) rt->addObserver(c);
      rt->frame();
    }
  };
  std::vector<Counting> crowd(12);
  Counting after;
  Grower grower;
  grower.rt = rt.get();
  grower.crowd = &crowd;
  rt->addObserver(grower);
  rt->addObserver(after);
  rt->frame();
  for (const Counting& c : crowd) EXPECT_EQ(c.ends, 1);  // told by the inner frame only
  EXPECT_EQ(after.ends, 2);                              // by the inner frame and the outer one
  for (Counting& c : crowd) rt->removeObserver(c);
  rt->removeObserver(after);
  rt->removeObserver(grower);
}

}  // namespace
}  // namespace runtimetest
