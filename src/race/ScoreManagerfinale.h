#pragma once

// The finish line. The store is the record of the finishing order: every entry re-reads the
// eight slots and takes the lowest free one, so the order carries over entries, scene loads
// and runs until an eraser runs.

#include <array>
#include <cstdint>
#include <string>

#include "displays/places.h"
#include "platform/component.h"
#include "state/keys.h"

namespace marbles {

class ScoreManagerfinale final : public platform::Component {
 public:
  static constexpr std::size_t kSlots = 8;
  static constexpr std::size_t kPodiumPlaces = 4;
  static constexpr std::size_t kScoringPlaces = kPlacePoints.size();

  platform::ObjectRef finish;                         // "check/finish", found at scene start
  platform::ObjectRef finish_start;                   // "check/start", found at scene start
  platform::ObjectRef finish_p;                       // the podium root "poradi", found at scene start
  std::array<std::string, kSlots> x;                  // fields x1..x8: the slots as last read
  std::array<platform::ObjectRef, kPodiumPlaces> x_;  // fields x_1..x_4: place markers
  platform::ComponentRef<poradi> getts;
  platform::ComponentRef<poradi2> getts2;
  platform::ComponentRef<poradi3> getts3;
  platform::ComponentRef<poradi4> getts4;
  std::array<std::int32_t, kScoringPlaces> score{};  // fields score1..score3: totals after the award

  void sceneStart() override;
  void triggerEnter(platform::Object entrant) override;

 private:
  void award(std::size_t place, const std::string& name);
  void refresh(std::size_t place) const;  // 0-based; throws SceneFault when unset
};

// stored + points, held at INT32_MAX instead of overflowing (points only ever grow).
std::int32_t addPoints(std::int32_t stored, std::int32_t points);

}  // namespace marbles
