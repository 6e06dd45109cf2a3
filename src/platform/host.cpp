/*
 * Publishes the running host and its object table, through which handles resolve, and shortens
 * long values for log lines.
 */
#include "platform/host.h"

namespace platform {

void installHost(Host* h) {
  detail::installedHost.store(h, std::memory_order_release);
  // While this is null, Object::get() falls back to resolveByHost().
  detail::installedObjects = h ? &h->objectTable() : nullptr;
}

SceneObject* detail::resolveByHost(ObjectId id) {
  Host* h = currentHost();
  return h ? h->resolve(id) : nullptr;
}

std::string loggedValue(std::string_view value) {
  if (value.size() <= kMaxLoggedValue) return std::string(value);
  // If byte 200 continues a two-byte character, the cut moves back to 199.
  std::size_t cut = kMaxLoggedValue;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

SceneObject& Object::deref() const {
  if (SceneObject* o = get()) return *o;
  throw SceneFault("");
}

}  // namespace platform
