/*
 * Fills the caller's own references, using each one straight after its lookup, so the statement
 * order decides what a failed lookup leaves untouched.
 */
#include "displays/podium_root.h"

#include "platform/host.h"

namespace marbles {

void preparePodiumRoot(const PodiumRootRefs& refs) {
  refs.finish_p = platform::host().findByName("poradi");
  refs.finish = refs.finish_p->descendant("check/finish");
  refs.finish->setActive(false);
  refs.finish_start = refs.finish_p->descendant("check/start");
  refs.finish_start->setActive(false);
  refs.finish_start->setActive(true);
}

}  // namespace marbles
