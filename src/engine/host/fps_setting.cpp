/*
 * Flips the kept flag and shows or hides the counter's object to match.
 */
#include "engine/host/fps_setting.h"

namespace engine {

void FpsSetting::Toggle() {
  flag_.set(!flag_.on());
  show();
}

// Under debug draw the counter stays visible, whatever the flag says.
void FpsSetting::show() {
  const Runtime* rt = Runtime::of(*this);
  if (counter) counter->setActive(flag_.on() || (rt && rt->debugDraw()));
}

void registerFpsSetting(platform::Registry& registry) {
  platform::Registrar<FpsSetting>(registry, "FpsSetting")
      .field("counter", &FpsSetting::counter)
      .op("Toggle", &FpsSetting::Toggle);
}

}  // namespace engine
