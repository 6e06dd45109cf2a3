/*
 * Applies a fixed table of on/off states to five scene objects when a tournament is running.
 */
#include "flow/tournament_set.h"

#include <array>
#include <utility>

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

namespace {
// The tournament layout, in the order the objects are switched.
constexpr std::array<std::pair<platform::ObjectRef tournament_set::*, bool>, 5> kTournamentLayout = {{
    {&tournament_set::Menu, false},
    {&tournament_set::ownADS, false},
    {&tournament_set::reset, false},
    {&tournament_set::exit, true},
    {&tournament_set::position, true},
}};
}  // namespace

void tournament_set::sceneStart() {
  t_ = platform::store().GetInt(kTournamentKey);
  // Any value but 1 leaves the objects as the scene set them.
  if (t_ != 1) return;
  // An unset reference throws SceneFault and ends the step, leaving the later table entries
  // unswitched.
  for (const auto& [member, on] : kTournamentLayout) (this->*member)->setActive(on);
}

// The t_ member keeps its old value until a scene start reads the store.
void tournament_set::hideT_() { platform::store().SetInt(kTournamentKey, 0); }

}  // namespace marbles
