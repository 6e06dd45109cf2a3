#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace engine {

// The window's settings, for a settings screen's controls to bind: ToggleFullscreen, ToggleNames
// and ToggleCamera (the leader camera or the director, as races start), each carried out by the
// window (DisplayControls) and kept by it across launches, and ToggleFps, carried out by the
// scene's FpsSetting (headless too). Optional labels show what is on; headless, with no window,
// fullscreen, the names and the camera do nothing.
class DisplaySettings : public platform::Component {
 public:
  void sceneStart() override;
  void ToggleFullscreen();
  void ToggleNames();
  void ToggleFps();
  void ToggleCamera();

  platform::ComponentRef<platform::Label> fullscreenLabel;  // optional
  platform::ComponentRef<platform::Label> namesLabel;       // optional
  platform::ComponentRef<platform::Label> fpsLabel;         // optional
  platform::ComponentRef<platform::Label> cameraLabel;      // optional
  std::string fullscreenOnText = "Fullscreen: on";
  std::string fullscreenOffText = "Fullscreen: off";
  std::string namesOnText = "Names: on";
  std::string namesOffText = "Names: off";
  std::string fpsOnText = "Show FPS: on";
  std::string fpsOffText = "Show FPS: off";
  std::string leaderText = "Camera: leader";
  std::string directorText = "Camera: director";

 private:
  void show();
};

void registerDisplaySettings(platform::Registry& registry);

}  // namespace engine
