/*
 * Builds the replay's controls from the replay's present state at each call: the finish photo
 * while it is shown, a banner while a replay plays, and the button that switches between replay
 * and live. Buttons carry an action number, which press() turns back into a call on the replay.
 */
#include "engine/watch/replay_overlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/layout.h"
#include "engine/watch/finish_replay.h"

namespace engine::watch {

namespace {

using ui::Kind;
using ui::OverlayElement;
using ui::Rect;

constexpr platform::Colour kButton = ui::kOverlayYellow;
constexpr platform::Colour kInk = ui::kOverlayInk;
constexpr platform::Colour kBanner{0.86f, 0.15f, 0.15f, 0.92f};
constexpr platform::Colour kPanel{0.06f, 0.09f, 0.16f, 0.88f};
constexpr platform::Colour kWhite = ui::kOverlayWhite;

// The track screens' controls at the bottom, in reference pixels: the finish button's row.
constexpr float kMargin = 24, kControlsRow = 80 + 130;
constexpr float kButtonW = 260, kButtonH = 100, kCaption = 56;

OverlayElement element(const char* path, Kind kind, Rect rect, platform::Colour fill, std::string text = {},
                       float textSize = 0, platform::Colour ink = kInk) {
  OverlayElement e = ui::withText(ui::overlayElement(path, kind, rect), std::move(text), textSize, ink);
  // A fill with zero alpha leaves the element without a background, as the photo's picture and
  // caption ask for.
  return fill.a > 0 ? ui::filled(std::move(e), fill) : e;
}

}  // namespace

std::vector<OverlayElement> ReplayOverlay::elements(float width, float height) const {
  std::vector<OverlayElement> out;
  const float scale = ui::canvasScale(ui::Scaler{}, width, height);
  // Written as a negation so that a scale that is not a number is refused too.
  if (!(scale > 0) || !replay_.available()) return out;
  const ui::OverlayFrame f{width, height, scale};
  const bool tall = height > width;
  // Beside the finish button on a wide screen; above it on a tall one, where it would not fit.
  const float lift = tall ? kControlsRow + kMargin : kMargin;
  if (replay_.photoShown()) {
    // The picture is 16:9: a width of 640 gives a height of 360, and 416 with the caption.
    const float w = tall ? std::min(f.areaWidth() - 2 * kMargin, 760.0f) : 640, picture = w * 9 / 16;
    // On a tall screen the photo also clears the control button: 234 of lift, 100 of button and 24
    // of margin put it 358 up.
    const Rect panel = tall ? f.at(0.5f, 1, w, picture + kCaption, 0, -(lift + kButtonH + kMargin))
                            : f.at(0, 1, w, picture + kCaption, kMargin, -kMargin);
    OverlayElement photo = element("replay/photo", Kind::Button, panel, kPanel);
    photo.action = kDismissPhoto;
    out.push_back(std::move(photo));
    // The panel's rectangle is already scaled, so the caption and picture heights are multiplied
    // by scale here, unlike the sizes given to f.at().
    OverlayElement shot = element("replay/photo/picture", Kind::Label,
                                  {panel.x, panel.y + kCaption * scale, panel.w, picture * scale}, {0, 0, 0, 0});
    shot.snapshot = true;
    out.push_back(std::move(shot));
    out.push_back(element("replay/photo/caption", Kind::Label, {panel.x, panel.y, panel.w, kCaption * scale},
                          {0, 0, 0, 0}, replay_.photoCaption(), 30 * scale, kWhite));
  }
  if (replay_.playing()) {
    char banner[48];
    // %g drops trailing zeros, so a speed of one half reads 0.5x and full speed 1x.
    std::snprintf(banner, sizeof banner, "Replay  %gx", replay_.speed());
    out.push_back(element("replay/banner", Kind::Label, f.at(0.5f, 0, 420, 60, 0, tall ? 220 : 140), kBanner, banner,
                          34 * scale, kWhite));
  }
  // The label names what a press leads to, not the present state.
  OverlayElement control = element("replay/control", Kind::Button, f.at(1, 1, kButtonW, kButtonH, -kMargin, -lift),
                                   kButton, replay_.playing() ? "Live" : "Replay", 40 * scale);
  control.action = kToggle;
  out.push_back(std::move(control));
  return out;
}

void ReplayOverlay::press(int action) {
  if (action == kToggle) replay_.toggle();
  if (action == kDismissPhoto) replay_.dismissPhoto();
}

}  // namespace engine::watch
