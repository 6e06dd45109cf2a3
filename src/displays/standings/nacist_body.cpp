#include "displays/standings/nacist_body.h"

#include "platform/host.h"

namespace marbles {

namespace {
constexpr std::int32_t kMaxPinned = 30;
constexpr float kNoPointsDepth = -12.46f;  // apart from the 1-point depth, not one unit below it
constexpr std::int32_t kDepthOffset = 13;
}  // namespace

std::optional<float> nacist_body::depthOf(std::int32_t points) {
  if (points < 0 || points > kMaxPinned) return std::nullopt;
  if (points == 0) return kNoPointsDepth;
  return static_cast<float>(points - kDepthOffset);
}

// x and y are re-read each frame, so motion along them by the scene or physics survives.
void nacist_body::frame() {
  body = platform::store().GetInt(a);
  const std::optional<float> depth = depthOf(body);
  if (!depth) return;
  platform::SceneObject& me = self();  // one lookup of the marker for both calls
  platform::Vec3 p = me.position();
  p.z = *depth;
  me.setPosition(p);
}

}  // namespace marbles
