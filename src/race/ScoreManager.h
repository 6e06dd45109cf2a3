#pragma once

#include <array>
#include <string>

#include "platform/component.h"

namespace marbles {

// The four-slot finish line: free slots come from its own fields, which start empty with the
// scene, so every scene begins again at "x1". It writes the store but never reads it, and
// destroys its object after the fourth place so that later entrants meet no trigger.
class ScoreManager final : public platform::Component {
 public:
  static constexpr std::size_t kSlots = 4;
  std::array<std::string, kSlots> x;  // fields x1..x4

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
