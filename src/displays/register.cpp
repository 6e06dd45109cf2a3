/*
 * Describes the display components to the registry, so that scene files can name them and fill
 * their fields. Places without extra fields share one template, while the first and third podium
 * places have their own functions for their additional references.
 */
#include "displays/register.h"

#include <string>

#include "displays/places.h"
#include "displays/poradi_finalni.h"

namespace marbles {

namespace {

using platform::Registrar;
using platform::Registry;

// The places whose fields are just the bank and a: poradi2, poradi4 and the panel.
template <class Place>
void registerPlainPlace(Registry& reg) {
  Registrar<Place> r(reg, std::string(Place::kName));
  registerFlagBank<Place>(r, &FinishSlotDisplay::bank);
  r.field("a", &FinishSlotDisplay::a).op("getts", &FinishSlotDisplay::getts);
}

// The comma fold registers the types from left to right, in the order of the template arguments.
template <class... Places>
void registerPlainPlaces(Registry& reg) {
  (registerPlainPlace<Places>(reg), ...);
}

void registerPodiumFirst(Registry& reg) {
  Registrar<poradi> r(reg, std::string(poradi::kName));
  registerFlagBank<poradi>(r, &FinishSlotDisplay::bank);
  r.field("confet", &poradi::confet);
  // The suffix keeps the two banks' field names apart: the roster code cze gives cze above and
  // cze1 here.
  registerFlagBank<poradi>(r, &poradi::bank1, "1");
  // The pointer names the base method, but getts is virtual, so the call still reaches poradi's
  // override.
  r.field("a", &FinishSlotDisplay::a).op("getts", &FinishSlotDisplay::getts);
}

void registerPodiumThird(Registry& reg) {
  Registrar<poradi3> r(reg, std::string(poradi3::kName));
  registerFlagBank<poradi3>(r, &FinishSlotDisplay::bank);
  r.field("a", &FinishSlotDisplay::a)
      .field("tx", &poradi3::tx)
      .field("finishbutton", &poradi3::finishbutton)
      .field("finishbuttonT", &poradi3::finishbuttonT)
      .op("getts", &FinishSlotDisplay::getts);
}

}  // namespace

void registerDisplays(Registry& registry) {
  registerPodiumFirst(registry);
  registerPodiumThird(registry);
  registerPlainPlaces<poradi2, poradi4, poradi_UI_T1, poradi_UI_T2, poradi_UI_T3>(registry);
  Registrar<poradi_finalni>(registry, "poradi_finalni")
      .field("finish", &poradi_finalni::finish)
      .field("finish_start", &poradi_finalni::finish_start)
      .field("finish_p", &poradi_finalni::finish_p);
  registerStandings(registry);
}

}  // namespace marbles
