#pragma once

// Edge smoothing without multisampling: a pass over the finished 3D view in the manner of
// FXAA (fast approximate anti-aliasing). It finds edges by the contrast of each pixel's
// brightness with its diagonal neighbours and blends along them; flat areas pass unchanged.
// The name tags and the interface are drawn after it, so text stays sharp.

#include "engine/render/gl.h"
#include "engine/render/shaders.h"

namespace engine::render {

class SmoothingPass {
 public:
  SmoothingPass();

  // Reads frame (a texture of width x height) and writes every pixel of the bound target.
  void draw(GLuint frame, int width, int height) const;

 private:
  Program program_;
};

}  // namespace engine::render
