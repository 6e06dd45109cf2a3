/*
 * Wipes the store on trigger entry while carrying a fixed set of values across the wipe in member
 * fields.
 */
#include "flow/prefsdelete.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

// A mistyped code in kCarriedOrder stops the build instead of silently losing that racer's points.
static_assert([] {
  for (std::string_view code : prefsdelete::kCarriedOrder)
    if (!isRacerCode(code)) return false;
  return true;
}());

void prefsdelete::triggerEnter(platform::Object) {
  if (self().destroyed()) return;  // fires once per load of its scene
  platform::SaveStore& s = platform::store();
  a_ = s.GetInt(kNewsKey);
  for (std::size_t i = 0; i < kCarriedOrder.size(); ++i) points[i] = s.GetInt(kCarriedOrder[i]);
  t_ = s.GetInt(kTournamentKey);

  // Every carried value must be read above this line; a key added to only one side is lost or
  // overwritten.
  s.DeleteAll();

  s.SetInt(kTournamentKey, t_);
  for (std::size_t i = 0; i < kCarriedOrder.size(); ++i) s.SetInt(kCarriedOrder[i], points[i]);
  s.SetInt(kNewsKey, a_);

  self().destroy();
}

}  // namespace marbles
