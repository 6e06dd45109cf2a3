/*
 * Checks the roster and slot key lookups while compiling, with no runtime code.
 */
#include "state/keys.h"
#include "state/roster.h"

namespace marbles {

static_assert(rosterIndex("cze") == 0 && rosterIndex("swe") == 15 && rosterIndex("CZE") == -1);
static_assert(FinishSlotKey(1) == "x1" && StandingSlotKey(5) == "y5");

}  // namespace marbles
