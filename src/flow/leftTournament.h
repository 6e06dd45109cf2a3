#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace marbles {

// The resume prompt, on its panel object: freezes game time at scene start while a tournament
// is pending on a saved track, unless transfer_data suppresses it.
class leftTournament : public platform::Component {
 public:
  std::int32_t t_ = 0;
  std::string sceneNamestring;  // "track" as read at scene start

  void sceneStart() override;
  void left();  // time scale 1, "t_" := 0
  // time scale 1, "t_" := 1, takes back what the saved track's race gave, and loads that track
  // if it is one other than "Track1"
  void conti();
};

}  // namespace marbles
