#pragma once

#include "platform/component.h"

namespace marbles {

// Prepares the podium root when its scene starts; does nothing per frame.
class poradi_finalni final : public platform::Component {
 public:
  platform::ObjectRef finish;
  platform::ObjectRef finish_start;
  platform::ObjectRef finish_p;

  void sceneStart() override;
};

}  // namespace marbles
