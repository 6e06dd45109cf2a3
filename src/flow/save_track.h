#pragma once

#include <string>

#include "platform/component.h"

namespace marbles {

// Records its scene's name under "track" when the scene starts.
class save_track : public platform::Component {
 public:
  std::string trackname;  // scene-set: the name of the scene that holds it

  void sceneStart() override;
};

}  // namespace marbles
