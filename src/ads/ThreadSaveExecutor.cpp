#include "ads/ThreadSaveExecutor.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host.h"
#include "platform/scene_fault.h"

namespace marbles {

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<ThreadSaveExecutor::Task> tasks;  // Tasks: created on first use, never replaced
  std::atomic<bool> pending{false};            // tasks may be waiting for an armed executor
  std::atomic<bool> wantExecutor{false};       // a foreign Execute asked for an executor
};

Queue& queue() {
  static Queue q;
  return q;
}

// Main-thread state.
platform::ComponentRef<ThreadSaveExecutor> instance;
std::weak_ptr<int> hookToken;  // expires with the host that holds the hook

ThreadSaveExecutor& ensureInstance() {
  if (ThreadSaveExecutor* e = instance.get()) return *e;
  platform::Object o = platform::host().createObject("ThreadSaveExecutor");
  auto& e = o->add<ThreadSaveExecutor>();
  instance.bind(o, &e);  // load() has bound it already when o is active; this covers the rest
  return e;
}

void frameHook() {
  Queue& q = queue();
  if (q.pending.load()) {
    ensureInstance().setFrameEnabled(true);
    q.wantExecutor.store(false);
  } else if (q.wantExecutor.load() && q.wantExecutor.exchange(false)) {  // read first: a swap each frame costs
    ensureInstance();
  }
}

void runGuarded(ThreadSaveExecutor::Task& task) {
  try {
    task();
  } catch (const platform::SceneFault& f) {
    platform::logError("ThreadSaveExecutor: a task met an unset or destroyed reference " + f.field() +
                       " and was dropped");
  } catch (const std::exception& e) {
    platform::logError(std::string("ThreadSaveExecutor: a task failed and was dropped: ") + e.what());
  } catch (...) {
    platform::logError("ThreadSaveExecutor: a task failed and was dropped");
  }
}

}  // namespace

void ThreadSaveExecutor::Prepare() {
  if (!hookToken.expired()) return;
  auto token = std::make_shared<int>(0);
  hookToken = token;
  platform::host().addFrameHook([token] { frameHook(); });
}

void ThreadSaveExecutor::Execute(Task task) {
  Queue& q = queue();
  platform::Host* h = platform::currentHost();
  const bool onMain = h && h->onMainThread();
  if (!onMain) {
    if (!task) {
      q.wantExecutor.store(true);
      return;
    }
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
    q.pending.store(true);
    return;
  }
  Prepare();
  ThreadSaveExecutor& e = ensureInstance();
  if (!task) return;
  {
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
    q.pending.store(true);
  }
  e.setFrameEnabled(true);
}

ThreadSaveExecutor* ThreadSaveExecutor::Instance() { return instance.get(); }

std::size_t ThreadSaveExecutor::Pending() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.tasks.size();
}

void ThreadSaveExecutor::ResetForTests() {
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    q.tasks.clear();
    q.pending.store(false);
    q.wantExecutor.store(false);
  }
  instance = {};
  hookToken.reset();
}

void ThreadSaveExecutor::load() {
  instance.bind(object(), this);
  Prepare();
}

void ThreadSaveExecutor::frame() {
  Queue& q = queue();
  for (;;) {
    Task task;
    {
      std::lock_guard lock(q.mutex);
      if (q.tasks.empty()) {
        // Decided under the mutex: a task appended after this sees pending raised again.
        q.pending.store(false);
        setFrameEnabled(false);
        return;
      }
      // Taken out before it runs, so a failing task can never run twice or block the rest.
      task = std::move(q.tasks.front());
      q.tasks.pop_front();
    }
    runGuarded(task);
  }
}

}  // namespace marbles
