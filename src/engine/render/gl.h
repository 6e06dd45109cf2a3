#pragma once

// OpenGL ES 3.0 only, so the renderer runs on phones as it does here.

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace engine::render {

// A renderer failure that the host reports: a shader that does not build, a target that
// cannot be made.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One float attribute of an interleaved vertex: its location, its components, its byte offset.
struct FloatAttribute {
  GLuint location;
  GLint components;
  std::size_t offset;
};

// Lays interleaved float vertices of `stride` bytes, in the bound array buffer, out for the
// bound vertex array.
inline void floatAttributes(GLsizei stride, std::initializer_list<FloatAttribute> attributes) {
  for (const FloatAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
  }
}

}  // namespace engine::render
