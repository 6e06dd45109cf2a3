#pragma once

#include "platform/component.h"

namespace marbles {

// Demotes every entrant to "zero", then shows the obstacle.
class resetcam final : public platform::Component {
 public:
  platform::ObjectRef prekazka;

  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
