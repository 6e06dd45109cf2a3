#pragma once

// Scripted taps (--tap X,Y@F) and the layout listing (--ui-rects) of the player. A tap goes
// through the same hit testing and the same press of a Button as a finger's.

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/runtime/runtime.h"
#include "options.h"

namespace player {

// Taps the window at the taps due at frame, in the order given; call before that frame runs,
// after its presses by name. A tap lands on its pixel's centre.
void tapsBefore(engine::Runtime& rt, const std::vector<Tap>& taps, std::uint64_t frame);

// "PATH KIND x y w h" for every visible element of the user interface, in draw order.
void printUiRects(const engine::Runtime& rt, std::ostream& out);

}  // namespace player
