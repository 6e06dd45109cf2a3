#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Marks a control for autoplay: when the runtime runs with autoplay on, the Button on the same
// object is pressed once, after the object has been active for `after` seconds of real time.
// Real time, so that a prompt that freezes the game is still answered. Without autoplay it
// does nothing.
class AutoPress : public platform::Component {
 public:
  void sceneStart() override;
  void frame() override;
  void activated() override;
  void deactivated() override;

  float after = 1;  // real seconds of being active before the press

 private:
  double activeSince_ = -1;  // real time at which the object became active; < 0: unknown
  bool pressed_ = false;
};

void registerAutoPress(platform::Registry& registry);

}  // namespace engine
