/*
 * Builds a single overlay button afresh from the window size on each call and passes its press on
 * to a callback. The caption is asked for every time, so it follows the camera in use.
 */
#include "engine/watch/camera_button.h"

#include <cmath>

#include "engine/ui/layout.h"

namespace engine::watch {

namespace {
constexpr float kWidth = 250, kHeight = 60, kMargin = 24, kText = 24;  // reference pixels
constexpr platform::Colour kFill{0.20f, 0.25f, 0.33f, 0.92f}, kInk{1, 1, 1, 1};
constexpr int kNext = 1;
}  // namespace

std::vector<ui::OverlayElement> CameraButton::elements(float width, float height) const {
  const float scale = ui::canvasScale(ui::Scaler{}, width, height);
  // An empty window has scale 0 and gets no button; the negated test also turns away NaN.
  if (!(scale > 0)) return {};
  ui::OverlayElement e;
  e.path = "camera";
  e.kind = ui::Kind::Button;
  const float h = std::round(kHeight * scale), m = std::round(kMargin * scale);
  // Measured up from the bottom edge: at 1920x1080 the scale is 1, so y is 1080 - 24 - 60 = 996.
  e.rect = {m, height - m - h, std::round(kWidth * scale), h};
  e.filled = true;
  e.colour = kFill;
  e.text = "Camera: " + name_();
  e.textSize = std::round(kText * scale);
  e.textColour = kInk;
  e.action = kNext;
  return {e};
}

void CameraButton::press(int action) {
  if (action == kNext) next_();
}

}  // namespace engine::watch
