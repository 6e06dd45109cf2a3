#include "engine/watch/director_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/pose_math.h"

namespace engine::watch {

namespace {

using platform::Vec3;

constexpr float kDegree = 3.14159265f / 180;
constexpr float kMarble = 0.5f;     // room around a framed racer's centre
constexpr float kHeadingRun = 4;    // the track's heading over this much either side of a racer
constexpr float kFitMargin = 0.8f;  // of the field of view the framed racers may fill

struct Framing {
  float nearest, farthest;  // distance from what it frames
  float elevation;          // degrees above the horizontal
  float aside;              // degrees round from straight behind
};
constexpr Framing kGroup{7, 40, 45, 0};
constexpr Framing kBattle{4, 9, 22, 40};
// The camera at the line stands past it, low and nearly head-on, looking back up the track
// over the last metres: from beside the track its walls would hide a racer that hugs them.
constexpr float kFinishSide = 1.5f, kFinishHeight = 1.8f, kFinishPast = 6, kFinishBack = 3;
// Where the framing's place is in a piece or cannot see what it frames, the view rises.
constexpr float kRises[] = {0, 4, 8, 12, 16};

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

Vec3 level(Vec3 v) {  // horizontal and of unit length; along +z when it has no horizontal part
  v.y = 0;
  const float l = length(v);
  return l > 1e-4f ? v * (1 / l) : Vec3{0, 0, 1};
}

Vec3 rightOf(Vec3 heading) { return {heading.z, 0, -heading.x}; }

Vec3 heading(const TrackPath& path, float along) {
  return level(path.at(along + kHeadingRun) - path.at(along - kHeadingRun));
}

// The rotation that turns +z to `forward` with +y kept up.
physics::Quat lookAlong(Vec3 forward) {
  const float yaw = std::atan2(forward.x, forward.z);
  const float pitch = std::atan2(-forward.y, std::sqrt(forward.x * forward.x + forward.z * forward.z));
  const physics::Quat turn{0, std::sin(yaw / 2), 0, std::cos(yaw / 2)};
  const physics::Quat tilt{std::sin(pitch / 2), 0, 0, std::cos(pitch / 2)};
  return posemath::mul(turn, tilt);
}

bool apart(const std::vector<DirectedRacer>& racers, std::size_t k, float gap) {
  return k + 1 >= racers.size() || !racers[k].running() || !racers[k + 1].running() ||
         racers[k].progress - racers[k + 1].progress >= gap;
}

}  // namespace

void DirectorCamera::reset() {
  shot_ = Shot::None;
  place_ = 0;
  age_ = 0;
  crossedFor_ = -1;
  afterFight_ = false;
  closeFor_.clear();
  cut_ = true;
  cuts_ = 0;
  framed_.clear();
  clear_.reset();
}

DirectorCamera::Plan DirectorCamera::wanted(const std::vector<DirectedRacer>& racers, double raceTime,
                                            float finishAt) const {
  std::size_t undecided = 0;  // the first place nobody has taken
  while (undecided < racers.size() && racers[undecided].placed) ++undecided;
  const std::size_t podium = std::min<std::size_t>(std::size_t(settings_.battlePlaces), racers.size());
  if (undecided >= podium || !racers[undecided].running()) return {};
  const DirectedRacer& first = racers[undecided];
  if (finishAt - first.progress < settings_.finishReach && !apart(racers, undecided, settings_.closeFinish))
    return {Shot::Finish, int(undecided + 1)};
  if (raceTime >= settings_.battleAfter)
    for (std::size_t k = undecided; k < podium && k < closeFor_.size(); ++k)
      if (closeFor_[k] >= settings_.battleFor) return {Shot::Battle, int(k + 1)};
  return {Shot::Group, 0};
}

bool DirectorCamera::holds(const std::vector<DirectedRacer>& racers, float finishAt, float dt) {
  const std::size_t k = std::size_t(std::max(place_ - 1, 0));
  switch (shot_) {
    case Shot::Group: return true;
    case Shot::Battle: return age_ < settings_.longestBattle && !apart(racers, k, settings_.battleOver);
    case Shot::Finish: {
      const bool crossed = k >= racers.size() ||
                           (racers[k].placed && (k + 1 >= racers.size() || !racers[k + 1].running() ||
                                                 finishAt - racers[k + 1].progress > settings_.finishReach));
      if (crossed) crossedFor_ = crossedFor_ < 0 ? 0 : crossedFor_ + dt;
      return crossedFor_ < settings_.finishHold;
    }
    case Shot::None: break;
  }
  return false;
}

void DirectorCamera::timeFights(const std::vector<DirectedRacer>& racers, float dt) {
  closeFor_.resize(std::min<std::size_t>(std::size_t(settings_.battlePlaces), racers.size()), 0);
  for (std::size_t k = 0; k < closeFor_.size(); ++k)
    closeFor_[k] = apart(racers, k, settings_.battleGap) ? 0 : closeFor_[k] + dt;
}

void DirectorCamera::start(Plan p) {
  afterFight_ = shot_ == Shot::Battle;
  shot_ = p.shot;
  place_ = p.place;
  age_ = 0;
  crossedFor_ = -1;
  cut_ = true;
  if (p.shot != Shot::None) ++cuts_;
}

void DirectorCamera::pick(const std::vector<DirectedRacer>& racers) {
  framed_.clear();
  if (shot_ == Shot::Group) {
    std::size_t lead = 0;
    while (lead < racers.size() && !racers[lead].running()) ++lead;
    for (std::size_t k = lead; k < racers.size() && framed_.size() < settings_.groupMost; ++k)
      if (racers[k].running() && racers[k].progress >= racers[lead].progress - settings_.groupSpread)
        framed_.push_back(k);
    return;
  }
  const std::size_t k = std::size_t(place_ - 1);
  for (std::size_t r = k; r < std::min(k + 2, racers.size()); ++r) framed_.push_back(r);
  if (shot_ == Shot::Battle && k + 2 < racers.size() && !apart(racers, k + 1, settings_.battleGap))
    framed_.push_back(k + 2);  // a third close behind joins the fight
}

// From behind the framed racers along the track (or round to one side of them), as far as
// fits them in the picture; the finish from a camera past the line, looking back up the track.
void DirectorCamera::aim(const std::vector<DirectedRacer>& racers, const TrackPath& path, float fieldOfView,
                         float aspect, Vec3& eye, Vec3& look) const {
  if (shot_ == Shot::Finish) {
    const float at = path.length() - settings_.runout;
    const Vec3 line = path.at(at), h = heading(path, at);
    eye = line + h * kFinishPast + rightOf(h) * kFinishSide + Vec3{0, kFinishHeight, 0};
    look = line - h * kFinishBack;
    return;
  }
  Vec3 low = racers[framed_.front()].position, high = low;
  for (std::size_t k : framed_) {
    const Vec3 p = racers[k].position;
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  look = (low + high) * 0.5f;
  const float radius = length(high - low) * 0.5f + kMarble;
  const float tanY = std::tan(fieldOfView * 0.5f * kDegree);
  const float half = std::atan(std::min(tanY, tanY * std::max(aspect, 0.1f))) * kFitMargin;
  const Framing f = shot_ == Shot::Group ? kGroup : kBattle;
  const float distance = std::clamp(radius / std::sin(half), f.nearest, f.farthest);
  const Vec3 h = heading(path, racers[framed_.front()].progress);
  const Vec3 from = h * std::cos(f.aside * kDegree) + rightOf(h) * std::sin(f.aside * kDegree);
  eye = look - from * (distance * std::cos(f.elevation * kDegree)) +
        Vec3{0, distance * std::sin(f.elevation * kDegree), 0};
}

// A view at p would be in a piece or down in its hollow, whichever way out is tried: towards
// what it looks at or towards the leader.
bool DirectorCamera::walledIn(Vec3 p, Vec3 look, Vec3 lead, const physics::PhysicsWorld& world,
                              const physics::PhysicsWorld::Blocks& blocks) const {
  return clear_.inHollow(p, world, blocks) || clear_.inside(p, look, world, blocks) ||
         clear_.inside(p, lead, world, blocks);
}

// The lowest of a few places over eye that sees look clearly; else the lowest outside every
// piece; else eye (ClearView still keeps the view out).
Vec3 DirectorCamera::rise(Vec3 eye, Vec3 look, Vec3 lead, const physics::PhysicsWorld& world,
                          const physics::PhysicsWorld::Blocks& blocks) const {
  for (float r : kRises)
    if (const Vec3 p = eye + Vec3{0, r, 0};
        clear_.clear(p, look, world, blocks) && !walledIn(p, look, lead, world, blocks))
      return p;
  for (float r : kRises)
    if (const Vec3 p = eye + Vec3{0, r, 0}; !walledIn(p, look, lead, world, blocks)) return p;
  return eye;
}

void DirectorCamera::frame(const std::vector<DirectedRacer>& racers, double raceTime, const TrackPath& path, float dt,
                           float fieldOfView, float aspect, const physics::PhysicsWorld& world,
                           const physics::PhysicsWorld::Blocks& blocks) {
  const float finishAt = path.length() - settings_.runout;
  age_ += dt;
  timeFights(racers, dt);
  const Plan want = wanted(racers, raceTime, finishAt);
  const bool kept = holds(racers, finishAt, dt);
  const auto rank = [](Shot s) { return int(s); };
  if (shot_ == Shot::Finish && (kept || want.shot == Shot::Finish)) {
    if (want.shot == Shot::Finish && want.place != place_) {  // the next close finish, from the same camera
      place_ = want.place;
      crossedFor_ = -1;
    }
  } else if (want.shot == Shot::None || want.shot == Shot::Finish) {
    if (want.shot != shot_) start(want);  // the last metres wait for no shot
  } else if (!kept && (age_ >= settings_.shortestShot || shot_ == Shot::None || shot_ == Shot::Finish)) {
    start(shot_ == Shot::Battle ? Plan{Shot::Group, 0} : want);  // after a fight, the group
  } else if (kept && rank(want.shot) > rank(shot_) &&
             age_ >= (afterFight_ ? settings_.groupBetween : settings_.shortestShot)) {
    start(want);
  }
  if (shot_ == Shot::None) {
    framed_.clear();
    return;
  }
  pick(racers);
  if (framed_.empty()) {  // nobody left to frame
    start({});
    return;
  }
  Vec3 eye, look;
  aim(racers, path, fieldOfView, aspect, eye, look);
  const Vec3 lead = racers.front().position;
  eye = rise(eye, look, lead, world, blocks);
  if (cut_) {
    eye_ = eye;
    look_ = look;
    clear_.reset();
    cut_ = false;
  } else if (dt > 0) {
    const float a = 1 - std::exp(-dt / settings_.glideTime);
    eye_ = eye_ + (eye - eye_) * a;
    look_ = look_ + (look - look_) * a;
  }
  Vec3 at = clear_.place(eye_, lookAlong(look_ - eye_), look_, std::nullopt, dt, world, blocks).position;
  // Where even that is in a piece (between the turns of a spiral, say), the framing's own
  // place, which rose clear of them, is taken at once.
  if (walledIn(at, look_, lead, world, blocks)) {
    at = eye_ = eye;
    clear_.reset();
  }
  view_ = {at, lookAlong(look_ - at)};
}

}  // namespace engine::watch
