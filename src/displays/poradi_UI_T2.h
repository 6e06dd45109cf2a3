#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Panel place 2: follows "x2" every frame without being called.
class poradi_UI_T2 final : public PanelPlace {
 public:
  static constexpr std::string_view kName = "poradi_UI_T2";

  poradi_UI_T2() : PanelPlace(2) {}
};

}  // namespace marbles
