/*
 * Turns a scene camera, or the lack of one, into the matrices a frame is drawn with, and fits the
 * sun's orthographic volume around shadow casters. shadowed() needs the View that cameraView()
 * returns, since it trims the casters' bounds to a cube ahead of the eye; sunProjection() then
 * encloses whatever bounds it is given. Everything is left-handed with depth from -1 to 1, so the
 * LH and NO variants of the glm calls must stay matched.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

namespace {

// The default framing: from behind, above and a little to the left, as a spectator stands.
const glm::vec3 kDefaultLook = glm::normalize(glm::vec3(0.35f, -0.55f, 1.0f));

// lookAtLH crosses up with forward, so the two must not be parallel; near the vertical, z takes
// over from y.
glm::vec3 anyUp(glm::vec3 forward) { return std::fabs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0); }

}  // namespace

glm::vec3 toGlm(platform::Vec3 v) { return {v.x, v.y, v.z}; }

// Applies the quaternion with two cross products instead of a matrix; this is a pure rotation only
// while q has unit length.
glm::vec3 rotate(const physics::Quat& q, glm::vec3 v) {
  const glm::vec3 u(q.x, q.y, q.z);
  return v + 2.0f * glm::cross(u, glm::cross(u, v) + q.w * v);
}

View cameraView(const CameraView& camera, float aspect, const Bounds& scene) {
  View out;
  out.background = camera.background;
  float fov = std::clamp(std::isfinite(camera.fieldOfView) ? camera.fieldOfView : 60.0f, 1.0f, 179.0f);
  float nearPlane = camera.nearPlane, farPlane = camera.farPlane;
  glm::vec3 up;
  if (camera.given) {
    out.eye = toGlm(camera.pose.position);
    out.forward = glm::normalize(rotate(camera.pose.rotation, {0, 0, 1}));
    up = rotate(camera.pose.rotation, {0, 1, 0});
  } else {
    const float half = glm::radians(fov) / 2;
    // The narrower of the vertical and horizontal half angles. At 60 degrees and aspect 1 it is
    // 30, so a sphere of radius r just fits at r / sin 30 = 2r.
    const float fit = std::min(half, std::atan(std::tan(half) * aspect));
    const float distance = scene.radius() / std::sin(fit);
    out.forward = kDefaultLook;
    out.eye = scene.centre() - kDefaultLook * distance;
    up = {0, 1, 0};
    nearPlane = std::max(0.05f, distance - 2 * scene.radius());
    farPlane = distance + 2 * scene.radius();
  }
  // The comparisons are negated so that NaN, which fails every comparison, also takes the
  // fallback.
  if (!(nearPlane > 0) || !std::isfinite(nearPlane)) nearPlane = 0.1f;
  if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) farPlane = nearPlane * 10000;
  // Catches an up that is parallel to forward, and one that became NaN when normalised.
  if (!(std::fabs(glm::dot(glm::normalize(up), out.forward)) < 0.999f)) up = anyUp(out.forward);
  out.view = glm::lookAtLH(out.eye, out.eye + out.forward, up);
  out.projection = glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), nearPlane, farPlane);
  out.viewProjection = out.projection * out.view;
  return out;
}

Bounds shadowed(const Bounds& casters, const View& view, bool cameraGiven) {
  constexpr float kFocus = 18, kReach = 26;  // world units ahead of the camera, and around that
  if (!cameraGiven || casters.empty()) return casters;
  Bounds near;
  near.add(view.eye + view.forward * kFocus, kReach);
  const Bounds b = casters.within(near);
  return b.empty() ? near : b;
}

glm::mat4 sunProjection(glm::vec3 toSun, const Bounds& casters, int mapSize) {
  // A radius in steps of 4 units and a centre on the texel grid: the map only changes in jumps
  // when the casters spread, never a little every frame.
  const float radius = std::ceil(casters.radius() / 4) * 4;
  const glm::vec3 centre = casters.centre();
  const glm::mat4 look = glm::lookAtLH(glm::vec3(0), -toSun, anyUp(-toSun));
  // Bounds of radius 10 round up to 12, so a 2048 map has texels 24 / 2048, about 0.012 units,
  // wide. radius() is at least 0.5, so the rounded radius is at least 4 and this never divides by
  // zero below.
  const float texel = 2 * radius / float(mapSize);
  glm::vec3 c = glm::vec3(look * glm::vec4(centre, 1));
  c.x = std::round(c.x / texel) * texel;
  c.y = std::round(c.y / texel) * texel;
  const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - 2 * radius,
                                               c.z + 2 * radius);
  return projection * look;
}

}  // namespace engine::render
