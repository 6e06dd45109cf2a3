/*
 * Runs what a button press or a timer sets off, and registers the engine's component kinds with
 * their fields and operations. Presses and timer runs both end in one helper, which hands the
 * component's bound calls to its runtime. Four kinds are described here; the rest are added by
 * their own register functions.
 */
#include "engine/runtime/engine_components.h"

#include "engine/host/display_settings.h"
#include "engine/host/fps_setting.h"
#include "engine/host/link_control.h"
#include "engine/host/notice_dismissal.h"
#include "engine/physics/physics_components.h"
#include "engine/runtime/auto_press.h"
#include "engine/runtime/button.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/runtime_impl.h"
#include "engine/runtime/scene_link.h"
#include "engine/runtime/timer.h"
#include "engine/runtime/visibility.h"
#include "engine/ui/canvas.h"
#include "platform/ui.h"

namespace engine {

namespace {
void runBound(platform::Component& owner, const std::vector<platform::BoundCall>& calls) {
  // With no runtime the calls are skipped silently.
  if (Runtime* rt = Runtime::of(owner)) rt->impl().runCalls(owner, "calls", calls);
}
}  // namespace

// Listeners on the button's own object hear the press first, in component order, so the bound
// calls already find what they changed.
void Button::press() {
  if (platform::SceneObject* o = object().get())
    for (platform::Component* c : o->components())
      if (auto* listener = dynamic_cast<PressListener*>(c)) listener->pressed();
  runBound(*this, calls);
}

void Timer::sceneStart() {
  // runRepeats keeps the schedule in scaled time: a period of 0 runs once, while with 0.5 a run
  // due at 2.0 is followed by one due at 2.5. A destroyed owner's entry is dropped before its
  // call.
  repeat(delay, period, [this] { fire(); });
}

void Timer::fire() { runBound(*this, calls); }

void registerEngineComponents(platform::Registry& registry) {
  using platform::Registrar;
  Registrar<platform::Label>(registry, "Label")
      .field("text", &platform::Label::text_)
      .field("size", &platform::Label::size)
      .field("colour", &platform::Label::colour)
      .choice("align", &platform::Label::align, {"left", "centre", "right"})
      .choice("verticalAlign", &platform::Label::verticalAlign, {"top", "middle", "bottom"})
      .field("wrap", &platform::Label::wrap);
  Registrar<platform::Image>(registry, "Image")
      .field("colour", &platform::Image::colour_)
      .field("texture", &platform::Image::texture);
  // The operation is the method runPresses calls, so listeners hear it too.
  Registrar<Button>(registry, "Button")
      .field("calls", &Button::calls)
      .field("back", &Button::back)
      .op("press", &Button::press);
  // Firing by the operation leaves the schedule as it was.
  Registrar<Timer>(registry, "Timer")
      .field("delay", &Timer::delay)
      .field("period", &Timer::period)
      .field("calls", &Timer::calls)
      .op("fire", &Timer::fire);
  registerAutoPress(registry);
  registerCamera(registry);
  ui::registerUiComponents(registry);
  registerVisibility(registry);
  registerSceneLink(registry);
  registerDisplaySettings(registry);
  registerFpsSetting(registry);
  registerLinkControl(registry);
  registerNoticeDismissal(registry);
  registerPhysicsComponents(registry);
}

}  // namespace engine
