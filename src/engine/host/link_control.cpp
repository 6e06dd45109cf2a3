/*
 * Hides its own object at scene start when there is no runtime or it opens no links.
 */
#include "engine/host/link_control.h"

#include "engine/runtime/runtime.h"

namespace engine {

void LinkControl::sceneStart() {
  const Runtime* rt = Runtime::of(*this);
  if (!rt || !rt->opensLinks()) self().setActive(false);
}

void registerLinkControl(platform::Registry& registry) { platform::Registrar<LinkControl>(registry, "LinkControl"); }

}  // namespace engine
