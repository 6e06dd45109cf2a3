#pragma once

#include "platform/component.h"

namespace marbles {

// Every entry shows `one`, then hides `two`.
class zapnout_anim final : public platform::Component {
 public:
  platform::ObjectRef one;
  platform::ObjectRef two;

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
