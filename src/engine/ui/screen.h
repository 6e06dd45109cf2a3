#pragma once

#include <string>
#include <vector>

#include "engine/ui/kind.h"
#include "engine/ui/layout.h"
#include "engine/ui/overlay.h"
#include "platform/object.h"

namespace engine::ui {

// What a press reaches: a Button's object, or a button of an overlay.
struct Target {
  platform::ObjectId object;
  int overlay = 0;  // the overlay's number; 0: the object's Button
  int action = 0;
  bool empty() const { return overlay == 0 && object.generation == 0; }
  friend bool operator==(const Target&, const Target&) = default;
};

// A visible element of the user interface: an active object on or under a canvas that carries
// a Button, an Image or a Label, or an element of an overlay over them all. The renderer draws
// these; taps and keys find them here.
struct Element {
  platform::Object object;
  std::string path;
  Kind kind = Kind::Label;  // its Button, else its Image, else its Label
  Rect rect;                // window pixels, origin top left, y down
  float scale = 1;          // window pixels per reference pixel of its canvas (for text sizes)
  bool back = false;        // a Button marked as its scene's back control
  bool hovered = false;     // a pointer is over it and a tap there would reach it
  bool pressed = false;     // a pointer went down on it and is still over it
  bool focused = false;     // it has the keyboard focus
  int overlay = 0;          // an overlay's number, its look at Screen::overlayLooks[look]; 0: an object's
  int look = -1;
  int action = 0;  // an overlay Button's

  Target target() const { return {overlay ? platform::ObjectId{} : object.id(), overlay, action}; }
};

// What the user interface shows at one moment.
struct Screen {
  std::vector<Element> elements;             // in draw order, which is scene order
  bool backQuits = false;                    // a visible canvas lets Esc quit when no back control is in reach
  std::vector<OverlayElement> overlayLooks;  // what the overlays' elements show
};

// The Button a tap at (x, y) reaches: the topmost Button or Image there decides, so a panel
// catches the taps that land on it and a label lets them through. Null when no Button is reached.
const Element* hitTest(const std::vector<Element>& elements, float x, float y);

// One line per element, "PATH KIND x y w h", in whole window pixels: the edges are rounded, so
// rectangles that meet still meet. A path is the object's, spaces and all; read the numbers
// from the right.
std::string rectLines(const Screen& screen);

// True when a tap at the element's centre reaches it: nothing drawn over it catches the tap.
bool reachable(const std::vector<Element>& elements, const Element& element);

}  // namespace engine::ui
