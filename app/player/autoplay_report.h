#pragma once

// What a headless autoplay run prints: the seed, each race's finishing order with the points it
// gave, everybody's running points and the random prop its track showed, and the standings
// board as its displays show it.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/runtime/runtime.h"

namespace player {

class AutoplayReport {
 public:
  explicit AutoplayReport(std::ostream& out) : out_(out) {}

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
  std::array<std::int32_t, 16> points(engine::Runtime& rt) const;

  std::ostream& out_;
  std::string scene_;
  bool isTrack_ = false;
  bool hasBoard_ = false;
  bool frozenNoted_ = false;
  std::array<std::int32_t, 16> pointsBefore_{};
  std::array<Place, 5> board_{};
  std::int32_t prop_ = 0;  // the number of the prop the track shows; 0: none
  bool finished_ = false;
  int races_ = 0;
};

}  // namespace player
