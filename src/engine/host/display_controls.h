#pragma once

// What a window lets the game's settings change: fullscreen, the racers' names over their
// marbles and the camera races start with (the leader camera or the director). The window host installs its controls while it lives; headless there are none, and
// the settings that need them change nothing.

namespace engine {

class DisplayControls {
 public:
  virtual ~DisplayControls() = default;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool nameTags() const = 0;
  virtual void setNameTags(bool on) = 0;
  virtual bool director() const = 0;
  virtual void setDirector(bool on) = 0;

  // The live window's controls; null headless. One at a time.
  static DisplayControls* current();
  static void install(DisplayControls* controls);  // null: none
};

}  // namespace engine
