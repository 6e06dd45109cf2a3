#pragma once

#include <cstdint>
#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Podium place 3; its refresh also picks the finish control by the tournament flag.
class poradi3 final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = "poradi3";

  poradi3() : PodiumPlace(3) {}

  std::int32_t tx = 0;                // "t_" as read by the last getts
  platform::ObjectRef finishbutton;   // free play
  platform::ObjectRef finishbuttonT;  // tournament

  // Reads "x3" and "t_" before touching a button; any tx but 0 or 1 writes no button.
  void getts() override;
};

}  // namespace marbles
