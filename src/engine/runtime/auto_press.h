#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Marks a control for autoplay: when the runtime runs with autoplay on, the Button on the same
// object is pressed once, after the object has been active for `after` seconds: of physics steps
// while the game runs, so that the press lands after the same step in a window as headless, and
// of real time while the game is frozen (time scale 0), so that a prompt that freezes it is
// still answered. Without autoplay it does nothing.
class AutoPress : public platform::Component {
 public:
  void sceneStart() override;
  void frame() override;
  void activated() override;
  void deactivated() override;

  float after = 1;  // seconds of being active before the press
  // The way through the game it is on, where a scene offers several (the tournament, the grand
  // prix): pressed only when autoplay takes that route. Empty: on every route.
  std::string route;

 private:
  bool known_ = false;            // since when it is active
  std::uint64_t sinceStep_ = 0;   // the step clock when it became active
  std::uint64_t sinceFrame_ = 0;  // and the frame
  double frozen_ = 0;             // real seconds of frozen frames since
  bool pressed_ = false;
};

void registerAutoPress(platform::Registry& registry);

}  // namespace engine
