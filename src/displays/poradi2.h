#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Podium place 2: shows the racer of "x2" as read by the last getts.
class poradi2 final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = "poradi2";

  poradi2() : PodiumPlace(2) {}
};

}  // namespace marbles
