#pragma once

#include <array>
#include <cstdint>

#include "platform/component.h"

namespace marbles {

// Shows one of seven props, drawn uniformly each time randoms runs, and hides the others.
class random final : public platform::Component {
 public:
  static constexpr std::size_t kProps = 7;
  std::array<platform::ObjectRef, kProps> props;  // fields a..g, numbered 1..7
  std::int32_t x = 0;                             // the latest draw, 1..7

  void randoms();
};

}  // namespace marbles
