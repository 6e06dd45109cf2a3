#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/save_store.h"

namespace marbles {

// Pins a standings marker's depth (world z) to its racer's points every frame.
class nacist_body : public platform::Component {
 public:
  std::string a;          // scene-set racer code
  std::int32_t body = 0;  // the points read this frame

  void frame() override;

  // Depth of a points value; none outside 0..30, where the marker is left alone.
  static std::optional<float> depthOf(std::int32_t points);

 private:
  // The last read: while the store has changed nothing and a and body are as it left them, a
  // read would give body again.
  platform::StoreMark read_;
  std::string readCode_;
  std::int32_t readBody_ = 0;
};

}  // namespace marbles
