#pragma once

// The director: an automatic view of a race. It frames the leading group, as many of the first
// racers as fit; it cuts to a close fight for a podium place (two or three racers a small gap
// of progress apart around places 1 to 3) and, for the last metres of a close finish, to a
// camera at the finish line. A shot holds for a while before another takes over, so the view
// never flickers between shots; within a shot the view glides after its racers, from one shot
// to the next it cuts. ClearView keeps the view out of the pieces with a clear line to what it
// looks at. It reads the race and changes nothing of it.

#include <cstddef>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/runtime/clear_view.h"
#include "engine/watch/track_path.h"
#include "platform/math.h"

namespace engine::watch {

// A racer as the director sees it; the director is given them in race order.
struct DirectedRacer {
  platform::Vec3 position;
  float progress = 0;   // along the track
  bool placed = false;  // finished, with a place
  bool gone = false;    // left the race
  bool running() const { return !placed && !gone; }
};

struct DirectorSettings {
  float groupSpread = 16;     // progress behind the leader still of the leading group
  std::size_t groupMost = 8;  // racers framed at most
  float battleGap = 0.6f;     // progress between racers fighting for a place
  float battleOver = 1.5f;    // apart by this, the fight is over
  float battleAfter = 4;      // race seconds before any fight counts: at the start all are close
  int battlePlaces = 3;       // fights for the first places only
  float closeFinish = 2.5f;   // progress between the first two that makes a finish close
  float finishReach = 12;     // the leader this near the line: its last metres
  float runout = 3;           // the line stands this far before the track's end
  float shortestShot = 2.5f;  // seconds a shot holds before another may take over
  float battleFor = 1;        // seconds racers stay close before it counts as a fight
  float longestBattle = 4;    // seconds a fight is shown at most
  float groupBetween = 8;     // seconds of the group after a fight before another fight
  float finishHold = 2;       // seconds the finish is shown after its racers crossed
  float glideTime = 0.5f;     // seconds: how the view follows its racers within a shot
};

enum class Shot { None, Group, Battle, Finish };

class DirectorCamera {
 public:
  explicit DirectorCamera(DirectorSettings settings = {}) : settings_(settings) {}

  void reset();  // a new race: the next shot starts with a cut

  // One frame: the racers in race order, the race's seconds so far, the track, dt seconds after
  // the last frame; the picture's vertical field of view (degrees) and aspect (width / height).
  // Before any racer moves or once the podium is known there is no shot (Shot::None).
  void frame(const std::vector<DirectedRacer>& racers, double raceTime, const TrackPath& path, float dt,
             float fieldOfView, float aspect, const physics::PhysicsWorld& world,
             const physics::PhysicsWorld::Blocks& blocks);

  Shot shot() const { return shot_; }
  int place() const { return place_; }                 // a fight's or a finish's first place, from 1
  int cuts() const { return cuts_; }                   // since the reset
  const physics::Pose& view() const { return view_; }  // looks along its +z
  // The racers the shot frames, by their rank in the race order.
  const std::vector<std::size_t>& framed() const { return framed_; }

 private:
  struct Plan {
    Shot shot = Shot::None;
    int place = 0;
  };
  Plan wanted(const std::vector<DirectedRacer>& racers, double raceTime, float finishAt) const;
  void timeFights(const std::vector<DirectedRacer>& racers, float dt);  // closeFor_
  // The current shot still has its subject (dt: the seconds since the last frame).
  bool holds(const std::vector<DirectedRacer>& racers, float finishAt, float dt);
  void start(Plan p);                                   // a cut to p
  void pick(const std::vector<DirectedRacer>& racers);  // framed_ for the current shot
  void aim(const std::vector<DirectedRacer>& racers, const TrackPath& path, float fieldOfView, float aspect,
           platform::Vec3& eye, platform::Vec3& look) const;
  bool walledIn(platform::Vec3 p, platform::Vec3 look, platform::Vec3 lead, const physics::PhysicsWorld& world,
                const physics::PhysicsWorld::Blocks& blocks) const;
  platform::Vec3 rise(platform::Vec3 eye, platform::Vec3 look, platform::Vec3 lead, const physics::PhysicsWorld& world,
                      const physics::PhysicsWorld::Blocks& blocks) const;

  DirectorSettings settings_;
  Shot shot_ = Shot::None;
  int place_ = 0;
  float age_ = 0;                // seconds of the current shot
  float crossedFor_ = -1;        // seconds since a finish shot's racers crossed; -1: not yet
  bool afterFight_ = false;      // the shot before this one showed a fight
  std::vector<float> closeFor_;  // per place: seconds its racer and the next have been close
  bool cut_ = true;              // the next view starts afresh
  int cuts_ = 0;
  std::vector<std::size_t> framed_;
  platform::Vec3 eye_{}, look_{};
  ClearView clear_;
  physics::Pose view_;
};

}  // namespace engine::watch
