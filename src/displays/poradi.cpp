/*
 * Refreshes place 1, reading its slot before the confetti reference can throw.
 */
#include "displays/places.h"

namespace marbles {

void poradi::getts() {
  readSlot();
  confet->setActive(true);
}

}  // namespace marbles
