#pragma once

#include "platform/object.h"

namespace marbles {

// The podium root's references, filled at scene start by the components that prepare it.
struct PodiumRootRefs {
  platform::ObjectRef& finish;        // "check/finish"
  platform::ObjectRef& finish_start;  // "check/start"
  platform::ObjectRef& finish_p;      // the active object named "poradi"
};

// Finds the podium root and its two descendants, hides "check/finish" and switches
// "check/start" off and on again so its enable handling runs afresh. A failed lookup throws a
// SceneFault at the first use of the missing reference: a missing root touches nothing, a
// missing "check/finish" leaves both descendants untouched, a missing "check/start" leaves
// "check/finish" hidden.
void preparePodiumRoot(const PodiumRootRefs& refs);

}  // namespace marbles
