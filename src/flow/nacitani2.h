#pragma once

#include "platform/component.h"

namespace marbles {

// A loading cover that hides after timeLeft and reveals a text after timeLeft2 (game seconds).
class nacitani2 : public platform::Component {
 public:
  float timeLeft = 2.5f;
  float timeLeft2 = 7.0f;
  platform::ObjectRef Ads;
  platform::ObjectRef textobj;

  void sceneStart() override;
  void frame() override;
};

}  // namespace marbles
