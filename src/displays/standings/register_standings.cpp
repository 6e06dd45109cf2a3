#include <string>
#include <utility>

#include "displays/register.h"
#include "displays/standings/nacist_body.h"
#include "displays/standings/poradi_T.h"
#include "displays/standings/standing_display.h"

namespace marbles {

namespace {

using platform::Registrar;
using platform::Registry;

template <class Place>
void registerPlace(Registry& reg) {
  Registrar<Place> r(reg, std::string(Place::kName));
  registerFlagBank<Place>(r, &StandingDisplay::bank);
  r.field("text", &StandingDisplay::text).field("a", &StandingDisplay::a).op("getts", &StandingDisplay::getts);
}

template <class... Places>
void registerPlaces(Registry& reg) {
  (registerPlace<Places>(reg), ...);
}

}  // namespace

void registerStandings(Registry& registry) {
  Registrar<nacist_body>(registry, "nacist_body").field("a", &nacist_body::a).field("body", &nacist_body::body);
  {
    Registrar<poradi_T> r(registry, "poradi_T");
    // The copy of slot "yN" is the field "xN". Renamed in place rather than built with "x" +
    // ..., which g++ 12 at -O3 falsely flags as overlapping copies (-Wrestrict).
    for (std::size_t k = 0; k < kStandingSlotKeys.size(); ++k) {
      std::string name(kStandingSlotKeys[k]);
      name.front() = 'x';
      r.fieldAt<std::string>(std::move(name), [k](poradi_T& c) -> std::string& { return c.x[k]; });
    }
  }
  registerPlaces<pozice_T1, Pozice_T2, Pozice_T3, Pozice_T4, Pozice_T5>(registry);
}

}  // namespace marbles
