#include "flow/NACITANI.h"

#include "platform/host.h"

namespace marbles {

void NACITANI::sceneStart() { Ads->setActive(true); }

// Scaled time: the countdown stands still while the game is frozen.
void NACITANI::frame() {
  timeLeft -= platform::host().deltaTime();
  if (timeLeft <= 0) {
    Ads->setActive(false);
    setFrameEnabled(false);
  }
}

}  // namespace marbles
