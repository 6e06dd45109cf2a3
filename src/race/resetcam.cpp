#include "race/resetcam.h"

namespace marbles {

void resetcam::triggerEnter(platform::Object entrant) {
  entrant->setTag("zero");  // first, so an unset prekazka still demotes
  prekazka->setActive(true);
}

}  // namespace marbles
