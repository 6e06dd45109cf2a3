#pragma once

// The user interface's input, from plain events: a window host turns its mouse, touch and key
// events into these, and scripted taps make the same ones. Every event is resolved against the
// screen as last shown; what it presses is pressed at the next frame's input step, through the
// same press of a Button as a control pressed by name.

#include <map>

#include "engine/ui/screen.h"
#include "platform/object.h"

namespace engine::ui {

enum class PointerAction {
  Down,   // a button or finger went down
  Up,     // it came up: a press when it came up over the Button it went down on
  Move,   // hover and drag
  Leave,  // the pointer is gone (a lifted finger, the mouse out of the window): nothing is pressed
};

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  int pointer = 0;     // the mouse, or one finger; up to kMaxPointers at once
  float x = 0, y = 0;  // window pixels
};

enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Escape };

struct KeyEvent {
  Key key = Key::Tab;
  bool shift = false;  // Shift+Tab moves the focus back
};

class Input {
 public:
  static constexpr int kMaxPointers = 16;  // pointers beyond these are ignored until one leaves

  struct Outcome {
    Target press;       // the Button (or overlay button) to press; empty: none
    bool quit = false;  // Esc where the screen lets it quit
  };

  Outcome pointer(const PointerEvent& event, const Screen& screen);
  // Tab and Shift+Tab move the focus through the reachable Buttons in draw order, the arrows to
  // the nearest one that way; Enter and Space press the focused one; Esc presses the topmost
  // reachable back control, or asks to quit where the screen allows it.
  Outcome key(const KeyEvent& event, const Screen& screen);
  // Sets each element's hovered, pressed and focused state.
  void mark(Screen& screen) const;

 private:
  struct Pointer {
    float x = 0, y = 0;
    bool down = false;
    Target target;  // the Button it went down on
  };
  std::map<int, Pointer> pointers_;
  Target focus_;
};

}  // namespace engine::ui
