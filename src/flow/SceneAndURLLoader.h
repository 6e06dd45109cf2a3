#pragma once

#include <string>

#include "platform/component.h"

namespace marbles {

// Scene navigation for menus and result screens. Every load takes effect after the current
// frame, so the other calls bound to the same control still run.
class SceneAndURLLoader : public platform::Component {
 public:
  void SceneLoad(const std::string& sceneName);
  void SceneLoadTrack1(const std::string& sceneName);
  void SceneLoadTrack2(const std::string& sceneName);
  void Restart();  // loads the active scene again, built afresh
  // Hands url to the host's link opener as one argument; a link it cannot open changes nothing.
  void LoadURL(const std::string& url);
};

}  // namespace marbles
