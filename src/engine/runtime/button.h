#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// A component beside a Button that hears of its presses (a click sound), before the calls run.
class PressListener {
 public:
  virtual ~PressListener() = default;
  virtual void pressed() = 0;
};

// A control: pressing it tells the press listeners on its object, then runs its bound calls in order. Each call finds its target component
// at press time; a target that is unset or gone is a logged scene fault and the next call runs.
// On a canvas it is pressed by a tap or a click released over it, or by Enter or Space while
// it has the focus; Esc presses the back control.
class Button : public platform::Component {
 public:
  void press();

  std::vector<platform::BoundCall> calls;  // scene field "calls"
  bool back = false;                       // scene field "back": the control Esc (a phone's Back key) presses
};

}  // namespace engine
