#pragma once

// The fixed order of a frame: the sun's shadow map, then the lit surfaces (opaque, then
// translucent blended back to front), then wireframes when asked for.

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/batches.h"
#include "engine/render/pipeline.h"
#include "engine/render/shaders.h"
#include "engine/render/target.h"

namespace engine::render {

// The light of every scene: a sun, and an ambient sky that is brighter above than below.
struct Lighting {
  platform::Vec3 toSun{-0.42f, 0.84f, -0.34f};  // towards the sun; need not be unit length
  platform::Colour sun{1.0f, 0.95f, 0.86f, 1};  // as displayed, times intensity
  float sunIntensity = 2.2f;
  platform::Colour sky{0.62f, 0.78f, 1.0f, 1};
  platform::Colour ground{0.55f, 0.48f, 0.40f, 1};
  float ambientIntensity = 0.75f;
  float fogDensity = 0.0015f;  // per unit, towards the background colour
  float exposure = 1.3f;
};

struct FrameStats {
  int drawCalls = 0;
  std::uint64_t triangles = 0;
};

class Passes {
 public:
  explicit Passes(int shadowMapSize);
  ~Passes();
  Passes(const Passes&) = delete;
  Passes& operator=(const Passes&) = delete;

  void shadow(const FramePlan& plan, const glm::mat4& sunProjection, GLuint instanceBuffer, FrameStats& stats);
  // overOpaque draws between the opaque and the translucent surfaces (text on signs, which
  // glass in front must still veil); it may change any GL state but the target.
  void surfaces(const FramePlan& plan, const View& view, const glm::mat4& sunProjection, const Lighting& light,
                StripePalette& palette, GLuint instanceBuffer, FrameStats& stats,
                const std::function<void()>& overOpaque = {});
  void wires(const FramePlan& plan, const View& view, GLuint instanceBuffer, FrameStats& stats);

  int shadowMapSize() const { return shadowMap_.size(); }

 private:
  // Made when a draw first needs it.
  const Program& surfaceProgram(unsigned features);

  std::array<std::unique_ptr<Program>, kSurfaceVariants> surface_;
  Program flat_;
  GLint flatViewProjection_;
  ShadowMap shadowMap_;
  GLuint noise_ = 0;       // the grain's
  GLuint frameBlock_ = 0;  // the buffer of the surface programs' uniform block
  PipelineApplier applier_;
};

}  // namespace engine::render
