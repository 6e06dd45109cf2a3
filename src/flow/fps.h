#pragma once

#include "platform/component.h"
#include "platform/ui.h"

namespace marbles {

// Shows "FPS: N", N the rate of the single frame at the refresh, refreshed every
// _hudRefreshRate seconds of real time (so also while the game is frozen).
class fps : public platform::Component {
 public:
  platform::ComponentRef<platform::Label> _fpsText;
  float _hudRefreshRate = 1.0f;  // real seconds between refreshes
  float _timer = 0.0f;           // real time at which the next refresh is due

  void frame() override;
};

}  // namespace marbles
