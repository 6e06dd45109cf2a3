#pragma once

// What the engine shows over a scene's user interface that is no object of the scene: the ad
// network's ads. An overlay lays its elements out for the window itself, in window pixels; they
// are drawn above every canvas and reached by the same taps, clicks and keys as the scene's
// buttons. A press of one of its buttons comes back to it at the frame's input step.

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/kind.h"
#include "engine/ui/layout.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace engine::ui {

// The overlays' shared colours: the game's yellow, its dark ink, white.
inline constexpr platform::Colour kOverlayYellow{0.98f, 0.80f, 0.08f, 1};
inline constexpr platform::Colour kOverlayInk{0.06f, 0.09f, 0.16f, 1};
inline constexpr platform::Colour kOverlayWhite{1, 1, 1, 1};

struct OverlayElement {
  std::string path;         // how --ui-rects names it; never an object's path
  Kind kind = Kind::Image;  // Button: pressable; Image: catches taps; Label: lets them through
  Rect rect;                // window pixels, origin top left, y down
  bool filled = false;
  platform::Colour colour;  // the fill when filled, as displayed
  std::string text;         // UTF-8, drawn over the fill
  float textSize = 0;       // window pixels
  platform::Colour textColour;
  platform::TextAlign align = platform::TextAlign::Centre;
  bool back = false;      // a phone's Back key (Esc) presses it
  int action = 0;         // a Button's: what press() is told
  bool snapshot = false;  // shows the draw list's snapshot over its rectangle, under its text
};

// Places an overlay's boxes in the reference pixels of a default canvas (1920x1080, matching
// width and height half and half), so they read alike on a monitor and on a phone.
struct OverlayFrame {
  float width, height, scale;  // the window's pixels, and its pixels per reference pixel
  float areaWidth() const { return width / scale; }
  // A box of w x h reference pixels whose point (px, py), as fractions of itself, sits at the
  // same fractions of the window moved by (dx, dy).
  Rect at(float px, float py, float w, float h, float dx = 0, float dy = 0) const {
    const float ax = px * width + dx * scale, ay = py * height + dy * scale;
    return {ax - px * w * scale, ay - py * h * scale, w * scale, h * scale};
  }
};

inline OverlayElement overlayElement(std::string path, Kind kind, Rect rect) {
  OverlayElement e;
  e.path = std::move(path);
  e.kind = kind;
  e.rect = rect;
  return e;
}

inline OverlayElement filled(OverlayElement e, platform::Colour colour) {
  e.filled = true;
  e.colour = colour;
  return e;
}

inline OverlayElement withText(OverlayElement e, std::string words, float size, platform::Colour colour) {
  e.text = std::move(words);
  e.textSize = size;
  e.textColour = colour;
  return e;
}

class Overlay {
 public:
  virtual ~Overlay() = default;
  // In draw order, the topmost last, for a window of width x height pixels. Main thread.
  virtual std::vector<OverlayElement> elements(float width, float height) const = 0;
  // One of its buttons was pressed; at the input step of the frame after the press. Main thread.
  virtual void press(int action) = 0;
  // It covers the whole screen: Esc there never quits the scene below.
  virtual bool coversScreen() const { return false; }
};

}  // namespace engine::ui
