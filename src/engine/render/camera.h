#pragma once

// View and projection of a frame: from the scene's active Camera, or, without one, a view
// that frames everything drawn. The world is left-handed as scene files are: y up, a camera
// looks along its +z with +x to its right. Also the sun's projection for the shadow map.

#include <glm/glm.hpp>

#include "engine/runtime/draw_list.h"

namespace engine::render {

struct Bounds {
  glm::vec3 lo{1e30f}, hi{-1e30f};
  bool empty() const { return lo.x > hi.x; }
  void add(glm::vec3 centre, float radius) {
    lo = glm::min(lo, centre - glm::vec3(radius));
    hi = glm::max(hi, centre + glm::vec3(radius));
  }
  glm::vec3 centre() const { return empty() ? glm::vec3(0) : (lo + hi) * 0.5f; }
  Bounds within(const Bounds& other) const {
    Bounds b;
    b.lo = glm::max(lo, other.lo);
    b.hi = glm::min(hi, other.hi);
    return b;
  }
  float radius() const { return empty() ? 1 : glm::max(0.5f * glm::length(hi - lo), 0.5f); }
};

struct View {
  glm::mat4 view{1}, projection{1}, viewProjection{1};
  glm::vec3 eye{0}, forward{0, 0, 1};
  platform::Colour background;
};

glm::vec3 toGlm(platform::Vec3 v);
glm::vec3 rotate(const physics::Quat& q, glm::vec3 v);

// aspect = width / height. scene: what is drawn, for the default framing.
View cameraView(const CameraView& camera, float aspect, const Bounds& scene);
// What the shadow map covers: the casters near what the camera looks at (all of them for the
// default view), so the map's texels go where the player looks.
Bounds shadowed(const Bounds& casters, const View& view, bool cameraGiven);
// An orthographic projection along the sun that holds the shadow casters; its grid is
// snapped to whole texels so shadows keep still while the casters' bounds change.
glm::mat4 sunProjection(glm::vec3 toSun, const Bounds& casters, int mapSize);

}  // namespace engine::render
