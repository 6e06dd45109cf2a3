/*
 * Passes its references to preparePodiumRoot by position, in PodiumRootRefs' member order.
 */
#include "displays/poradi_finalni.h"

#include "displays/podium_root.h"

namespace marbles {

void poradi_finalni::sceneStart() { preparePodiumRoot({finish, finish_start, finish_p}); }

}  // namespace marbles
