#include "displays/standings/poradi_T.h"

#include "platform/host.h"

namespace marbles {

namespace {
constexpr std::string_view kResetTag = "reset";
}

void poradi_T::reset() {
  for (std::string_view key : kStandingSlotKeys) platform::store().SetString(key, "");
}

// The copies are read before the reset test, so a reset entrant lands in the slot that was
// lowest free before it emptied them all.
void poradi_T::triggerEnter(platform::Object entrant) {
  platform::SaveStore& s = platform::store();
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = s.GetString(kStandingSlotKeys[k]);
  if (entrant->tag() == kResetTag) reset();
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (!x[k].empty()) continue;
    x[k] = entrant->name();
    s.SetString(kStandingSlotKeys[k], x[k]);
    return;
  }
}

}  // namespace marbles
