/*
 * Keeps the slot's content and the finished label text between frames, so frame() rereads the slot
 * only after the store or a has changed.
 */
#include "displays/standings/standing_display.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void StandingDisplay::getts() {
  const platform::SaveStore& s = platform::store();
  a = s.GetString(StandingSlotKey(place_));
  read_.mark(s);
  readCode_ = a;
  points_.clear();
}

void StandingDisplay::frame() {
  const platform::SaveStore& s = platform::store();
  if (!read_.still(s) || !sameCode(a, readCode_)) getts();
  if (!selector_.Select(a)) return;
  if (points_.empty()) points_ = std::to_string(s.GetInt(a)) + "b";
  text->setText(points_);
}

}  // namespace marbles
