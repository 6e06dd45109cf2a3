#pragma once

#include "platform/component.h"

namespace marbles {

// The first object carrying this survives every scene load; later copies destroy themselves.
class neznicit : public platform::Component {
 public:
  static platform::Object instance;  // the survivor, for the whole process

  void sceneStart() override;

  static void resetStatics();  // a new process, for tests
};

}  // namespace marbles
