/*
 * Hides an object a set time after its latest activation and registers the operations controls can
 * bind.
 */
#include "engine/runtime/visibility.h"

namespace engine {

void Visibility::activated() {
  if (!(hideAfter > 0)) return;
  const std::uint64_t now = ++shown_;
  repeat(hideAfter, 0, [this, now] {
    // Shown twice, the first timer holds 1 while shown_ is 2, so it does nothing.
    if (now == shown_) Hide();
  });
}

void registerVisibility(platform::Registry& registry) {
  platform::Registrar<Visibility>(registry, "Visibility")
      .field("hideAfter", &Visibility::hideAfter)
      .op("Show", &Visibility::Show)
      .op("Hide", &Visibility::Hide);
}

}  // namespace engine
