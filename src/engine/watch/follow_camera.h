#pragma once

// Follow a racer: the leader camera's rig glides after the racer the player chose, with the
// scene's own follower's glide (its smoothing function, its smoothing time, its velocity),
// while the follower's per-frame step is switched off; handing back switches it on again with
// the velocity the glide has reached, so the camera turns back to the leader without a jolt.
// The follower is found by its registered class; nothing of it is changed but its switch and
// its velocity.

#include <functional>
#include <string>

#include "engine/runtime/runtime.h"
#include "platform/math.h"

namespace engine::watch {

struct Glide {
  platform::Vec3 position;
  platform::Vec3 velocity;
};
// One step of the follower's glide from current towards goal over dt seconds.
using GlideStep = std::function<Glide(platform::Vec3 current, platform::Vec3 goal, platform::Vec3 velocity,
                                      float smoothTime, float dt)>;

struct FollowOptions {
  std::string followerClass;  // the class of the component that moves the leader camera
  GlideStep glide;            // its step; none: following is off
};

class FollowCamera {
 public:
  FollowCamera(Runtime& runtime, FollowOptions options) : runtime_(runtime), options_(std::move(options)) {}

  bool available() const;  // the scene has the follower, and a glide is given
  // Follows racer from the next frame on; false when it cannot (no follower, no racer).
  bool follow(platform::Object racer);
  void leader();  // back to the scene's follower
  bool following() const { return following_; }
  platform::Object target() const { return target_; }

  void frame();        // at the frame's end: the glide, while following
  void sceneLoaded();  // a new scene: nothing followed

 private:
  platform::Component* follower() const;
  void* field(platform::Component& c, const char* name, platform::FieldKind kind) const;

  Runtime& runtime_;
  FollowOptions options_;
  bool following_ = false;
  platform::Object target_;
  platform::Object rig_;
  platform::Vec3 velocity_;
};

}  // namespace engine::watch
