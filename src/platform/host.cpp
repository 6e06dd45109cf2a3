/*
 * Installs the host and backs the handle lookups that the headers leave out of line.
 */
#include "platform/host.h"

namespace platform {

void installHost(Host* h) {
  detail::installedHost.store(h, std::memory_order_release);
  detail::installedObjects = h ? &h->objectTable() : nullptr;
}

// Reached from Object::get when no object table is published.
SceneObject* detail::resolveByHost(ObjectId id) {
  Host* h = currentHost();
  return h ? h->resolve(id) : nullptr;
}

SceneObject& Object::deref() const {
  if (SceneObject* o = get()) return *o;
  // Unlike ObjectRef, a bare handle has no field name to report.
  throw SceneFault("");
}

}  // namespace platform
