#pragma once

#include <string>

#include "platform/save_store.h"

namespace marbles {

// Before a tournament races `track` again: when the finish slots hold that track's own race,
// the points its first three places earned are taken back and the slots emptied, with `track`
// under "track". All in one step, so it commits in one frame and a second resume finds nothing
// more to take back.
void takeBackRace(platform::SaveStore& store, const std::string& track);

}  // namespace marbles
