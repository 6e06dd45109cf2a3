#include "engine/watch/finish_cameras.h"

#include <cmath>

namespace engine::watch {

namespace {

using platform::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kUp{0, 1, 0};

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

Vec3 unit(Vec3 v, Vec3 otherwise) {
  const float n = length(v);
  return n > 1e-6f ? v * (1 / n) : otherwise;
}

// From a to b, nothing opaque in the way, either way (a ray leaves a piece it starts in unseen).
bool clearBetween(Vec3 a, Vec3 b, const Sight& s) {
  return s.world.castRay(a, b, s.blocks) >= 1 && s.world.castRay(b, a, s.blocks) >= 1;
}

CameraView looking(Vec3 from, Vec3 to, float fieldOfView) {
  CameraView v;
  v.given = true;
  v.pose.position = from;
  v.pose.rotation = lookAlong(to - from);
  v.fieldOfView = fieldOfView;
  return v;
}

}  // namespace

FinishLine finishLine(Vec3 at, Vec3 direction) {
  const Vec3 along = unit({direction.x, 0, direction.z}, {0, 0, 1});
  return {at, along, {along.z, 0, -along.x}};
}

// Turned about x (down) and then about y, as a scene's rotation [pitch, yaw, 0] is.
physics::Quat lookAlong(Vec3 forward) {
  const Vec3 f = unit(forward, {0, 0, 1});
  const float yaw = std::atan2(f.x, f.z), pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, -f.y)));
  const float cy = std::cos(yaw / 2), sy = std::sin(yaw / 2), cp = std::cos(pitch / 2), sp = std::sin(pitch / 2);
  return {cy * sp, sy * cp, -sy * sp, cy * cp};
}

Vec3 replayStand(const FinishLine& line, std::span<const Vec3> seen, const Sight& sight) {
  const Vec3 lift{0, 0.1f, 0};
  Vec3 best = line.at + kUp * 8;
  int most = -1;
  for (const float side : {1.0f, -1.0f})
    for (const float up : {2.5f, 4.0f, 6.0f, 8.0f}) {
      const Vec3 at = line.at + line.across * (6.5f * side) + kUp * up - line.along * 2.0f;
      if (!clearBetween(at, line.at + lift, sight)) continue;
      int n = 0;
      for (const Vec3& p : seen) n += clearBetween(at, p + lift, sight) ? 1 : 0;
      if (n > most) {
        most = n;
        best = at;
      }
    }
  return best;
}

CameraView replayCamera(Vec3 stand, Vec3 subject) { return looking(stand, subject, kReplayFieldOfView); }

CameraView photoCamera(const FinishLine& line, Vec3 first, Vec3 second, const Sight& sight) {
  // Aimed at the two where they stand across the track, moved along it onto the line.
  const Vec3 middle = (first + second) * 0.5f;
  const Vec3 aim = middle + line.along * dot(line.at - middle, line.along);
  // Seen over the wall further from them first: the nearer one would hide them.
  const float away = dot(middle - line.at, line.across) > 0 ? -1.0f : 1.0f;
  constexpr float kDistance = 4.5f;
  const Vec3 lift{0, 0.1f, 0};
  Vec3 from = aim + kUp * kDistance;
  for (const float side : {away, -away})
    for (const float degrees : {30.0f, 45.0f, 60.0f, 75.0f}) {
      const float e = degrees * kPi / 180;
      const Vec3 at = aim + line.across * (side * kDistance * std::cos(e)) + kUp * (kDistance * std::sin(e));
      if (clearBetween(at, first + lift, sight) && clearBetween(at, second + lift, sight))
        return looking(at, aim, kPhotoFieldOfView);
    }
  return looking(from, aim, kPhotoFieldOfView);
}

}  // namespace engine::watch
