#pragma once

// Keeps the rendered view out of the scene's solid pieces and with a clear line of sight to what
// it looks at, its subject (the rig it hangs under). A piece coming between them pulls the view
// in along that line; a floor just below it (the view down in a chute, between its walls) lifts
// it over the walls' height. The view glides there, quickly in and slowly back out, and is never
// drawn from inside a piece. It reads the physics world and changes nothing.

#include <cstdint>

#include "engine/physics/physics_world.h"
#include "platform/math.h"

namespace engine {

struct ClearViewSettings {
  float radius = 0.3f;   // the view's own room: its near plane's corners fit inside
  float hollow = 2.2f;   // a floor this close below the view: it is down in a piece
  float lift = 2.6f;     // and rises to this height over that floor
  float nearest = 1.5f;  // never pulled in closer to its subject than this
  float above = 0.5f;    // lines of sight start this far over the subject (a marble's top)
  float inTime = 0.08f;  // seconds: pulling in
  float outTime = 0.6f;  // seconds: going back out
};

class ClearView {
 public:
  explicit ClearView(ClearViewSettings settings = {}) : settings_(settings) {}

  // Where to draw the view from this frame, where the camera itself stands at `camera` and looks
  // at `subject`, dt seconds after the last frame.
  platform::Vec3 place(platform::Vec3 camera, platform::Vec3 subject, float dt, const physics::PhysicsWorld& world,
                       const physics::PhysicsWorld::Blocks& blocks);
  void reset() { placed_ = false; }  // a new scene: nothing to glide from

  // The view at `at` is in no piece and sees `subject` (a measurement asks this too).
  bool clear(platform::Vec3 at, platform::Vec3 subject, const physics::PhysicsWorld& world,
             const physics::PhysicsWorld::Blocks& blocks) const;
  // A view at `at` would be inside a piece (`toward`: a point of the way out).
  bool inside(platform::Vec3 at, platform::Vec3 toward, const physics::PhysicsWorld& world,
              const physics::PhysicsWorld::Blocks& blocks) const;
  // The floor below `at` is so close that the view is down in a piece's hollow.
  bool inHollow(platform::Vec3 at, const physics::PhysicsWorld& world,
                const physics::PhysicsWorld::Blocks& blocks) const;

 private:
  platform::Vec3 goal(platform::Vec3 camera, platform::Vec3 subject, const physics::PhysicsWorld& world,
                      const physics::PhysicsWorld::Blocks& blocks) const;

  ClearViewSettings settings_;
  platform::Vec3 offset_{};  // where the view is drawn from, from where the camera stands
  bool placed_ = false;
};

}  // namespace engine
