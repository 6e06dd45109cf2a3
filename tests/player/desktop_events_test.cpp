// The window's keys, a gamepad (SDL's virtual joystick) and focus read into what the game does.

#include "desktop_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound_system.h"

namespace {

using engine::ui::Key;
using player::Command;
using Kind = Command::Kind;

// The expected command for a key passed to the interface: shift travels beside the key, and the
// number stays 0.
Command ui(Key key, bool shift = false) { return {Kind::UiKey, {key, shift}, 0}; }
// The expected command of any other kind, with an empty key part. What `place` means depends on
// the kind: a rank to follow, a digit typed, or a camera step of 1 or -1.
Command of(Kind kind, int place = 0) { return {kind, {}, place}; }

// Fills in the event by hand and gives it straight to readKey, so no window or event queue takes
// part. The commands are collected in the order readKey emits them.
std::vector<Command> keyCommands(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_KeyboardEvent e{};
  e.type = SDL_KEYDOWN;
  e.repeat = repeat ? 1 : 0;
  e.keysym.sym = code;
  e.keysym.mod = mod;
  std::vector<Command> out;
  player::readKey(e, [&out](const Command& c) { out.push_back(c); });
  return out;
}

TEST(DesktopKeys, EachKeyReadsIntoItsCommands) {
  const struct {
    const char* name;
    SDL_Keycode code;
    Uint16 mod;
    std::vector<Command> commands;
  } cases[] = {
      {"F11", SDLK_F11, KMOD_NONE, {of(Kind::ToggleFullscreen)}},
      {"Alt+Enter switches and presses nothing", SDLK_RETURN, KMOD_LALT, {of(Kind::ToggleFullscreen)}},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, {of(Kind::ToggleFullscreen)}},
      {"Enter", SDLK_RETURN, KMOD_NONE, {ui(Key::Enter)}},
      {"Shift+Tab follows the next racer and moves the focus back",
       SDLK_TAB,
       KMOD_LSHIFT,
       {of(Kind::FollowNext), ui(Key::Tab, true)}},
      {"3 follows the third and types a 3 where a seed field shows",
       SDLK_3,
       KMOD_NONE,
       {of(Kind::FollowPlace, 3), of(Kind::TypeDigit, 3)}},
      {"0 only types", SDLK_0, KMOD_NONE, {of(Kind::TypeDigit, 0)}},
      {"the keypad's 7", SDLK_KP_7, KMOD_NONE, {of(Kind::TypeDigit, 7)}},
      {"the keypad's 0", SDLK_KP_0, KMOD_NONE, {of(Kind::TypeDigit, 0)}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {of(Kind::EraseDigit)}},
      {"F", SDLK_f, KMOD_NONE, {of(Kind::FollowLeader)}},
      {"C goes on to the next camera", SDLK_c, KMOD_NONE, {of(Kind::CycleCamera, 1)}},
      {"N", SDLK_n, KMOD_NONE, {of(Kind::ToggleNameTags)}},
      {"R", SDLK_r, KMOD_NONE, {of(Kind::Replay)}},
      {"Back", SDLK_AC_BACK, KMOD_NONE, {ui(Key::Escape)}},
      {"a key of no use", SDLK_q, KMOD_NONE, {}},
  };
  // Whole lists are compared, so an extra, missing or reordered command fails. Shift+Tab must give
  // FollowNext first and the Tab key second, and Q must give an empty list.
  for (const auto& c : cases) EXPECT_EQ(keyCommands(c.code, c.mod), c.commands) << c.name;
  // Without this rule, holding F11 would keep switching fullscreen on and off.
  EXPECT_EQ(keyCommands(SDLK_F11, KMOD_NONE, true), std::vector<Command>{}) << "a held key's repeats";
}

// `changed` is what read() returns: whether this event flipped held(). Losing focus holds the
// game, so minimising after it changes nothing. Regaining focus while still minimised changes
// nothing either, and restoring then lets go.
TEST(WindowPresence, MinimisedOrOutOfFocusTheGameIsHeldUntilBoth) {
  player::WindowPresence presence;
  EXPECT_FALSE(presence.held());
  const struct {
    Uint8 event;
    bool changed, held;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true, true},    {SDL_WINDOWEVENT_MINIMIZED, false, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false, true}, {SDL_WINDOWEVENT_RESTORED, true, false},
      {SDL_WINDOWEVENT_MOVED, false, false},       {SDL_WINDOWEVENT_HIDDEN, true, true},
      {SDL_WINDOWEVENT_SHOWN, true, false},
  };
  // One presence takes the events in turn, so each row starts from the state the rows above it
  // left, and their order matters.
  for (const auto& s : steps) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = s.event;
    EXPECT_EQ(presence.read(e), s.changed) << int(s.event);
    EXPECT_EQ(presence.held(), s.held) << int(s.event);
  }
}

