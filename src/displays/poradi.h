#pragma once

#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Podium place 1: two flag banks showing the same racer, and the winner's confetti.
class poradi final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = "poradi";

  platform::ObjectRef confet;
  FlagBank bank1;  // fields cze1..swe1

  poradi() : PodiumPlace(1) { selectWith(both_); }

  // Reads "x1" into a first, so the flags work even when confet is unset; then shows confet.
  void getts() override;

 private:
  FlagSelector both_{&bank, &bank1};
};

}  // namespace marbles
