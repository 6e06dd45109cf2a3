/*
 * Moves its object one smoothing step a frame, feeding the velocity each step returns into the
 * next.
 */
#include "race/ExampleClass.h"

#include <algorithm>

#include "platform/host.h"

namespace marbles {

using platform::Vec3;

SmoothStep criticallyDampedStep(Vec3 c, Vec3 g, Vec3 v, float smoothTime, float dt) {
  // The floor keeps the division below finite when smoothTime is zero or negative.
  const float T = std::max(smoothTime, 0.0001f);
  const float omega = 2.0f / T;
  const float x = omega * dt;
  // With smoothTime 0.3 and dt 0.03, x is 0.2 and e about 0.819, close to exp(-0.2).
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 delta = c - g;
  const Vec3 rebuilt = c - delta;
  const Vec3 t = (v + omega * delta) * dt;
  v = (v - omega * t) * e;
  Vec3 n = rebuilt + (delta + t) * e;
  // Positive when the new position lies beyond the goal, seen from the start.
  if (dot(g - c, n - g) > 0) {  // would pass the goal: stop on it
    n = g;
    v = {};
  }
  return {n, v};
}

void ExampleClass::frame() {
  const platform::Object leader = platform::host().findByTag("first");
  if (!leader) return;
  target = leader;
  platform::SceneObject& me = self();  // one lookup of the camera for both calls
  const SmoothStep s = criticallyDampedStep(me.position(), target->position(), velocity, smoothTime,
                                            platform::host().deltaTime());
  velocity = s.velocity;
  me.setPosition(s.position);
}

}  // namespace marbles
