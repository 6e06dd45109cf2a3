#include "engine/runtime/kept_flag.h"

namespace engine {

void KeptFlag::attach(const platform::Component& owner) {
  runtime_ = Runtime::of(owner);
  if (!runtime_) return;
  kept_ = std::make_unique<KeptKeys>(*runtime_);
  kept_->keepInt(key_);
}

// Only 1 is on: anything else stored there reads as off.
bool KeptFlag::on() const { return kept_ && runtime_->saveStore().GetInt(key_) == 1; }

void KeptFlag::set(bool on) {
  if (kept_) kept_->setInt(key_, on ? 1 : 0);
}

}  // namespace engine
