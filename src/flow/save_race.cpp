/*
 * Writes trackname to the store at scene start, without any condition.
 */
#include "flow/save_race.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void save_race::sceneStart() { platform::store().SetString(kRaceKey, trackname); }

}  // namespace marbles
