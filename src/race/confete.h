#pragma once

#include <array>

#include "platform/component.h"

namespace marbles {

// Shows the confetti pair chosen by the entrant's tag: "c1" a1,a2; "c2" a3,a4; "c3" a5,a6.
class confete final : public platform::Component {
 public:
  std::array<platform::ObjectRef, 6> a;  // fields a1..a6

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
