#pragma once

// Keeps SDK callbacks off a component that is being destroyed. Handlers hold the lifeline
// and enter through it; the owner cuts it first thing in its destructor, which waits for
// handlers already inside and turns every later one away. Handlers may run concurrently.

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace marbles {

template <class T>
class Lifeline {
 public:
  explicit Lifeline(T* owner) : owner_(owner) {}

  // Runs f(owner) unless the line was cut. Any thread.
  template <class F>
  void enter(F&& f) {
    std::shared_lock lock(mutex_);
    if (owner_) std::forward<F>(f)(*owner_);
  }
  void cut() {
    std::unique_lock lock(mutex_);
    owner_ = nullptr;
  }

 private:
  std::shared_mutex mutex_;
  T* owner_;
};

}  // namespace marbles
