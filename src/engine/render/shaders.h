#pragma once

// The programs of a frame: the lit surfaces, in one variant per set of features a draw needs,
// and a flat one for the shadow map's depth and the wireframes. All are GLSL ES 3.00 and share
// one vertex layout: per vertex position,
// normal and uv (attributes 0-2); per instance position, rotation, scale (w: gloss), colour,
// stripes and emblem (attributes 3-8).

#include <cstddef>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

class Program {
 public:
  Program(const char* name, const char* vertexSource, const char* fragmentSource);  // throws RenderError
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void bindBlock(const char* name, GLuint binding) const;  // once, after linking

 private:
  GLuint id_ = 0;
};

// What a surface draw needs beyond plain lit colour. A software rasteriser runs both sides of
// every branch, so each set has its own program with the rest compiled out.
enum SurfaceFeature : unsigned {
  kStriped = 1,   // flags from the stripe palette
  kImaged = 2,    // a texture image
  kGlossy = 4,    // the sun's highlight
  kTwoSided = 8,  // open meshes, lit from whichever side is seen
  kGrained = 16,  // a mottle in world space (grass, gravel), from a small noise texture
};
inline constexpr unsigned kSurfaceVariants = 32;

// The surface programs' uniform block "Frame", in std140 layout: a vec3 and a float share 16
// bytes, a vec3 alone is padded to them.
struct FrameBlock {
  glm::mat4 viewProjection, sunLookup;
  glm::vec3 toSun;
  float fogDensity;
  glm::vec3 sunColour;
  float exposure;
  glm::vec3 skyColour;
  float normalOffset;
  glm::vec3 groundColour;
  float pad0 = 0;
  glm::vec3 eye;
  float pad1 = 0;
  glm::vec3 fogColour;
  float pad2 = 0;
};
static_assert(sizeof(FrameBlock) == 224 && offsetof(FrameBlock, toSun) == 128 && offsetof(FrameBlock, eye) == 192);

extern const char* const kSurfaceVertex;
std::string surfaceFragment(unsigned features);
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace engine::render
