/*
 * Measures how well a race can be followed on the screen. watchRace steps the runtime and, for
 * each race frame, gives judgeView the draw list just filled and the leader's position. judgeView
 * projects that position into the picture, compares it with the screen items and casts a ray to it
 * through the physics world. The answers are added up in a ViewTally.
 */
#include "engine/watch/view_check.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/clear_view.h"
#include "engine/runtime/pose_math.h"

namespace engine::watch {

namespace {

constexpr float kMarble = 0.25f;       // a racer's radius: the ray stops at its near side
constexpr float kPanelOpacity = 0.5f;  // an element at least this opaque hides what is under it

}  // namespace

ViewJudgement judgeView(Runtime& runtime, const DrawList& list, platform::Vec3 leader) {
  ViewJudgement j;
  if (!list.camera.given) return j;
  const physics::Pose& eye = list.camera.pose;
  const platform::Vec3 local = posemath::rotate(posemath::conj(eye.rotation), leader - eye.position);
  const float w = float(std::max(1, list.screenWidth)), h = float(std::max(1, list.screenHeight));
  // The field of view is the vertical one, in degrees; the width follows from the window's shape.
  const float tanY = std::tan(list.camera.fieldOfView * 0.5f * 3.14159265f / 180), tanX = tanY * w / h;
  // A leader nearer than the near plane or behind the camera stays out of frame, and local.z is
  // never zero in the divisions.
  if (local.z > list.camera.nearPlane) {
    const float sx = local.x / (local.z * tanX), sy = local.y / (local.z * tanY);  // -1 .. 1 across the picture
    j.inFrame = std::abs(sx) <= 1 && std::abs(sy) <= 1;
    // Screen y grows downwards, hence the flip: with h = 720, sy = 0.5 gives py = 180.
    const float px = (sx + 1) * 0.5f * w, py = (1 - sy) * 0.5f * h;
    for (const ScreenItem& s : list.screen)
      if ((s.hasImage || s.button) && s.colour.a >= kPanelOpacity && px >= s.x && px <= s.x + s.w && py >= s.y &&
          py <= s.y + s.h)
        j.underPanel = true;
  }
  const physics::PhysicsWorld::Blocks blocks = runtime.sightBlocks();
  const physics::PhysicsWorld& world = runtime.physics();
  const platform::Vec3 to = leader - eye.position;
  // At a distance of 10 the ray covers 0.975 of the way. Within kMarble no ray is cast, so far is
  // never zero as a divisor.
  const float far = std::sqrt(dot(to, to));
  if (far > kMarble)
    j.behindPiece = world.castRay(eye.position, eye.position + to * ((far - kMarble) / far), blocks) < 1;
  // The view's room counts every piece, glass too.
  const ClearView clear;
  const bool inPiece = clear.inside(eye.position, leader, world, {});
  j.behindPiece = j.behindPiece || inPiece;  // from inside a piece nothing shows
  j.viewInside = inPiece || clear.inHollow(eye.position, world, {});
  return j;
}

ViewTally& ViewTally::operator+=(const ViewTally& t) {
  frames += t.frames;
  seen += t.seen;
  inside += t.inside;
  outOfFrame += t.outOfFrame;
  behindPiece += t.behindPiece;
  underPanel += t.underPanel;
  // A hidden run does not carry over from one race to the next, so the longest is kept, not the
  // sum.
  longestHidden = std::max(longestHidden, t.longestHidden);
  return *this;
}

ViewTally watchRace(Runtime& runtime, const RaceWatch& watch, const std::string& scene, const std::string& startControl,
                    double boundSeconds) {
  ViewTally t;
  if (!runtime.start(scene)) return t;
  const double begin = runtime.realtimeSinceLaunch();
  bool pressed = false;
  DrawList list;
  double hidden = 0;
  while (runtime.realtimeSinceLaunch() - begin < boundSeconds) {
    if (!pressed && runtime.realtimeSinceLaunch() - begin >= 1) {
      runtime.press(startControl);
      pressed = true;
    }
    runtime.frame();
    if (!watch.started()) continue;
    const RaceOrder& order = watch.order();
    // Checked before judging, so the frame of the finish is not counted.
    if (order.finished() > 0) {
      t.finished = true;
      break;
    }
    runtime.fillDrawList(list);
    const std::vector<std::size_t>& ranked = order.order();
    if (ranked.empty()) break;
    const platform::Object leader = runtime.findByName(order.racer(ranked.front()).code);
    ++t.frames;
    // A leader with no object in the scene gets the default judgement and counts as out of frame.
    const ViewJudgement j = leader ? judgeView(runtime, list, leader->position()) : ViewJudgement{};
    if (j.viewInside) ++t.inside;
    // Only the first reason that holds is counted, so seen and these three add up to frames;
    // inside is counted apart from them.
    if (!j.inFrame)
      ++t.outOfFrame;
    else if (j.behindPiece)
      ++t.behindPiece;
    else if (j.underPanel)
      ++t.underPanel;
    if (j.seen()) {
      ++t.seen;
      hidden = 0;
    } else {
      hidden += runtime.realDeltaTime();
      t.longestHidden = std::max(t.longestHidden, hidden);
    }
  }
  return t;
}

}  // namespace engine::watch
