#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// Swaps a scene's menu controls for the tournament ones at scene start while "t_" is 1.
class tournament_set : public platform::Component {
 public:
  platform::ObjectRef Menu, ownADS, exit, position, reset;
  std::int32_t t_ = 0;

  void sceneStart() override;
  void hideT_();  // "t_" := 0; no object changes
};

}  // namespace marbles
