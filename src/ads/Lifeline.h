#pragma once

// Keeps SDK callbacks off a component that is being destroyed. Handlers hold the lifeline
// and enter through it; the owner cuts it when its object leaves the scene, which waits for
// handlers already inside and turns every later one away. Handlers may run concurrently, and
// one may enter again from inside another (an SDK may call back from within a load request),
// so entry is a count, not a lock held while the handler runs.

#include <condition_variable>
#include <mutex>
#include <utility>

namespace marbles {

template <class T>
class Lifeline {
 public:
  explicit Lifeline(T* owner) : owner_(owner) {}

  // Runs f(owner) unless the line was cut. Any thread.
  template <class F>
  void enter(F&& f) {
    T* owner = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!owner_) return;
      owner = owner_;
      ++inside_;
    }
    struct Leave {
      Lifeline& line;
      ~Leave() {
        std::lock_guard lock(line.mutex_);
        if (--line.inside_ == 0) line.left_.notify_all();
      }
    } leave{*this};
    std::forward<F>(f)(*owner);
  }

  // Main thread, never from inside a handler. Returns once no handler is inside; idempotent.
  void cut() {
    std::unique_lock lock(mutex_);
    owner_ = nullptr;
    left_.wait(lock, [this] { return inside_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable left_;
  T* owner_;
  int inside_ = 0;
};

}  // namespace marbles
