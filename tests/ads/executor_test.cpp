#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/ThreadSaveExecutor.h"
#include "ads_fixture.h"
#include "platform/host.h"
#include "platform/scene_fault.h"

namespace {

using marbles::ThreadSaveExecutor;

class ExecutorTest : public adstest::AdsTest {};

TEST_F(ExecutorTest, FirstExecuteCreatesOneExecutorObjectAndLaterCallsReuseIt) {
  EXPECT_EQ(ThreadSaveExecutor::Instance(), nullptr);
  ThreadSaveExecutor::Execute([] {});
  ThreadSaveExecutor* first = ThreadSaveExecutor::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->self().name(), "ThreadSaveExecutor");
  EXPECT_EQ(platform::host().findByName("ThreadSaveExecutor"), first->object());
  for (int i = 0; i < 3; ++i) {
    ThreadSaveExecutor::Execute([] {});
    runtime_->frame();
  }
  EXPECT_EQ(ThreadSaveExecutor::Instance(), first);
}

TEST_F(ExecutorTest, EmptyTaskCreatesTheExecutorButQueuesAndArmsNothing) {
  ThreadSaveExecutor::Execute({});
  ThreadSaveExecutor* e = ThreadSaveExecutor::Instance();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ThreadSaveExecutor::Pending(), 0u);
  runtime_->frames(2);  // a fresh component starts switched on: it drains nothing and stops
  EXPECT_FALSE(e->frameEnabled());
  ThreadSaveExecutor::Execute({});
  EXPECT_FALSE(e->frameEnabled());
  ThreadSaveExecutor::Execute([] {});
  EXPECT_TRUE(e->frameEnabled());
}

// Records, in its per-frame step, whether the executor is switched on at that point of the
// frame (after the frame hooks, before the executor's own step).
struct ArmedSpy : platform::Component {
  std::vector<bool> seen;
  void frame() override {
    if (ThreadSaveExecutor* e = ThreadSaveExecutor::Instance()) seen.push_back(e->frameEnabled());
  }
};

TEST_F(ExecutorTest, IdleExecutorStaysSwitchedOffFrameAfterFrame) {
  auto& spy = make<ArmedSpy>("spy");  // before the executor in scene order
  runtime_->frame();
  ThreadSaveExecutor::Execute([] {});
  runtime_->frames(4);
  EXPECT_EQ(spy.seen, (std::vector<bool>{true, false, false, false}));
  std::thread([] { ThreadSaveExecutor::Execute([] {}); }).join();
  spy.seen.clear();
  runtime_->frames(3);
  EXPECT_EQ(spy.seen, (std::vector<bool>{true, false, false})) << "armed by the hook for one drain only";
}

// Tasks run in arrival order within one drain; a task queued by a running task runs last.
TEST_F(ExecutorTest, DrainRunsTasksInArrivalOrderIncludingTasksQueuedWhileDraining) {
  struct Case {
    const char* name;
    std::vector<std::string> queued;  // "x>y": task x queues task y when it runs
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"three in order", {"a", "b", "c"}, {"a", "b", "c"}},
      {"nested runs last", {"a>n", "b", "c"}, {"a", "b", "c", "n"}},
      {"nested from the middle", {"a", "b>n", "c"}, {"a", "b", "c", "n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> ran;
    for (const std::string& q : c.queued) {
      const auto split = q.find('>');
      const std::string self = q.substr(0, split);
      const std::string child = split == std::string::npos ? "" : q.substr(split + 1);
      ThreadSaveExecutor::Execute([&ran, self, child] {
        ran.push_back(self);
        if (!child.empty()) ThreadSaveExecutor::Execute([&ran, child] { ran.push_back(child); });
      });
    }
    EXPECT_TRUE(ran.empty()) << "tasks run at the drain, not when queued";
    runtime_->frame();
    EXPECT_EQ(ran, c.expected);
    EXPECT_EQ(ThreadSaveExecutor::Pending(), 0u);
    EXPECT_FALSE(ThreadSaveExecutor::Instance()->frameEnabled()) << "idle once drained";
  }
}

TEST_F(ExecutorTest, FailingTaskIsLoggedDroppedAndDoesNotBlockTheQueue) {
  std::vector<std::string> ran;
  ThreadSaveExecutor::Execute([&] { ran.push_back("a"); });
  ThreadSaveExecutor::Execute([] { throw std::runtime_error("boom"); });
  ThreadSaveExecutor::Execute([&] { ran.push_back("b"); });
  ThreadSaveExecutor::Execute([] { throw platform::SceneFault("StatusInterstitial"); });
  ThreadSaveExecutor::Execute([&] { ran.push_back("c"); });
  runtime_->frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  const auto errors = log_.at(platform::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_NE(errors[1].find("StatusInterstitial"), std::string::npos);
  runtime_->frame();
  EXPECT_EQ(ran.size(), 3u) << "a failed task is not run again";
}

TEST_F(ExecutorTest, TaskFromAnotherThreadRunsAtTheNextFramesOnTheMainThread) {
  ThreadSaveExecutor::Prepare();
  std::thread::id ranOn;
  int runs = 0;
  std::thread t([&] {
    ThreadSaveExecutor::Execute([&] {
      ranOn = std::this_thread::get_id();
      ++runs;
    });
  });
  t.join();
  EXPECT_EQ(ThreadSaveExecutor::Instance(), nullptr) << "a foreign thread creates no scene object";
  runtime_->frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainThread_);
  ASSERT_NE(ThreadSaveExecutor::Instance(), nullptr);
  runtime_->frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(ExecutorTest, TasksQueuedBeforeTheExecutorIsDestroyedRunAfterwards) {
  std::vector<std::string> ran;
  ThreadSaveExecutor::Execute({});
  ThreadSaveExecutor::Instance()->self().destroy();
  runtime_->frame();  // the object leaves the scene at the end of this frame
  EXPECT_EQ(ThreadSaveExecutor::Instance(), nullptr);
  std::thread t([&] { ThreadSaveExecutor::Execute([&] { ran.push_back("foreign"); }); });
  t.join();
  runtime_->frames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"foreign"})) << "the frame hook re-creates the executor";
  ThreadSaveExecutor::Execute([&] { ran.push_back("main"); });
  runtime_->frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"foreign", "main"}));
}

