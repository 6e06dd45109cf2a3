#pragma once

// The main-thread task queue. Any thread hands in tasks; they run on the main thread, one at
// a time, each once, in arrival order, at the executor's next per-frame step.
//
// Design: the queue is process-wide and guarded by one mutex. A main-thread Execute creates
// and arms the executor at once. A foreign thread may not touch scene objects, so it only
// appends and raises `pending`; a frame hook (registered on the main thread whenever an ad
// component loads) sees the flag at the start of the next frame's per-frame steps and
// creates or arms the executor there. So tasks left queued when a scene load took the
// executor away run at the next frame, without waiting for another Execute. The drain's
// last decision, queue empty so switch off and lower the flag, is taken under the mutex, so
// a task appended at that moment is never left waiting.

#include <deque>
#include <functional>

#include "platform/component.h"
#include "platform/object.h"

namespace marbles {

class ThreadSaveExecutor : public platform::Component {
 public:
  using Task = std::function<void()>;

  // Any thread. Queues task (an empty one queues nothing) and makes sure an executor
  // exists and is armed: at once on the main thread, at the next frame otherwise.
  static void Execute(Task task);

  // Main thread. Registers the frame hook with the running host, once per host.
  static void Prepare();

  // The executor draining the queue; absent before the first Execute or once its object
  // is destroyed. Main thread.
  static ThreadSaveExecutor* Instance();

  // Tasks waiting, any thread.
  static std::size_t Pending();

  // Forgets every process-wide value: tasks, the executor, the hook (tests).
  static void ResetForTests();

  void load() override;
  void frame() override;
};

}  // namespace marbles
