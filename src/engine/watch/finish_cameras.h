#pragma once

// Where a race's finish is seen from: the replay's camera, standing beside the finish line and
// turning after the racers, and the photo finish's, in the plane of the line and above the
// track's walls, looking across at the first two. Each is the first of a few places from which
// the pieces drawn opaque leave the view clear.

#include <span>

#include "engine/physics/physics_world.h"
#include "engine/runtime/draw_list.h"
#include "platform/math.h"

namespace engine::watch {

struct FinishLine {
  platform::Vec3 at;      // on the line, where the winner crossed it
  platform::Vec3 along;   // level and of unit length: the way the racers run there
  platform::Vec3 across;  // level and of unit length: to the right of along
};

// The line at `at` for racers running along `direction` (need not be level or of unit length;
// one with no level part counts as +z).
FinishLine finishLine(platform::Vec3 at, platform::Vec3 direction);

// A camera object's rotation that looks along `forward` (+y up); forward need not be unit.
physics::Quat lookAlong(platform::Vec3 forward);

// What hides what: the world's pieces that `blocks` accepts.
struct Sight {
  const physics::PhysicsWorld& world;
  physics::PhysicsWorld::Blocks blocks;
};

inline constexpr float kReplayFieldOfView = 45;  // degrees, vertical
inline constexpr float kPhotoFieldOfView = 24;

// Where the replay's camera stands: beside the line, a little before it (clear of what stands at
// the line), above the walls, at the place of a few that sees the most of `seen` (where the
// racers it follows were), the lowest of those that see as much.
platform::Vec3 replayStand(const FinishLine& line, std::span<const platform::Vec3> seen, const Sight& sight);
// The replay's camera at `stand` looking at `subject`.
CameraView replayCamera(platform::Vec3 stand, platform::Vec3 subject);
// The photo of the first two racers at `first` and `second`: from the side, in the plane of
// the line, as low as it sees both.
CameraView photoCamera(const FinishLine& line, platform::Vec3 first, platform::Vec3 second, const Sight& sight);

}  // namespace engine::watch
