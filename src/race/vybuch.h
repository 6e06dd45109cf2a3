#pragma once

#include "platform/component.h"

namespace marbles {

// Demotes every entrant to "zero" and destroys it.
class vybuch final : public platform::Component {
 public:
  void triggerEnter(platform::Object entrant) override;
};

}  // namespace marbles
