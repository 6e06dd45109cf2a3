#include "engine/runtime/auto_press.h"

#include "engine/runtime/button.h"
#include "engine/runtime/runtime.h"

namespace engine {

void AutoPress::sceneStart() {
  const Runtime* rt = Runtime::of(*this);
  if (!rt || !rt->autoplay()) setFrameEnabled(false);  // an ordinary run pays nothing for the marker
}

void AutoPress::activated() { activeSince_ = platform::host().realtimeSinceLaunch(); }

void AutoPress::deactivated() { activeSince_ = -1; }

void AutoPress::frame() {
  if (pressed_) return;
  const double now = platform::host().realtimeSinceLaunch();
  if (activeSince_ < 0) activeSince_ = now;
  if (now - activeSince_ + 1e-9 < after) return;
  pressed_ = true;
  for (platform::Component* c : self().components())
    if (auto* button = dynamic_cast<Button*>(c)) {
      button->press();
      return;
    }
  platform::logError("AutoPress on '" + self().path() + "': the object has no Button");
}

void registerAutoPress(platform::Registry& registry) {
  platform::Registrar<AutoPress>(registry, "AutoPress").field("after", &AutoPress::after);
}

}  // namespace engine
