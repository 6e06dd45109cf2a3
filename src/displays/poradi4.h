#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Podium place 4: shows the racer of "x4" as read by the last getts.
class poradi4 final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = "poradi4";

  poradi4() : PodiumPlace(4) {}
};

}  // namespace marbles
