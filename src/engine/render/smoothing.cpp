#include "engine/render/smoothing.h"

namespace engine::render {

namespace {

// One triangle over the whole target, from the vertex number alone.
const char* const kVertex =
    "#version 300 es\n"
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// The frame holds display-encoded colour, which is what brightness contrast should be judged
// on. Four diagonal neighbours, read texel for texel, find the edge's direction; two filtered
// taps along it are blended. Seven lookups a pixel in all, the fewest that still smooth.
const char* const kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D u_frame;\n"
    "uniform vec2 u_texel;\n"
    "out vec4 o_colour;\n"
    "float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"
    "void main() {\n"
    "  ivec2 p = ivec2(gl_FragCoord.xy);\n"
    "  vec3 m = texelFetch(u_frame, p, 0).rgb;\n"
    "  float lNW = luma(texelFetch(u_frame, p + ivec2(-1, 1), 0).rgb);\n"
    "  float lNE = luma(texelFetch(u_frame, p + ivec2(1, 1), 0).rgb);\n"
    "  float lSW = luma(texelFetch(u_frame, p + ivec2(-1, -1), 0).rgb);\n"
    "  float lSE = luma(texelFetch(u_frame, p + ivec2(1, -1), 0).rgb);\n"
    "  float lM = luma(m);\n"
    "  float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));\n"
    "  float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));\n"
    "  vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));\n"
    "  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 0.0078125);\n"
    "  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -4.0, 4.0) * u_texel;\n"
    "  vec2 uv = gl_FragCoord.xy * u_texel;\n"
    "  vec3 blended = 0.5 * (textureLod(u_frame, uv - dir * 0.25, 0.0).rgb + textureLod(u_frame, uv + dir * 0.25, "
    "0.0).rgb);\n"
    // Low contrast: no edge worth smoothing, so flat colours stay exactly as drawn.
    "  o_colour = vec4(hi - lo < max(0.03, hi * 0.1) ? m : blended, 1.0);\n"
    "}\n";

}  // namespace

SmoothingPass::SmoothingPass() : program_("smoothing", kVertex, kFragment) {}

void SmoothingPass::draw(GLuint frame, int width, int height) const {
  program_.use();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frame);
  glUniform1i(program_.uniform("u_frame"), 0);
  glUniform2f(program_.uniform("u_texel"), 1.0f / float(width), 1.0f / float(height));
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace engine::render
