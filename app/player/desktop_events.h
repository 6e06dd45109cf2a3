#pragma once

// What a window's keyboard, gamepad and window events mean beyond the user interface's pointer:
// each is read into commands that the screen then carries out. Kept apart from the window so
// that tests feed events of their own (and SDL's virtual joystick) with no display.
//
// Keys: the user interface's Tab, arrows, Enter, Space and Esc (and a phone's Back); F11 and
// Alt+Enter switch fullscreen; N shows or hides the racers' names; during a race 1 to 9 follow
// the racer in that place, Tab the next one and F the leader camera; after the winner's finish
// R plays the finish's replay (and, while it plays, goes back to the live race).
// A gamepad (SDL's GameController) drives the same focus: the D-pad and left stick move it, A
// presses, B is back (Esc), Start too; the right shoulder button follows the next racer and the
// left one the leader camera again.

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/runtime/runtime.h"
#include "engine/ui/input.h"

namespace player {

struct Command {
  enum class Kind {
    UiKey,
    ToggleFullscreen,
    ToggleNameTags,
    FollowPlace,
    FollowNext,
    FollowLeader,
    TypeDigit,
    EraseDigit,
    Replay,
    CycleCamera
  };
  Kind kind = Kind::UiKey;
  engine::ui::KeyEvent key;  // UiKey
  int place = 0;             // FollowPlace: 1 to 9; TypeDigit: 0 to 9;
                             // CycleCamera: 1 the next camera, -1 the one before
  bool operator==(const Command& o) const {
    return kind == o.kind && key.key == o.key.key && key.shift == o.key.shift && place == o.place;
  }
};
using CommandSink = std::function<void(const Command&)>;

// A key press (not a repeat): its commands, in order.
void readKey(const SDL_KeyboardEvent& e, const CommandSink& sink);

// The gamepads plugged in, opened as SDL reports them (and those there at start), closed as
// they go; their buttons and left stick read into commands. Needs SDL_INIT_GAMECONTROLLER.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // A controller event (added, removed, a button or an axis): true when it was one.
  bool read(const SDL_Event& e, const CommandSink& sink);
  std::size_t open() const { return pads_.size(); }

  // The stick moves the focus once when pushed past kPush, and again only after it came back
  // within kRest of the centre (of SDL's -32768..32767).
  static constexpr int kPush = 20000, kRest = 8000;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    bool pushedX = false, pushedY = false;
  };
  void add(int deviceIndex);
  std::map<SDL_JoystickID, Pad> pads_;
};

// Holds the game still and silent (held), or lets it go on as it was: the runtime's time and
// the sound's voices.
void holdGame(engine::Runtime& rt, bool held);

// Whether the window is where the player is: minimised, hidden or out of focus, the game is
// held (its time and sound). A window starts focused, as the desktop gives a new one focus.
class WindowPresence {
 public:
  // A window event; true when it changed whether the game is held.
  bool read(const SDL_WindowEvent& e);
  bool held() const { return !focused_ || minimised_; }

 private:
  bool focused_ = true, minimised_ = false;
};

}  // namespace player
