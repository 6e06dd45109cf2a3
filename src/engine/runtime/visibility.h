#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Bindable show and hide of its own object, for controls that must also close a panel.
class Visibility : public platform::Component {
 public:
  void Show() { self().setActive(true); }
  void Hide() { self().setActive(false); }
};

void registerVisibility(platform::Registry& registry);

}  // namespace engine
