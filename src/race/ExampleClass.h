#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace marbles {

// The leader camera: every frame it finds the object tagged "first" and glides towards it with
// critically damped smoothing (no speed limit). With no leader it waits, keeping its velocity.
class ExampleClass final : public platform::Component {
 public:
  platform::ObjectRef target;  // the leader found on the latest frame
  float smoothTime = 0.3f;     // seconds
  platform::Vec3 velocity;     // units/s, kept between frames

  void frame() override;
};

struct SmoothStep {
  platform::Vec3 position;
  platform::Vec3 velocity;
};

// One critically damped step from current towards goal over dt seconds; the decay factor
// approximates the exponential by a cubic, and the result never passes the goal.
SmoothStep criticallyDampedStep(platform::Vec3 current, platform::Vec3 goal, platform::Vec3 velocity, float smoothTime,
                                float dt);

}  // namespace marbles
