#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// Keeps the podium object "poradi" active while a tournament runs.
class T_track1_true : public platform::Component {
 public:
  std::int32_t t_ = 0;      // "t_" as last read
  platform::Object poradi;  // filled by lookup; reads absent once the podium is destroyed

  void load() override;
  void sceneStart() override;
  void frame() override;
  void find();  // poradi := the active object named "poradi", if any

 private:
  void lookUp();
  void keepPodium();
};

}  // namespace marbles
