/*
 * Stores tournament value 0, at which T_track1_true stops activating the podium.
 */
#include "flow/left2.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void left2::left() { platform::store().SetInt(kTournamentKey, 0); }

}  // namespace marbles
