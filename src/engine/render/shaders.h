#pragma once

// The three programs of a frame: the lit surface pass, the shadow map's depth pass and the
// wireframe pass. All are GLSL ES 3.00 and share one vertex layout: per vertex position,
// normal and uv (attributes 0-2); per instance position, rotation, scale (w: gloss), colour,
// stripes and emblem (attributes 3-8).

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

 private:
  GLuint id_ = 0;
};

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kWireVertex;
extern const char* const kWireFragment;

}  // namespace engine::render
