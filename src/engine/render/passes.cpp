#include "engine/render/passes.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;
enum Unit { kPaletteUnit = 0, kImageUnit = 1, kShadowUnit = 2 };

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

glm::vec3 lit(const platform::Colour& c, float intensity) {
  return glm::vec3(linearFromSrgb(c.r), linearFromSrgb(c.g), linearFromSrgb(c.b)) * intensity;
}

}  // namespace

Passes::Passes(int shadowMapSize)
    : surface_("surface", kSurfaceVertex, kSurfaceFragment),
      depth_("shadow depth", kDepthVertex, kDepthFragment),
      wire_("wireframe", kWireVertex, kWireFragment),
      shadowMap_(shadowMapSize) {}

void Passes::shadow(const FramePlan& plan, const glm::mat4& sunProjection, GLuint buffer, FrameStats& stats) const {
  shadowMap_.bindForDrawing();
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // open pieces cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.use();
  glUniformMatrix4fv(depth_.uniform("u_sunProjection"), 1, GL_FALSE, glm::value_ptr(sunProjection));
  for (const Batch& b : plan.opaque)
    if (b.castsShadow) drawTriangles(b, buffer, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Passes::surfaces(const FramePlan& plan, const View& view, const glm::mat4& sunProjection, const Lighting& light,
                      StripePalette& palette, GLuint buffer, FrameStats& stats,
                      const std::function<void()>& overOpaque) const {
  const platform::Colour& bg = view.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // outward faces wind counter-clockwise in a left-handed world's view
  glCullFace(GL_BACK);

  surface_.use();
  glUniformMatrix4fv(surface_.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniformMatrix4fv(surface_.uniform("u_sunProjection"), 1, GL_FALSE, glm::value_ptr(sunProjection));
  const glm::vec3 toSun = glm::normalize(toGlm(light.toSun));
  const glm::vec3 sunColour = lit(light.sun, light.sunIntensity);
  const glm::vec3 sky = lit(light.sky, light.ambientIntensity), ground = lit(light.ground, light.ambientIntensity);
  const glm::vec3 fog = lit(bg, 1);
  glUniform3fv(surface_.uniform("u_toSun"), 1, glm::value_ptr(toSun));
  glUniform3fv(surface_.uniform("u_sunColour"), 1, glm::value_ptr(sunColour));
  glUniform3fv(surface_.uniform("u_skyColour"), 1, glm::value_ptr(sky));
  glUniform3fv(surface_.uniform("u_groundColour"), 1, glm::value_ptr(ground));
  glUniform3fv(surface_.uniform("u_eye"), 1, glm::value_ptr(view.eye));
  glUniform3fv(surface_.uniform("u_fogColour"), 1, glm::value_ptr(fog));
  glUniform1f(surface_.uniform("u_fogDensity"), light.fogDensity);
  glUniform1f(surface_.uniform("u_exposure"), light.exposure);
  glUniform1f(surface_.uniform("u_normalOffset"), 0.02f);
  glUniform1i(surface_.uniform("u_palette"), kPaletteUnit);
  glUniform1i(surface_.uniform("u_image"), kImageUnit);
  glUniform1i(surface_.uniform("u_shadow"), kShadowUnit);
  auto bindTextures = [&] {
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    palette.bind();
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  };
  bindTextures();
  const GLint hasImage = surface_.uniform("u_hasImage"), twoSided = surface_.uniform("u_twoSided");

  auto draw = [&](const Batch& b) {
    if (b.mesh->closed)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glUniform1i(twoSided, b.mesh->closed ? 0 : 1);
    glUniform1i(hasImage, b.image ? 1 : 0);
    glActiveTexture(GL_TEXTURE0 + kImageUnit);
    glBindTexture(GL_TEXTURE_2D, b.image);
    drawTriangles(b, buffer, stats);
  };
  glDisable(GL_BLEND);
  for (const Batch& b : plan.opaque) draw(b);
  if (overOpaque) {
    overOpaque();
    surface_.use();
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
  wire_.use();
  glUniformMatrix4fv(wire_.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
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
