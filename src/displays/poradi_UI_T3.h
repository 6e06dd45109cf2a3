#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Panel place 3: follows "x3" every frame without being called.
class poradi_UI_T3 final : public PanelPlace {
 public:
  static constexpr std::string_view kName = "poradi_UI_T3";

  poradi_UI_T3() : PanelPlace(3) {}
};

}  // namespace marbles
