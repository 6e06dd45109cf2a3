#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// Tags the first entrant of its life "first" and every later one "zero".
class checkpoint final : public platform::Component {
 public:
  std::int32_t a = 0;  // 0 until the first entrant has passed

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
