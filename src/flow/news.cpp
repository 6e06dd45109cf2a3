/*
 * Polls the stored flag at scene start and every frame, so newss itself destroys nothing.
 */
#include "flow/news.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void news::follow() {
  a = platform::store().GetInt(kNewsKey);
  // destroy() only marks the object until the frame ends, hence the check against marking it
  // twice.
  if (a == 1 && !self().destroyed()) self().destroy();
}

void news::sceneStart() { follow(); }
void news::frame() { follow(); }

void news::newss() {
  a = 1;
  platform::store().SetInt(kNewsKey, 1);
}

}  // namespace marbles
