#pragma once

#include <string>

#include "platform/component.h"

namespace marbles {

// Records under "race" which track's race the finish slots now hold. Its object is switched on
// by the entry that erases the previous race's slots, so the record commits with that erase.
class save_race : public platform::Component {
 public:
  std::string trackname;  // scene-set: the name of the scene that holds it

  void sceneStart() override;
};

}  // namespace marbles
