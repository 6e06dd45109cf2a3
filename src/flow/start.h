#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// The start gate: a start control that hides itself when pressed and records the press.
class start : public platform::Component {
 public:
  std::int32_t startint = 0;  // "start" as read at the last scene-start or per-frame step
  platform::ObjectRef Startobj;

  void sceneStart() override;
  void frame() override;
  void Startclick();  // "start" := 1, hide Startobj
  void Resetclick();  // "start" := 0, show Startobj
  void zavrit();      // show Startobj if startint (not the store) is 0
};

}  // namespace marbles
