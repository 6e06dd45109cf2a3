/*
 * Fetches a place's finish slot from the store into `a`; it touches no flags.
 */
#include "displays/finish_slot_display.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void FinishSlotDisplay::readSlot() { a = platform::store().GetString(FinishSlotKey(place_)); }

void FinishSlotDisplay::getts() { readSlot(); }

}  // namespace marbles
