/*
 * Begins a tournament on an empty store; the flag must follow the erase to survive it.
 */
#include "flow/tournament.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void tournament::StartTournament() {
  platform::SaveStore& s = platform::store();
  s.DeleteAll();
  s.SetInt(kTournamentKey, 1);
}

}  // namespace marbles
