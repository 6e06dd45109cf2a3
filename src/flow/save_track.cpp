/*
 * Stores the scene's name for a later resume and tells tracks from other scenes.
 */
#include "flow/save_track.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void save_track::sceneStart() { platform::store().SetString(kTrackKey, trackname); }

bool save_track::isTrack(std::string_view scene) { return platform::host().sceneHolds(scene, "save_track"); }

// hasScene is needed because isTrack is also false for a name outside the catalogue.
bool save_track::isOtherScene(std::string_view scene) { return platform::host().hasScene(scene) && !isTrack(scene); }

}  // namespace marbles
