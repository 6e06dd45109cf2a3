#include "engine/render/passes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;
enum Unit { kPaletteUnit = 0, kImageUnit = 1, kShadowUnit = 2, kNoiseUnit = 3 };
constexpr GLuint kFrameBinding = 0;  // the surface programs' uniform block

// A tiling value noise for the grain: a hash per lattice point of a 16 x 16 grid, smoothly
// interpolated over 64 x 64 texels, mipmapped so it fades to its mean far away.
GLuint makeNoise() {
  constexpr int kSize = 64, kCells = 16, kStep = kSize / kCells;
  auto lattice = [](int i, int j) {
    std::uint32_t h = std::uint32_t(i % kCells) * 374761393u + std::uint32_t(j % kCells) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffu) / 255.0f;
  };
  std::vector<unsigned char> texels(std::size_t(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int i = x / kStep, j = y / kStep;
      float u = float(x % kStep) / kStep, v = float(y % kStep) / kStep;
      u = u * u * (3 - 2 * u);
      v = v * v * (3 - 2 * v);
      const float top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * u;
      const float bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * u;
      texels[std::size_t(y) * kSize + std::size_t(x)] = static_cast<unsigned char>(255.0f * (top + (bottom - top) * v));
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  mipmapRepeating();
  return t;
}

// Points the bound mesh VAO's instance attributes at this batch's run of the buffer (ES 3.0
// has no base instance).
void pointInstances(GLuint buffer, std::uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint k = 0; k < kInstanceAttributes; ++k) {
    const GLuint at = kFirstInstanceAttribute + k;
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Instance)),
                          reinterpret_cast<void*>(std::size_t(first) * sizeof(Instance) + k * 4 * sizeof(float)));
    glVertexAttribDivisor(at, 1);
  }
}

void drawTriangles(const Batch& b, GLuint buffer, FrameStats& stats) {
  glBindVertexArray(b.mesh->vao);
  pointInstances(buffer, b.first);
  glDrawElementsInstanced(GL_TRIANGLES, b.mesh->triangleIndices, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
  ++stats.drawCalls;
  stats.triangles += std::uint64_t(b.mesh->triangleIndices / 3) * b.count;
}

// The sun's clip space (orthographic: w is 1) to the map's texture coordinates and its depth,
// less a small bias against acne.
glm::mat4 sunLookup(const glm::mat4& sunProjection) {
  constexpr float kDepthBias = 0.001f;
  glm::mat4 toTexture(0.5f);
  toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f - kDepthBias, 1);
  return toTexture * sunProjection;
}

glm::vec3 lit(const platform::Colour& c, float intensity) {
  return glm::vec3(linearFromSrgb(c.r), linearFromSrgb(c.g), linearFromSrgb(c.b)) * intensity;
}

}  // namespace

Passes::Passes(int shadowMapSize)
    : flat_("flat", kFlatVertex, kFlatFragment),
      flatViewProjection_(flat_.uniform("u_viewProjection")),
      shadowMap_(shadowMapSize),
      noise_(makeNoise()) {
  glGenBuffers(1, &frameBlock_);
  surfaceProgram(0);  // the common one, so that a driver that cannot build it fails here
}

Passes::~Passes() {
  glDeleteBuffers(1, &frameBlock_);
  glDeleteTextures(1, &noise_);
}

const Program& Passes::surfaceProgram(unsigned features) {
  std::unique_ptr<Program>& p = surface_[features % kSurfaceVariants];
  if (!p) {
    const std::string fragment = surfaceFragment(features);
    p = std::make_unique<Program>("surface", kSurfaceVertex, fragment.c_str());
    p->bindBlock("Frame", kFrameBinding);
    p->use();
    constexpr std::pair<const char*, Unit> kSamplers[] = {
        {"u_palette", kPaletteUnit}, {"u_image", kImageUnit}, {"u_shadow", kShadowUnit}, {"u_noise", kNoiseUnit}};
    for (const auto& [name, unit] : kSamplers) glUniform1i(p->uniform(name), unit);
  }
  return *p;
}

