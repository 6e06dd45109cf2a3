#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "state/roster.h"

namespace marbles {

// A trigger that erases the store between races but carries the sixteen points, "t_" and
// "news". Read, erase and rewrite happen in one step, so they commit in one frame's
// transaction and a kill can never lose the points.
class prefsdelete : public platform::Component {
 public:
  // The racer codes in the order this component reads and writes them.
  static constexpr std::array<std::string_view, kRacerCount> kCarriedOrder = {
      "rak", "ita", "skv", "belg", "bra", "can", "cro", "cze", "spa", "gre", "swe", "swi", "usa", "pol", "nem", "por",
  };

  std::array<std::int32_t, kRacerCount> points{};  // fields named by kCarriedOrder
  std::int32_t t_ = 0;
  std::int32_t a_ = 0;  // the news flag

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
