#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Panel place 1: follows "x1" every frame without being called.
class poradi_UI_T1 final : public PanelPlace {
 public:
  static constexpr std::string_view kName = "poradi_UI_T1";

  poradi_UI_T1() : PanelPlace(1) {}
};

}  // namespace marbles