// Many threads queue while the main thread runs frames: every task runs once, on the main
// thread, and each thread's tasks in the order that thread queued them.
TEST_F(ExecutorTest, ManyThreadsExecuteWhileFramesRun) {
  constexpr int kThreads = 8;
  constexpr int kTasksPerThread = 400;
  ThreadSaveExecutor::Execute({});  // arms the frame hook from the main thread
  struct Ran {
    int thread;
    int seq;
    std::thread::id on;
  };
  std::vector<Ran> ran;  // touched only by tasks, so only by the main thread
  std::atomic<int> queued{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTasksPerThread; ++i) {
        ThreadSaveExecutor::Execute([&ran, t, i] { ran.push_back({t, i, std::this_thread::get_id()}); });
        queued.fetch_add(1);
        if (i % 50 == 0) std::this_thread::yield();
      }
    });
  constexpr int kTotal = kThreads * kTasksPerThread;
  const auto allRan = [&] { return queued.load() >= kTotal && static_cast<int>(ran.size()) >= kTotal; };
  EXPECT_TRUE(testsupport::pumpUntil(allRan, [&] {
    runtime_->frame();
    std::this_thread::yield();
  })) << "not every task was queued and run";
  for (std::thread& th : threads) th.join();
  runtime_->frames(2);
  ASSERT_EQ(static_cast<int>(ran.size()), kTotal);
  std::vector<int> next(kThreads, 0);
  for (const Ran& r : ran) {
    ASSERT_EQ(r.on, mainThread_);
    ASSERT_EQ(r.seq, next[r.thread]) << "thread " << r.thread << " out of order or twice";
    ++next[r.thread];
  }
}

}  // namespace

namespace {

// Scene loads take the executor away again and again while threads keep queueing: still
// every task runs once, on the main thread, each thread's in the order it queued them.
TEST_F(ExecutorTest, ThreadsExecuteWhileSceneLoadsReplaceTheExecutor) {
  runtime_->addScene("Empty", R"({"objects": [{"name": "floor"}]})");
  ASSERT_TRUE(runtime_->start("Empty"));
  ThreadSaveExecutor::Execute({});  // registers the frame hook from the main thread
  constexpr int kThreads = 4;
  constexpr int kTasksPerThread = 300;
  constexpr int kTotal = kThreads * kTasksPerThread;
  std::vector<std::pair<int, int>> ran;  // (thread, seq); touched only on the main thread
  std::atomic<int> queued{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTasksPerThread; ++i) {
        ThreadSaveExecutor::Execute([&ran, t, i] { ran.emplace_back(t, i); });
        queued.fetch_add(1);
        if (i % 20 == 0) std::this_thread::yield();
      }
    });
  const auto allRan = [&] { return queued.load() >= kTotal && static_cast<int>(ran.size()) >= kTotal; };
  int frame = 0;
  EXPECT_TRUE(testsupport::pumpUntil(allRan, [&] {
    if (frame++ % 3 == 0) runtime_->loadScene("Empty");
    runtime_->frame();
  })) << "not every task was queued and run";
  for (std::thread& th : threads) th.join();
  runtime_->frames(2);
  ASSERT_EQ(static_cast<int>(ran.size()), kTotal);
  std::vector<int> next(kThreads, 0);
  for (const auto& [t, seq] : ran) {
    ASSERT_EQ(seq, next[t]) << "thread " << t << " out of order or twice";
    ++next[t];
  }
  EXPECT_EQ(ThreadSaveExecutor::Pending(), 0u);
}

}  // namespace
