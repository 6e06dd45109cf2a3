/*
 * Reads the display's slot and records the reading, which follow() later checks to skip a repeat.
 */
#include "displays/finish_slot_display.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void FinishSlotDisplay::readSlot() {
  platform::SaveStore& s = platform::store();
  a = s.GetString(FinishSlotKey(place_));
  read_.mark(s);
  readValue_ = a;
}

void FinishSlotDisplay::getts() { readSlot(); }

}  // namespace marbles
