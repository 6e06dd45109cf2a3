/*
 * Feeds scripted taps to the runtime and writes its screen layout as text.
 */
#include "screen_script.h"

namespace player {

void tapsBefore(engine::Runtime& rt, const std::vector<Tap>& taps, std::uint64_t frame) {
  // Scans the whole list each time, so taps need no order by frame.
  for (const Tap& t : taps)
    if (t.frame == frame) rt.tap(static_cast<float>(t.x) + 0.5f, static_cast<float>(t.y) + 0.5f);
}

void printUiRects(const engine::Runtime& rt, std::ostream& out) {
  out << engine::ui::rectLines(rt.screen());
  out.flush();
}

}  // namespace player
