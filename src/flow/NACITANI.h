#pragma once

#include "platform/component.h"

namespace marbles {

// A loading cover shown from scene start until timeLeft seconds of game time have passed.
class NACITANI : public platform::Component {
 public:
  float timeLeft = 2.5f;  // seconds of scaled time
  platform::ObjectRef Ads;

  void sceneStart() override;
  void frame() override;
};

}  // namespace marbles
