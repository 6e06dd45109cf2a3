#pragma once

// What an object looks like: the "visual" part of a scene object, kept for the renderer. The
// game's rules never read it.

#include <string>
#include <vector>

#include "platform/math.h"

namespace engine::scene {

enum class VisualShape { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct Stripes {
  bool vertical = false;                  // vertical: side by side, the first on the left
  std::vector<platform::Colour> colours;  // empty: no stripes
};

struct Visual {
  VisualShape shape = VisualShape::None;  // None: drawn from the object's solid colliders
  platform::Vec3 size{1, 1, 1};           // full extents; a number in the file sets all three
  platform::Colour colour;                // as displayed (sRGB); with stripes: the flag's emblem
  bool hasColour = false;                 // false: white, or the stripes alone
  std::string texture;                    // an image name; empty: none
  Stripes stripes;
  float grain = 0;  // 0..1: how much a fine mottle in world space varies the colour
};

}  // namespace engine::scene
