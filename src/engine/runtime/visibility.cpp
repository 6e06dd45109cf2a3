/*
 * Registers Visibility under its scene name, with Show and Hide as bindable operations.
 */
#include "engine/runtime/visibility.h"

namespace engine {

void registerVisibility(platform::Registry& registry) {
  platform::Registrar<Visibility>(registry, "Visibility").op("Show", &Visibility::Show).op("Hide", &Visibility::Hide);
}

}  // namespace engine
