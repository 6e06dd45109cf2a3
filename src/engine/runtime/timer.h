#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Runs its bound calls `delay` scaled seconds after its scene-start step, then every `period`
// seconds (period <= 0: once). Time scale 0 holds it.
class Timer : public platform::Component {
 public:
  void sceneStart() override;
  void fire();  // runs the calls now

  float delay = 0;
  float period = 0;
  std::vector<platform::BoundCall> calls;
};

}  // namespace engine
