#include "race/ScoreManagerfinale.h"

#include <limits>
#include <string_view>
#include <utility>

#include "displays/podium_root.h"
#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

namespace {
constexpr std::size_t kShowsFinish = 2;  // place 3 shows "check/finish"
}  // namespace

std::int32_t addPoints(std::int32_t stored, std::int32_t points) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  if (points > 0 && stored > kMax - points) return kMax;
  return stored + points;
}

void ScoreManagerfinale::sceneStart() { preparePodiumRoot({finish, finish_start, finish_p}); }

// The engine reports a fault under the step's component, here the finish line. A fault inside
// the podium's own refresh is about one of the podium's fields, so the report names that
// component and field too; the award still ends there.
void ScoreManagerfinale::refresh(std::size_t place) const {
  auto [display, field] = [&]() -> std::pair<FinishSlotDisplay&, std::string_view> {
    switch (place) {
      case 0: return {*getts, getts.fieldName()};
      case 1: return {*getts2, getts2.fieldName()};
      case 2: return {*getts3, getts3.fieldName()};
      default: return {*getts4, getts4.fieldName()};
    }
  }();
  try {
    display.getts();
  } catch (const platform::SceneFault& e) {
    throw platform::SceneFault(std::string(field), "its getts met a fault: " + display.className() + " on '" +
                                                       display.self().path() + "', field '" + e.field() +
                                                       "': " + e.what());
  }
}

void ScoreManagerfinale::triggerEnter(platform::Object entrant) {
  platform::SaveStore& store = platform::store();
  for (std::size_t k = 0; k < kSlots; ++k) x[k] = store.GetString(kFinishSlotKeys[k]);
  std::size_t free = 0;
  while (free < kSlots && !x[free].empty()) ++free;
  if (free == kSlots) return;  // every place taken: the entrant is ignored

  const std::string name = entrant->name();
  x[free] = name;
  store.SetString(kFinishSlotKeys[free], name);
  award(free, name);
}

// Each podium refresh comes after its slot write, since getts reads the slot back.
void ScoreManagerfinale::award(std::size_t place, const std::string& name) {
  if (place >= kPodiumPlaces) return;
  x_[place]->setActive(true);
  if (place < kScoringPlaces) {
    platform::SaveStore& store = platform::store();
    score[place] = store.GetInt(name);
    store.SetInt(name, addPoints(score[place], kPlacePoints[place]));
    score[place] = store.GetInt(name);
  }
  refresh(place);
  if (place == kShowsFinish) finish->setActive(true);
}

}  // namespace marbles
