#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "state/keys.h"

namespace marbles {

// The standings sweep: records entrants, in entry order, into the lowest free standing slot.
class poradi_T : public platform::Component {
 public:
  std::array<std::string, kStandingSlotKeys.size()> x;  // copies of "y1".."y5" (fields x1..x5)

  void triggerEnter(platform::Object entrant) override;

  // Empties the five standing slots, "y1" first.
  static void reset();
};

}  // namespace marbles
