#pragma once

// The on-screen control of the camera during a race, for a player at a window: a button at the
// bottom left naming the camera in use; a press switches to the next (the leader camera, the
// director, following a racer, and round again).

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/overlay.h"

namespace engine::watch {

class CameraButton final : public ui::Overlay {
 public:
  // name: the camera in use, as the button shows it; next: switches to the next.
  CameraButton(std::function<std::string()> name, std::function<void()> next)
      : name_(std::move(name)), next_(std::move(next)) {}

  std::vector<ui::OverlayElement> elements(float width, float height) const override;
  void press(int action) override;

 private:
  std::function<std::string()> name_;
  std::function<void()> next_;
};

}  // namespace engine::watch
