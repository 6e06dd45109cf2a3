/*
 * Swaps two scene objects on each trigger entry, whoever the entrant is.
 */
#include "race/zapnout_anim.h"

namespace marbles {

void zapnout_anim::triggerEnter(platform::Object) {
  one->setActive(true);
  two->setActive(false);
}

}  // namespace marbles
