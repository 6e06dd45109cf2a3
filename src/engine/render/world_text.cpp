#include "engine/render/world_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/utf8.h"

namespace engine::render {

namespace {

// Unlit, as a sign's paint is read: the label's colour is written as displayed.
const char* const kWorldTextVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_colour;\n"
    "uniform mat4 u_viewProjection;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_colour;\n"
    "void main() {\n"
    "  v_uv = a_uv;\n"
    "  v_colour = a_colour;\n"
    "  gl_Position = u_viewProjection * vec4(a_position, 1.0);\n"
    "}\n";

const char* const kWorldTextFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_colour;\n"
    "uniform sampler2D u_coverage;\n"
    "out vec4 o_colour;\n"
    "void main() { o_colour = vec4(v_colour.rgb, v_colour.a * texture(u_coverage, v_uv).r); }\n";

// Glyphs are rasterised at the first of these at least as large as the text is seen, so a
// label that the camera glides towards reuses a few atlases instead of one per pixel.
constexpr std::array<int, 15> kPixelSizes{8, 10, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 200};
constexpr float kSmallest = 3;  // text seen smaller than this, in pixels, is not drawn

int pixelSizeFor(float seen) {
  for (int s : kPixelSizes)
    if (float(s) >= seen) return s;
  return kPixelSizes.back();
}

}  // namespace

WorldTextPass::WorldTextPass(GlyphCache& glyphs)
    : program_("world text", kWorldTextVertex, kWorldTextFragment), glyphs_(glyphs) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  floatAttributes(GLsizei(sizeof(Vertex)),
                  {{0, 3, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, u)}, {2, 4, offsetof(Vertex, r)}});
  glBindVertexArray(0);
  glGenSamplers(1, &linear_);
  glSamplerParameteri(linear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(linear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

WorldTextPass::~WorldTextPass() {
  glDeleteSamplers(1, &linear_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void WorldTextPass::label(const WorldLabel& l, const View& view, int height) {
  const TextLook& t = l.text;
  const FontFace* face = glyphs_.face();
  if (!face || t.colour.a <= 0 || t.size <= 0) return;
  const glm::vec3 centre = toGlm(l.pose.position);
  const glm::vec3 right = rotate(l.pose.rotation, {1, 0, 0}), up = rotate(l.pose.rotation, {0, 1, 0});
  const glm::vec3 front = rotate(l.pose.rotation, {0, 0, -1});
  if (glm::dot(front, view.eye - centre) <= 0) return;  // a sign's back is blank
  const float depth = glm::dot(centre - view.eye, view.forward);
  if (depth <= 1e-3f) return;
  // Screen pixels a unit at the quad's distance, and so the pixels its text is seen at.
  const float unitPixels = view.projection[1][1] * float(height) / 2 / depth;
  const float textUnits = t.size / kWorldLabelPixels;
  const float seen = textUnits * unitPixels;
  if (seen < kSmallest) return;
  const int pixelSize = pixelSizeFor(seen);
  const float unit = textUnits / float(pixelSize);      // units an atlas pixel
  const float w = l.width / unit, h = l.height / unit;  // the quad in atlas pixels
  GlyphAtlas& atlas = glyphs_.atlas(pixelSize);
  const glm::vec3 corner = centre - right * (l.width / 2) + up * (l.height / 2);
  const platform::Colour& c = t.colour;
  auto at = [&](float px, float py, float u, float v) {
    const glm::vec3 p = corner + right * (px * unit) - up * (py * unit);
    return Vertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
  };
  const std::u32string codes = decodeUtf8(t.text);
  for (const PlacedGlyph& p : layoutText(*face, pixelSize, codes, w, h, t.align, t.verticalAlign, t.wrap)) {
    const GlyphAtlas::Glyph* g = atlas.glyph(p.c);
    if (!g) continue;
    float x0 = p.x + float(g->x0), y0 = p.baseline + float(g->y0);
    float x1 = x0 + float(g->width), y1 = y0 + float(g->height);
    float u0 = g->u0, v0 = g->v0, u1 = g->u1, v1 = g->v1;
    // Text never leaves its quad: a glyph over an edge is cut there.
    const float cx0 = std::max(x0, 0.0f), cy0 = std::max(y0, 0.0f), cx1 = std::min(x1, w), cy1 = std::min(y1, h);
    if (cx1 <= cx0 || cy1 <= cy0) continue;
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    u0 += (cx0 - x0) * du;
    u1 -= (x1 - cx1) * du;
    v0 += (cy0 - y0) * dv;
    v1 -= (y1 - cy1) * dv;
    x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
    const Vertex a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0), d = at(x0, y1, u0, v1), e = at(x1, y1, u1, v1);
    vertices_.insert(vertices_.end(), {a, b, d, b, e, d});
  }
  if (vertices_.empty()) return;
  // One draw a label: a fuller atlas may be replaced by the next label's glyphs.
  glBindTexture(GL_TEXTURE_2D, atlas.texture());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

int WorldTextPass::draw(const std::vector<WorldLabel>& labels, const View& view, int height) {
  drawCalls_ = 0;
  if (labels.empty() || !glyphs_.face()) return 0;
  // Over the quads' own depth: tested against the scene, pulled a little towards the eye so a
  // glyph wins over the quad it lies on, and leaving the depth as it is.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniformMatrix4fv(program_.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1i(program_.uniform("u_coverage"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, linear_);
  glBindVertexArray(vao_);
  for (const WorldLabel& l : labels) label(l, view, height);
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  return drawCalls_;
}

}  // namespace engine::render
