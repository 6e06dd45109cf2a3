#include "flow/fps.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/host.h"

namespace marbles {

namespace {
constexpr double kMaxShown = std::numeric_limits<std::int32_t>::max();
}

// A frame that lasted no measurable time (zero, negative or not a number) has no rate: the
// refresh is skipped and retried on the next frame, so the label keeps its last text. A rate
// beyond the integer range shows the largest integer.
void fps::frame() {
  const platform::Host& h = platform::host();
  const double now = h.realtimeSinceLaunch();
  if (!(now > _timer)) return;
  const double dt = h.realDeltaTime();
  if (!(dt > 0)) return;
  const double rate = std::trunc(1.0 / dt);
  const auto shown = static_cast<std::int32_t>(rate < kMaxShown ? rate : kMaxShown);
  _fpsText->setText("FPS: " + std::to_string(shown));
  _timer = static_cast<float>(now + _hudRefreshRate);
}

}  // namespace marbles
