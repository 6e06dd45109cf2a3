/*
 * Lets the first object to start claim a process-wide handle that later ones test.
 */
#include "flow/neznicit.h"

namespace marbles {

platform::Object neznicit::instance;

void neznicit::sceneStart() {
  self().keepAcrossLoads();
  // A handle to a destroyed object reads false, so the next starter can claim it.
  if (!instance)
    instance = object();
  else
    self().destroy();
}

void neznicit::resetStatics() { instance = {}; }

}  // namespace marbles
