#include "engine/render/passes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;
enum Unit { kPaletteUnit = 0, kImageUnit = 1, kShadowUnit = 2, kNoiseUnit = 3 };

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
    : flat_("flat", kFlatVertex, kFlatFragment), shadowMap_(shadowMapSize), noise_(makeNoise()) {
  surfaceProgram(0);  // the common one, so that a driver that cannot build it fails here
}

Passes::~Passes() { glDeleteTextures(1, &noise_); }

const Program& Passes::surfaceProgram(unsigned features) {
  std::unique_ptr<Program>& p = surface_[features % kSurfaceVariants];
  if (!p) {
    const std::string fragment = surfaceFragment(features);
    p = std::make_unique<Program>("surface", kSurfaceVertex, fragment.c_str());
  }
  return *p;
}

void Passes::shadow(const FramePlan& plan, const glm::mat4& sunProjection, GLuint buffer, FrameStats& stats) const {
  shadowMap_.bindForDrawing();
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // A border of one texel keeps the far depth, so lookups beyond the map find it lit.
  const int size = shadowMap_.size();
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, size - 2, size - 2);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Closed shapes cast from their sides that face the sun only, half the work; open pieces
  // from both sides. Not from their far sides: a marble's far side lies so near the ground it
  // rests on that its shadow broke up into scraps.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  flat_.use();
  glUniformMatrix4fv(flat_.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(sunProjection));
  for (const Batch& b : plan.opaque) {
    if (!b.castsShadow) continue;
    if (b.mesh->closed)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    drawTriangles(b, buffer, stats);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
}

void Passes::surfaces(const FramePlan& plan, const View& view, const glm::mat4& sunProjection, const Lighting& light,
                      StripePalette& palette, GLuint buffer, FrameStats& stats,
                      const std::function<void()>& overOpaque) {
  const platform::Colour& bg = view.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // outward faces wind counter-clockwise in a left-handed world's view
  glCullFace(GL_BACK);

  const glm::vec3 toSun = glm::normalize(toGlm(light.toSun));
  const glm::vec3 sunColour = lit(light.sun, light.sunIntensity);
  const glm::vec3 sky = lit(light.sky, light.ambientIntensity), ground = lit(light.ground, light.ambientIntensity);
  const glm::vec3 fog = lit(bg, 1);
  const glm::mat4 lookup = sunLookup(sunProjection);
  // Every variant gets the frame's uniforms when it first draws in the frame.
  unsigned prepared = 0;
  const Program* current = nullptr;
  auto use = [&](unsigned features) {
    const Program& p = surfaceProgram(features);
    if (&p == current) return;
    current = &p;
    p.use();
    if (prepared & (1u << features)) return;
    prepared |= 1u << features;
    glUniformMatrix4fv(p.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniformMatrix4fv(p.uniform("u_sunLookup"), 1, GL_FALSE, glm::value_ptr(lookup));
    glUniform3fv(p.uniform("u_toSun"), 1, glm::value_ptr(toSun));
    glUniform3fv(p.uniform("u_sunColour"), 1, glm::value_ptr(sunColour));
    glUniform3fv(p.uniform("u_skyColour"), 1, glm::value_ptr(sky));
    glUniform3fv(p.uniform("u_groundColour"), 1, glm::value_ptr(ground));
    glUniform3fv(p.uniform("u_eye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(p.uniform("u_fogColour"), 1, glm::value_ptr(fog));
    glUniform1f(p.uniform("u_fogDensity"), light.fogDensity);
    glUniform1f(p.uniform("u_exposure"), light.exposure);
    glUniform1f(p.uniform("u_normalOffset"), 0.02f);
    glUniform1i(p.uniform("u_palette"), kPaletteUnit);
    glUniform1i(p.uniform("u_image"), kImageUnit);
    glUniform1i(p.uniform("u_shadow"), kShadowUnit);
    glUniform1i(p.uniform("u_noise"), kNoiseUnit);
  };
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

  auto draw = [&](const Batch& b) {
    if (b.mesh->closed)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    use(b.features);
    if (b.image) glBindTexture(GL_TEXTURE_2D, b.image);
    drawTriangles(b, buffer, stats);
  };
  glDisable(GL_BLEND);
  for (const Batch& b : plan.opaque) draw(b);
  if (overOpaque) {
    overOpaque();
    current = nullptr;  // each program keeps the frame's uniforms; only the binding is lost
    bindTextures();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
  }
  // Translucent surfaces test depth against the opaque ones but do not hide each other.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Batch& b : plan.translucent) draw(b);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
}

void Passes::wires(const FramePlan& plan, const View& view, GLuint buffer, FrameStats& stats) const {
  if (plan.wires.empty()) return;
  flat_.use();
  glUniformMatrix4fv(flat_.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  for (const Batch& b : plan.wires) {
    glBindVertexArray(b.mesh->lineVao);
    pointInstances(buffer, b.first);
    glDrawElementsInstanced(GL_LINES, b.mesh->lineIndices, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

}  // namespace engine::render
