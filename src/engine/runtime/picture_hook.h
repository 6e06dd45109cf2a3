#pragma once

// A service beside the game that changes what the pictures show, never the scene: a replay
// draws the racers where they were, from a camera of its own. The runtime asks it while it fills
// a draw list; a list filled from inside the hook asks it again, so it can draw a second picture.

#include "engine/physics/physics_world.h"
#include "platform/object.h"

namespace engine {

struct DrawList;

class PictureHook {
 public:
  virtual ~PictureHook() = default;
  // Where the picture shows body `id`, which physics moves, now drawn at `pose`: the hook may
  // change it. Its children are drawn under it there.
  virtual void bodyPose(platform::ObjectId id, physics::Pose& pose) = 0;
  // The list is filled (the screen's items too): the hook may change its camera or add to it.
  virtual void filled(DrawList& list) = 0;
};

}  // namespace engine
