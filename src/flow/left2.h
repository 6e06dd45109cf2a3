#pragma once

#include "platform/component.h"

namespace marbles {

class left2 : public platform::Component {
 public:
  void left();  // "t_" := 0, nothing else
};

}  // namespace marbles
