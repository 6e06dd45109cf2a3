#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// Moves its object by physics steps (1/60 s of scaled time each) through its position, so a body on it moves too (a kinematic
// trigger is swept along). With no waypoints it moves at `velocity`. With waypoints it heads
// from where it stands to each in turn at `speed`, then stops at the last one, or with `loop`
// heads for the first again. A waypoint is a world point written "x y z".
class Mover : public platform::Component {
 public:
  platform::Vec3 velocity;             // units per scaled second
  std::vector<std::string> waypoints;  // world points "x y z"
  float speed = 1;                     // units per scaled second along the waypoints
  bool loop = false;

  void sceneStart() override;
  void frame() override;

 private:
  bool readWaypoints();
  platform::Vec3 alongWaypoints(platform::Vec3 from, float distance);

  bool ready_ = false;
  bool broken_ = false;
  std::vector<platform::Vec3> points_;
  float cycleLength_ = 0;
  std::size_t next_ = 0;
  std::uint64_t steppedAt_ = 0;  // the step clock it last moved at
};

}  // namespace engine
