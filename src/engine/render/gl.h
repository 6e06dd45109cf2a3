#pragma once

// OpenGL ES 3.0 only, so the renderer runs on phones as it does here.

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

namespace engine::render {

// A renderer failure that the host reports: a shader that does not build, a target that
// cannot be made.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::render
