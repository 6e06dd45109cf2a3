/*
 * Puts each entrant's name in the lowest empty slot and under that slot's store key; a full line
 * ignores entrants.
 */
#include "race/ScoreManager.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void ScoreManager::triggerEnter(platform::Object entrant) {
  std::size_t free = 0;
  while (free < kSlots && !x[free].empty()) ++free;
  if (free == kSlots) return;
  x[free] = entrant->name();
  platform::store().SetString(kFinishSlotKeys[free], x[free]);
  if (free == kSlots - 1) self().destroy();
}

}  // namespace marbles
