/*
 * Shows Ads and hides textobj at scene start, then counts two timers down in scaled time.
 */
#include "flow/nacitani2.h"

#include "platform/host.h"

namespace marbles {

void nacitani2::sceneStart() {
  Ads->setActive(true);
  textobj->setActive(false);
}

void nacitani2::frame() {
  const float dt = platform::host().deltaTime();
  timeLeft -= dt;
  timeLeft2 -= dt;
  if (timeLeft <= 0) Ads->setActive(false);
  // Ends both countdowns, so Ads gets hidden only if timeLeft runs out no later than timeLeft2.
  if (timeLeft2 <= 0) {
    textobj->setActive(true);
    setFrameEnabled(false);
  }
}

}  // namespace marbles
