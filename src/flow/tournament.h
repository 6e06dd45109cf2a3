#pragma once

#include "platform/component.h"

namespace marbles {

class tournament : public platform::Component {
 public:
  // Erases the whole store, then sets "t_" to 1. Loads no scene.
  void StartTournament();
};

}  // namespace marbles
