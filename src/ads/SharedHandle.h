#pragma once

// A shared pointer that threads may read and replace at once: the atomic value that holds an
// SDK object. (libstdc++'s std::atomic<std::shared_ptr> hides its lock from ThreadSanitizer,
// so this guards a plain one with a small mutex of its own.)

#include <memory>
#include <mutex>
#include <utility>

namespace marbles {

template <class T>
class SharedHandle {
 public:
  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void store(std::shared_ptr<T> v) { exchange(std::move(v)); }
  std::shared_ptr<T> exchange(std::shared_ptr<T> v) {
    std::lock_guard lock(mutex_);
    std::swap(value_, v);
    return v;  // released by the caller, outside the lock
  }
  // Stores v if nothing is held; yields what is held afterwards.
  std::shared_ptr<T> storeIfEmpty(std::shared_ptr<T> v) {
    std::lock_guard lock(mutex_);
    if (!value_) value_ = std::move(v);
    return value_;
  }
  explicit operator bool() const { return load() != nullptr; }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace marbles
