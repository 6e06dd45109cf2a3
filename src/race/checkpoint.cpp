/*
 * Picks an entrant's tag from a, which the first entry sets.
 */
#include "race/checkpoint.h"

namespace marbles {

void checkpoint::triggerEnter(platform::Object entrant) {
  if (a != 0) {
    entrant->setTag("zero");
    return;
  }
  entrant->setTag("first");
  a = 1;
}

}  // namespace marbles
