#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Marks a control that opens a link: where nothing can open one (headless, a host without a
// link opener) the control is hidden when its scene starts, so no button does nothing.
class LinkControl : public platform::Component {
 public:
  void sceneStart() override;
};

void registerLinkControl(platform::Registry& registry);

}  // namespace engine