void Passes::shadow(const FramePlan& plan, const glm::mat4& sunProjection, GLuint buffer, FrameStats& stats) {
  shadowMap_.bindForDrawing();
  applier_.forget();
  applier_.apply({.program = &flat_});  // the whole map cleared, its border too
  glClear(GL_DEPTH_BUFFER_BIT);
  glUniformMatrix4fv(flatViewProjection_, 1, GL_FALSE, glm::value_ptr(sunProjection));
  // A border of one texel keeps the far depth, so lookups beyond the map find it lit. Closed
  // shapes cast from their sides that face the sun only, half the work; open pieces from both
  // sides. Not from their far sides: a marble's far side lies so near the ground it rests on
  // that its shadow broke up into scraps.
  const int size = shadowMap_.size();
  Pipeline pass{.program = &flat_, .depthOffset = true, .scissor = {1, 1, size - 2, size - 2}};
  for (const Batch& b : plan.opaque) {
    if (!b.castsShadow) continue;
    pass.cull = b.mesh->closed;
    applier_.apply(pass);
    drawTriangles(b, buffer, stats);
  }
  applier_.apply({.program = &flat_});  // no scissor, no offset for what comes next
}

void Passes::surfaces(const FramePlan& plan, const View& view, const glm::mat4& sunProjection, const Lighting& light,
                      StripePalette& palette, GLuint buffer, FrameStats& stats,
                      const std::function<void()>& overOpaque) {
  const platform::Colour& bg = view.background;
  FrameBlock frame;
  frame.viewProjection = view.viewProjection;
  frame.sunLookup = sunLookup(sunProjection);
  frame.toSun = glm::normalize(toGlm(light.toSun));
  frame.fogDensity = light.fogDensity;
  frame.sunColour = lit(light.sun, light.sunIntensity);
  frame.exposure = light.exposure;
  frame.skyColour = lit(light.sky, light.ambientIntensity);
  frame.normalOffset = 0.02f;
  frame.groundColour = lit(light.ground, light.ambientIntensity);
  frame.eye = view.eye;
  frame.fogColour = lit(bg, 1);
  glBindBuffer(GL_UNIFORM_BUFFER, frameBlock_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof frame, &frame, GL_STREAM_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameBlock_);

  auto bindTextures = [&] {
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    palette.bind();
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glActiveTexture(GL_TEXTURE0 + kImageUnit);
  };
  bindTextures();
  applier_.forget();
  Pipeline pass{.program = &surfaceProgram(0)};
  applier_.apply(pass);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto draw = [&](const Batch& b) {
    pass.program = &surfaceProgram(b.features);
    pass.cull = b.mesh->closed;
    applier_.apply(pass);
    if (b.image) glBindTexture(GL_TEXTURE_2D, b.image);
    drawTriangles(b, buffer, stats);
  };
  for (const Batch& b : plan.opaque) draw(b);
  if (overOpaque) {
    overOpaque();
    applier_.forget();
    bindTextures();
  }
  // Translucent surfaces test depth against the opaque ones but do not hide each other.
  pass.blend = true;
  pass.depthWrite = false;
  for (const Batch& b : plan.translucent) draw(b);
  applier_.apply({.program = pass.program});  // no blending, depth written, for what comes next
  glActiveTexture(GL_TEXTURE0);
}

void Passes::wires(const FramePlan& plan, const View& view, GLuint buffer, FrameStats& stats) {
  if (plan.wires.empty()) return;
  applier_.forget();
  applier_.apply({.program = &flat_});
  glUniformMatrix4fv(flatViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  for (const Batch& b : plan.wires) {
    glBindVertexArray(b.mesh->lineVao);
    pointInstances(buffer, b.first);
    glDrawElementsInstanced(GL_LINES, b.mesh->lineIndices, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

}  // namespace engine::render
