/*
 * Redraws one standings place from the store.
 */
#include "displays/standings/standing_display.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void StandingDisplay::getts() { a = platform::store().GetString(StandingSlotKey(place_)); }

void StandingDisplay::frame() {
  getts();
  // A code outside the roster keeps the old flags and text.
  if (!selector_.Select(a)) return;
  // The racer code is also the key of its points: 7 gives "7b".
  text->setText(std::to_string(platform::store().GetInt(a)) + "b");
}

}  // namespace marbles
