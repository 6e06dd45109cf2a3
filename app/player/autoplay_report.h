#pragma once

// What a headless autoplay run prints: the seed, each race's finishing order with the points it
// gave, everybody's running points, the pick made for the player and what it scored, the random
// prop its track showed, and the standings board as its displays show it.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/watch/race_watch.h"

namespace marbles {
class random;
}

namespace player {

class AutoplayReport {
 public:
  // watch: the run's race watch, for the picks; null prints none.
  AutoplayReport(std::ostream& out, const engine::watch::RaceWatch* watch) : out_(out), watch_(watch) {}

  // Call after the first scene has started and after every frame. Between frames it notices a
  // scene that ended and prints what it showed.
  void observe(engine::Runtime& rt);
  // True once the standings scene has ended (its board was printed).
  bool finished() const { return finished_; }
  int races() const { return races_; }

 private:
  struct Place {
    std::string code;  // the flag shown; empty when none
    std::string label;
  };
  void sceneStarted(engine::Runtime& rt);
  void sceneEnded(engine::Runtime& rt);
  void snapshotBoard(engine::Runtime& rt);
  void snapshotProp(engine::Runtime& rt);
  void snapshotPick();
  std::string pickLine() const;
  std::array<std::int32_t, 16> points(engine::Runtime& rt) const;

  std::ostream& out_;
  const engine::watch::RaceWatch* watch_;
  engine::watch::PickOutcome pick_;
  int pickRank_ = 0;  // the pick's place in the race order as last seen
  std::string scene_;
  bool isTrack_ = false;
  bool hasBoard_ = false;
  bool frozenNoted_ = false;
  std::array<std::int32_t, 16> pointsBefore_{};
  std::array<Place, 5> board_{};
  std::int32_t prop_ = 0;  // the number of the prop the track shows; 0: none
  // Where prop_ is read from, found once a scene: a component lives as long as its object.
  platform::Object props_;
  const marbles::random* propSource_ = nullptr;
  bool finished_ = false;
  int races_ = 0;
};

}  // namespace player
