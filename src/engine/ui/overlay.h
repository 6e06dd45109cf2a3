#pragma once

// What the engine shows over a scene's user interface that is no object of the scene: the ad
// network's ads. An overlay lays its elements out for the window itself, in window pixels; they
// are drawn above every canvas and reached by the same taps, clicks and keys as the scene's
// buttons. A press of one of its buttons comes back to it at the frame's input step.

#include <string>
#include <vector>

#include "engine/ui/kind.h"
#include "engine/ui/layout.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace engine::ui {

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
