#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"

namespace marbles {

// Records its scene's name under "track" when the scene starts.
class save_track : public platform::Component {
 public:
  std::string trackname;  // scene-set: the name of the scene that holds it

  void sceneStart() override;

  // A track is a scene of the catalogue that holds a track recorder: the only kind of scene
  // that a tournament can be continued on.
  static bool isTrack(std::string_view scene);
  // A scene of the catalogue that is no track (the menu, the standings): nothing to continue on.
  static bool isOtherScene(std::string_view scene);
};

}  // namespace marbles
