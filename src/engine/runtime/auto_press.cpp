#include "engine/runtime/auto_press.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/button.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

void AutoPress::sceneStart() {
  const Runtime* rt = Runtime::of(*this);
  // An ordinary run pays nothing for the marker, nor a run of another route.
  if (!rt || !rt->autoplay() || (!route.empty() && route != rt->autoplayRoute())) setFrameEnabled(false);
}

void AutoPress::activated() {
  if (const auto* rt = dynamic_cast<const Runtime*>(&platform::host())) {
    known_ = true;
    sinceStep_ = rt->inputClock();
    sinceFrame_ = rt->frameCount();
    frozen_ = 0;
  }
}

void AutoPress::deactivated() { known_ = false; }

void AutoPress::frame() {
  if (pressed_) return;
  auto* rt = dynamic_cast<Runtime*>(&platform::host());
  if (!rt) return;
  if (!known_) activated();
  // A frame of no game time counts its real time, from the frame after the one it came in.
  if (rt->deltaTime() == 0 && rt->frameCount() != sinceFrame_) frozen_ += rt->realDeltaTime();
  // Signed: a frame it came in before any step of counts one step on.
  const double stepped = double(std::int64_t(rt->inputClock()) - std::int64_t(sinceStep_)) * kPhysicsStep;
  if (stepped + frozen_ + 1e-9 < after) {
    // Due after the step that makes up the time: no frame steps past it first.
    const double left = (after - frozen_) / kPhysicsStep - 1e-9;
    rt->holdStepsAt(sinceStep_ + std::uint64_t(std::max(0.0, std::ceil(left))));
    return;
  }
  pressed_ = true;
  for (platform::Component* c : self().components())
    if (auto* button = dynamic_cast<Button*>(c)) {
      button->press();
      return;
    }
  platform::logError("AutoPress on '" + self().path() + "': the object has no Button");
}

void registerAutoPress(platform::Registry& registry) {
  platform::Registrar<AutoPress>(registry, "AutoPress")
      .field("after", &AutoPress::after)
      .field("route", &AutoPress::route);
}

}  // namespace engine
