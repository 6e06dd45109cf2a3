/*
 * Translates SDL's keyboard, gamepad and window events into the game's terms. readKey and
 * Gamepads::read pass Commands to the caller's sink at once, so one event may send none, one or
 * several, and their order is the order of the calls. WindowPresence keeps the window's state and
 * tells when the game should be held or let go, which holdGame then applies to time and sound
 * together.
 */
#include "desktop_events.h"

#include <utility>

#include "engine/audio/sound_system.h"

namespace player {

namespace {

using engine::ui::Key;
using Kind = Command::Kind;

Command uiKey(Key key, bool shift = false) { return {Kind::UiKey, {key, shift}, 0}; }

// Leaves key untouched when the code is not in the table, so it may be read only after a true
// result.
bool uiKeyOf(SDL_Keycode code, Key& key) {
  static constexpr std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_TAB, Key::Tab},       {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},    {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}};  // a phone's Back key
  for (auto [c, k] : keys)
    if (c == code) {
      key = k;
      return true;
    }
  return false;
}

}  // namespace

void readKey(const SDL_KeyboardEvent& e, const CommandSink& sink) {
  // A key held down acts once; repeats would flip fullscreen back and forth and type a digit many
  // times.
  if (e.repeat) return;
  const SDL_Keycode code = e.keysym.sym;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
    sink({Kind::ToggleFullscreen, {}, 0});
    return;  // Alt+Enter presses nothing
  }
  if (code == SDLK_n) sink({Kind::ToggleNameTags, {}, 0});
  // A digit goes out under both meanings, as the sink's owner knows which applies: 3 sends
  // FollowPlace 3, then TypeDigit 3. 0 names no place and is only typed.
  if (code >= SDLK_1 && code <= SDLK_9) sink({Kind::FollowPlace, {}, int(code - SDLK_0)});
  // Typed into a seed field where one shows; the keypad's digits too.
  if (code >= SDLK_0 && code <= SDLK_9) sink({Kind::TypeDigit, {}, int(code - SDLK_0)});
  // SDL orders the keypad's codes 1 to 9 and then 0, so KP_0 falls outside this range and has its
  // own line.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) sink({Kind::TypeDigit, {}, int(code - SDLK_KP_1) + 1});
  if (code == SDLK_KP_0) sink({Kind::TypeDigit, {}, 0});
  if (code == SDLK_BACKSPACE) sink({Kind::EraseDigit, {}, 0});
  if (code == SDLK_TAB) sink({Kind::FollowNext, {}, 0});  // and the focus moves, below
  if (code == SDLK_f) sink({Kind::FollowLeader, {}, 0});
  if (code == SDLK_r) sink({Kind::Replay, {}, 0});
  if (code == SDLK_c) sink({Kind::CycleCamera, {}, 1});
  if (Key key; uiKeyOf(code, key)) sink(uiKey(key, (e.keysym.mod & KMOD_SHIFT) != 0));
}

Gamepads::Gamepads() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

// Pads are kept by instance id, which stays with a pad while it is plugged in; a device index can
// shift as others come and go. Joysticks SDL has no controller mapping for are skipped.
void Gamepads::add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (pads_.count(id)) return;  // SDL also reports those there at start as added
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) pads_[id].controller = c;
}

bool Gamepads::read(const SDL_Event& e, const CommandSink& sink) {
  switch (e.type) {
    // For an added pad, which is a device index; for a removed one it is the instance id, and so
    // the map's key.
    case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN: {
      static constexpr std::pair<Uint8, Key> keys[] = {
          {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
          {SDL_CONTROLLER_BUTTON_A, Key::Enter},        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
          {SDL_CONTROLLER_BUTTON_START, Key::Escape}};
      for (auto [button, key] : keys)
        if (e.cbutton.button == button) sink(uiKey(key));
      // The shoulders go round the cameras: leader, director, following, one way or the other.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) sink({Kind::CycleCamera, {}, 1});
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) sink({Kind::CycleCamera, {}, -1});
      return true;
    }
    // Sends nothing, but still counts as a controller event.
    case SDL_CONTROLLERBUTTONUP: return true;
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      if (!x && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      bool& pushed = x ? it->second.pushedX : it->second.pushedY;
      const int v = e.caxis.value;
      // Two thresholds keep a shaky stick from firing repeatedly: 21000 sends Right once, 15000
      // changes nothing, 7000 arms it again. A jump straight from one side to the other sends
      // nothing until the stick has been near the centre. SDL's Y axis grows downwards, so
      // positive means Down.
      if (!pushed && (v >= kPush || v <= -kPush)) {
        pushed = true;
        sink(uiKey(x ? (v > 0 ? Key::Right : Key::Left) : (v > 0 ? Key::Down : Key::Up)));
      } else if (pushed && v < kRest && v > -kRest) {
        pushed = false;
      }
      return true;
    }
    default: return false;
  }
}

// With no current sound system, only the time is held.
void holdGame(engine::Runtime& rt, bool held) {
  rt.holdTime(held);
  if (engine::audio::SoundSystem* sound = engine::audio::SoundSystem::current()) sound->mixer().setPaused(held);
}

bool WindowPresence::read(const SDL_WindowEvent& e) {
  // Reports a change of the combined state, not of each flag: losing focus returns true,
  // minimising after that returns false, and restoring still returns false until the focus is
  // back.
  const bool before = held();
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    default: break;
  }
  return held() != before;
}

}  // namespace player
