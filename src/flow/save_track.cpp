#include "flow/save_track.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void save_track::sceneStart() { platform::store().SetString(kTrackKey, trackname); }

}  // namespace marbles
