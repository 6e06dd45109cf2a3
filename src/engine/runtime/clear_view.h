#pragma once

// Keeps the rendered view out of the scene's solid pieces and with a clear line of sight to what
// it looks at, its subject (the rig it hangs under), and to the racer it watches (its focus),
// where one is given. A piece coming between them moves the view up the arc over the subject
// (at last looking straight down) or pulls it in along that line; a floor just below it (the
// view down in a chute, between its walls) lifts it over the walls' height. The view glides
// there, quickly in and slowly back out, turns so that the subject stays where it was in the
// picture (shifted towards the focus), and is never drawn from inside a piece. It reads the
// physics world and changes nothing.

#include <cstdint>
#include <optional>

#include "engine/physics/physics_world.h"
#include "platform/math.h"

namespace engine {

struct ClearViewSettings {
  float radius = 0.3f;     // the view's own room: its near plane's corners fit inside
  float hollow = 2.2f;     // a floor this close below the view: it is down in a piece
  float lift = 2.6f;       // and rises to this height over that floor
  float nearest = 1.5f;    // never pulled in closer to its subject than this
  float above = 0.5f;      // lines of sight start this far over the subject (a marble's top)
  float open = 1.0f;       // and leave room for the view from this far from there on
  float inTime = 0.08f;    // seconds: pulling in, or leaving a place with the line blocked
  float outTime = 0.6f;    // seconds: going back out
  int arcSteps = 8;        // places tried on the arc from the camera's height to straight over the subject
  float toFocus = 0.5f;    // the picture centres this share of the way from the subject to the focus
  float focusTime = 0.3f;  // seconds: the glide of that point (a new leader is no jump)
};

struct DrawnView {  // where the picture is drawn from, and turned how
  platform::Vec3 position;
  physics::Quat rotation;
};

class ClearView {
 public:
  explicit ClearView(ClearViewSettings settings = {}) : settings_(settings) {}

  // Where to draw the view from this frame, and turned how, where the camera itself stands at
  // `camera` turned by `rotation` and looks at `subject`, watching `focus` if given, dt seconds
  // after the last frame.
  DrawnView place(platform::Vec3 camera, physics::Quat rotation, platform::Vec3 subject,
                  std::optional<platform::Vec3> focus, float dt, const physics::PhysicsWorld& world,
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
  // The camera's `rotation` turned so that `point`, seen from `at`, shows where `subject` does
  // from `camera`.
  static physics::Quat aim(physics::Quat rotation, platform::Vec3 camera, platform::Vec3 subject, platform::Vec3 at,
                           platform::Vec3 point);

 private:
  platform::Vec3 goal(platform::Vec3 camera, platform::Vec3 subject, const platform::Vec3* focus,
                      const physics::PhysicsWorld& world, const physics::PhysicsWorld::Blocks& blocks) const;
  bool sees(platform::Vec3 at, platform::Vec3 subject, const platform::Vec3* focus, const physics::PhysicsWorld& world,
            const physics::PhysicsWorld::Blocks& blocks) const;

  ClearViewSettings settings_;
  platform::Vec3 offset_{};  // where the view is drawn from, from where the camera stands
  platform::Vec3 lean_{};    // the point the picture keeps in place, from the subject
  bool placed_ = false;
};

}  // namespace engine