// Held, no scaled time passes and the sound's voices wait; let go, the game's own time scale
// (set meanwhile) applies.
TEST(WindowPresence, AHeldGameTakesNoScaledTimeAndResumesAsItWas) {
  engine::Runtime rt;
  // Declared after the runtime it is built on, so it is destroyed first.
  engine::audio::SoundSystem sound(rt);
  rt.addScene("s", R"({"objects": []})");
  ASSERT_TRUE(rt.start("s"));
  // A scale other than 1 makes the frame's 2/60 show that scaling works before the hold is tested.
  rt.setTimeScale(2);
  rt.frame();
  EXPECT_FLOAT_EQ(rt.deltaTime(), 2.0f / 60);

  player::holdGame(rt, true);
  EXPECT_TRUE(sound.mixer().paused());
  // The new scale is stored and can be read back, yet the frames still take no time. A hold made
  // by merely setting the scale to 0 would be undone here.
  rt.setTimeScale(0.5f);
  rt.frames(3);
  EXPECT_EQ(rt.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(rt.timeScale(), 0.5f);

  player::holdGame(rt, false);
  EXPECT_FALSE(sound.mixer().paused());
  rt.frame();
  // The step follows the 0.5 set during the hold, not the 2 that applied when it began.
  EXPECT_FLOAT_EQ(rt.deltaTime(), 0.5f / 60);
}

// A gamepad as SDL sees one plugged in: a virtual joystick of a game controller's buttons and
// axes, driven by the test.
class GamepadTest : public ::testing::Test {
 protected:
  // The order matters: the subsystem starts, the virtual pad is attached, `pads` is made, and
  // pumping delivers the arrival event that lets it open the pad. Where SDL cannot start, the test
  // is skipped with `device` still -1.
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Marbles test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    pads.emplace();
    pump();  // the pad's arrival
    ASSERT_EQ(pads->open(), 1u);
    // SDL finds a joystick by instance ID only once it is opened, so this lookup has to follow the
    // check that `pads` opened one.
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
  }
  // The pads go first, while the device and SDL's subsystem still exist. This also runs after a
  // skipped SetUp, hence the check on `device`.
  void TearDown() override {
    pads.reset();
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // The update turns the virtual pad's state into SDL events; the loop then empties the queue
  // through `pads` and returns what they gave.
  std::vector<Command> pump() {
    SDL_JoystickUpdate();
    std::vector<Command> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads->read(e, [&out](const Command& c) { out.push_back(c); });
    return out;
  }
  // Returns the commands of the press alone. The release is pumped too, so the button is up and
  // the queue empty before the next call.
  std::vector<Command> press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick, b, SDL_PRESSED);
    std::vector<Command> out = pump();
    SDL_JoystickSetVirtualButton(joystick, b, SDL_RELEASED);
    pump();
    return out;
  }
  // Leaves the axis where it was put, so the next call moves on from there.
  std::vector<Command> stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    return pump();
  }

  // -1 means nothing is attached, and TearDown then detaches nothing.
  int device = -1;
  // Borrowed from SDL and not closed here.
  SDL_Joystick* joystick = nullptr;
  std::optional<player::Gamepads> pads;
};

TEST_F(GamepadTest, ButtonsDriveTheFocusAndTheCameraAsKeysDo) {
  const struct {
    SDL_GameControllerButton button;
    std::vector<Command> commands;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {ui(Key::Up)}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {ui(Key::Right)}},
      {SDL_CONTROLLER_BUTTON_A, {ui(Key::Enter)}},
      {SDL_CONTROLLER_BUTTON_B, {ui(Key::Escape)}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {of(Kind::CycleCamera, 1)}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {of(Kind::CycleCamera, -1)}},
      {SDL_CONTROLLER_BUTTON_Y, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(press(c.button), c.commands) << int(c.button);
}

TEST_F(GamepadTest, TheStickMovesTheFocusOncePerPush) {
  // One short of the threshold is not yet a push.
  EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, player::Gamepads::kPush - 1), std::vector<Command>{});
  EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), std::vector<Command>{ui(Key::Right)});
  EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, player::Gamepads::kPush + 100), std::vector<Command>{}) << "still pushed";
  // Back to the middle, so that the next move is a fresh push.
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTX, -32768), std::vector<Command>{ui(Key::Left)});
  // The other axis is still fully left here and must not give Left again.
  EXPECT_EQ(stick(SDL_CONTROLLER_AXIS_LEFTY, -32768), std::vector<Command>{ui(Key::Up)});
}

TEST_F(GamepadTest, APadThatGoesIsClosed) {
  SDL_JoystickDetachVirtual(device);
  // Already detached, so TearDown must not do it a second time.
  device = -1;
  // The removal reaches `pads` as an event, so the count is right only after pumping.
  pump();
  EXPECT_EQ(pads->open(), 0u);
}

}  // namespace
