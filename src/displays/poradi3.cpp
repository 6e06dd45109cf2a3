#include "displays/places.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void poradi3::getts() {
  readSlot();
  tx = platform::store().GetInt(kTournamentKey);
  if (tx != 0 && tx != 1) return;
  const bool tournament = tx == 1;
  finishbutton->setActive(!tournament);  // the free-play control is always written first
  finishbuttonT->setActive(tournament);
}

}  // namespace marbles
