#include "race/vybuch.h"

namespace marbles {

void vybuch::triggerEnter(platform::Object entrant) {
  entrant->setTag("zero");  // before the destroy, so it never counts as leader again
  entrant->destroy();
}

}  // namespace marbles
