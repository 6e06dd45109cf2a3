#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.h"

namespace marbles {

// Pins a standings marker's depth (world z) to its racer's points every frame.
class nacist_body : public platform::Component {
 public:
  std::string a;          // scene-set racer code
  std::int32_t body = 0;  // the points read this frame

  void frame() override;

  // Depth of a points value; none outside 0..30, where the marker is left alone.
  static std::optional<float> depthOf(std::int32_t points);
};

}  // namespace marbles
