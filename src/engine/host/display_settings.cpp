/*
 * Carries a settings screen's switches to the window or to FpsSetting and keeps the labels in
 * step. Each toggle reads the present state, asks for the opposite and then calls show, which
 * reads everything afresh, so a label tells what is reported and not what was asked for.
 */
#include "engine/host/display_settings.h"

#include "engine/host/display_controls.h"
#include "engine/host/fps_setting.h"
#include "engine/runtime/runtime.h"

namespace engine {

// The labels change only here and after a toggle, so the component needs no frame calls.
void DisplaySettings::sceneStart() {
  setFrameEnabled(false);
  show();
}

void DisplaySettings::ToggleFullscreen() {
  if (DisplayControls* c = DisplayControls::current()) c->setFullscreen(!c->fullscreen());
  show();
}

void DisplaySettings::ToggleNames() {
  if (DisplayControls* c = DisplayControls::current()) c->setNameTags(!c->nameTags());
  show();
}

// Works without a window, but changes nothing when the scene has no FpsSetting.
void DisplaySettings::ToggleFps() {
  if (Runtime* rt = Runtime::of(*this))
    if (auto* fps = dynamic_cast<FpsSetting*>(rt->findComponent("FpsSetting"))) fps->Toggle();
  show();
}

void DisplaySettings::ToggleCamera() {
  if (DisplayControls* c = DisplayControls::current()) c->setDirector(!c->director());
  show();
}

void registerDisplaySettings(platform::Registry& registry) {
  platform::Registrar<DisplaySettings>(registry, "DisplaySettings")
      .field("fullscreenLabel", &DisplaySettings::fullscreenLabel)
      .field("namesLabel", &DisplaySettings::namesLabel)
      .field("cameraLabel", &DisplaySettings::cameraLabel)
      .field("fullscreenOnText", &DisplaySettings::fullscreenOnText)
      .field("fullscreenOffText", &DisplaySettings::fullscreenOffText)
      .field("namesOnText", &DisplaySettings::namesOnText)
      .field("namesOffText", &DisplaySettings::namesOffText)
      .field("fpsLabel", &DisplaySettings::fpsLabel)
      .field("fpsOnText", &DisplaySettings::fpsOnText)
      .field("fpsOffText", &DisplaySettings::fpsOffText)
      .field("leaderText", &DisplaySettings::leaderText)
      .field("directorText", &DisplaySettings::directorText)
      .op("ToggleFullscreen", &DisplaySettings::ToggleFullscreen)
      .op("ToggleNames", &DisplaySettings::ToggleNames)
      .op("ToggleFps", &DisplaySettings::ToggleFps)
      .op("ToggleCamera", &DisplaySettings::ToggleCamera);
}

// With no window the labels read fullscreen off, names on and the leader camera. The FPS state
// comes from the save store and not from FpsSetting, so it is right in a scene without one; any
// value but 1 counts as off.
void DisplaySettings::show() {
  const DisplayControls* c = DisplayControls::current();
  const bool fullscreen = c && c->fullscreen(), names = !c || c->nameTags();
  if (fullscreenLabel) fullscreenLabel->setText(fullscreen ? fullscreenOnText : fullscreenOffText);
  if (namesLabel) namesLabel->setText(names ? namesOnText : namesOffText);
  Runtime* rt = Runtime::of(*this);
  const bool fps = rt && rt->saveStore().GetInt(kShowFpsKey) == 1;
  if (fpsLabel) fpsLabel->setText(fps ? fpsOnText : fpsOffText);
  if (cameraLabel) cameraLabel->setText(c && c->director() ? directorText : leaderText);
}

}  // namespace engine
