#pragma once

#include "platform/component.h"

namespace engine {

// Logs every entry into its object's trigger at info level as "trigger OBJECT: ENTRANT", for
// sample scenes and determinism checks.
class TriggerLog : public platform::Component {
 public:
  void triggerEnter(platform::Object entrant) override;
};

}  // namespace engine
