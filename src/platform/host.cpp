#include "platform/host.h"

#include <atomic>
#include <cassert>

namespace platform {

namespace {
std::atomic<Host*> installed{nullptr};
}

Host& host() {
  Host* h = installed.load(std::memory_order_acquire);
  assert(h && "no engine host installed");
  return *h;
}

bool hasHost() { return currentHost() != nullptr; }

Host* currentHost() { return installed.load(std::memory_order_acquire); }

void installHost(Host* h) {
  installed.store(h, std::memory_order_release);
  detail::installedObjects = h ? &h->objectTable() : nullptr;
}

SceneObject* detail::resolveByHost(ObjectId id) {
  Host* h = currentHost();
  return h ? h->resolve(id) : nullptr;
}

SceneObject& Object::deref() const {
  if (SceneObject* o = get()) return *o;
  throw SceneFault("");
}

}  // namespace platform
