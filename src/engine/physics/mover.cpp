#include "engine/physics/mover.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/host.h"

namespace engine {

namespace {

float length(platform::Vec3 v) { return std::sqrt(platform::dot(v, v)); }

bool parsePoint(const std::string& text, platform::Vec3& out) {
  std::string spaced = text;
  for (char& ch : spaced)
    if (ch == ',') ch = ' ';
  std::istringstream in(spaced);
  platform::Vec3 p;
  if (!(in >> p.x >> p.y >> p.z)) return false;
  std::string rest;
  // Anything after the third number refuses the text, so "1 2 3 4" is no point.
  if (in >> rest) return false;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  out = p;
  return true;
}

}  // namespace

bool Mover::readWaypoints() {
  points_.clear();
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    platform::Vec3 p;
    if (!parsePoint(waypoints[i], p)) {
      platform::logError("Mover on " + self().path() + ": waypoints[" + std::to_string(i) + "]: \"" + waypoints[i] +
                         "\" is not a point \"x y z\"; the mover stays still");
      // Points read before the bad one stay in points_; broken_ keeps frame from following them.
      return false;
    }
    points_.push_back(p);
  }
  cycleLength_ = 0;
  // The modulo adds the way from the last point back to the first, so this is the length of a
  // closed lap.
  for (std::size_t i = 0; i < points_.size(); ++i)
    cycleLength_ += length(points_[(i + 1) % points_.size()] - points_[i]);
  return true;
}

void Mover::sceneStart() {
  broken_ = !readWaypoints();
  ready_ = true;
  steppedAt_ = platform::host().stepClock();  // it moves with every step from here on
}

platform::Vec3 Mover::alongWaypoints(platform::Vec3 from, float distance) {
  platform::Vec3 pos = from;
  // One long frame can pass several waypoints: the distance left over after each is spent towards
  // the next.
  while (distance > 0 && next_ < points_.size()) {
    const platform::Vec3 d = points_[next_] - pos;
    const float dist = length(d);
    // Here dist is more than a positive distance, so the division never meets zero.
    if (dist > distance) return pos + d * (distance / dist);
    pos = points_[next_];
    distance -= dist;
    if (++next_ == points_.size() && loop) {
      next_ = 0;
      if (cycleLength_ <= 0) break;
      // On a lap of 10 units, 23 left over becomes 3.
      distance = std::fmod(distance, cycleLength_);  // whole laps change nothing
    }
  }
  return pos;
}

void Mover::frame() {
  if (!ready_) sceneStart();
  // Stopped at its last waypoint (a loop never is), or with none it could read: it never moves
  // again, whatever its fields say.
  if (broken_ || (!points_.empty() && next_ == points_.size())) {
    endFrameSteps();
    return;
  }
  // A step at a time: the body is driven the same way over each physics step, however many a
  // frame takes, and no frame takes more than one while it moves.
  platform::Host& h = platform::host();
  const std::uint64_t clock = h.stepClock();
  const std::uint64_t steps = clock - std::min(clock, steppedAt_);
  steppedAt_ = clock;
  h.holdStepsAt(clock + 1);
  constexpr float dt = 1.0f / 60;
  const platform::Vec3 from = self().position();
  platform::Vec3 to = from;
  for (std::uint64_t k = 0; k < steps; ++k) to = points_.empty() ? to + velocity * dt : alongWaypoints(to, speed * dt);
  if (!(to == from)) self().setPosition(to);
}

}  // namespace engine
