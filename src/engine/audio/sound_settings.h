#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace engine::audio {

// The player's sound settings, for controls to bind: ToggleMute and SetVolume (a percent,
// 0 to 100). Both are saved at once. An optional label shows onText or offText.
class SoundSettings : public platform::Component {
 public:
  void sceneStart() override;
  void ToggleMute();
  void SetVolume(const std::string& percent);

  platform::ComponentRef<platform::Label> label;        // optional
  platform::ComponentRef<platform::Label> volumeLabel;  // optional: volumeText and the percent
  std::string onText = "Sound: on";
  std::string offText = "Sound: off";
  std::string volumeText = "Volume: ";

 private:
  void show(bool muted);
  void showVolume(int percent);
};

}  // namespace engine::audio
