#pragma once

// The GL state of a pass as one record, applied in one call. The applier sets what differs
// from the record it applied last; other passes change state behind it, so each pass starts
// with forget().

#include <array>
#include <optional>

#include "engine/render/shaders.h"

namespace engine::render {

struct Pipeline {
  const Program* program = nullptr;
  bool blend = false;     // over what is drawn, by alpha
  bool depthTest = true;  // nearer or at the same depth passes
  bool depthWrite = true;
  bool cull = false;             // back faces: clockwise, the world's view being left-handed
  bool depthOffset = false;      // pushed back, against a shadow map's acne
  std::array<int, 4> scissor{};  // x, y, width, height; none when width is 0
  bool operator==(const Pipeline&) const = default;
};

class PipelineApplier {
 public:
  void apply(const Pipeline& p);
  void forget() { last_.reset(); }

 private:
  std::optional<Pipeline> last_;
};

}  // namespace engine::render
