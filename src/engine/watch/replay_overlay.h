#pragma once

// The finish replay on the screen: after the winner's finish a "Replay" control at the bottom
// right (reading "Live" while it plays, to go back), a banner while it plays, and the photo of
// a close finish in a panel at the bottom left (on a tall screen above the controls), which a
// tap takes away. Laid out in the reference pixels of a default canvas, as the game's screens.

#include "engine/ui/overlay.h"

namespace engine::watch {

class FinishReplay;

class ReplayOverlay final : public ui::Overlay {
 public:
  explicit ReplayOverlay(FinishReplay& replay) : replay_(replay) {}

  enum Action { kToggle = 1, kDismissPhoto = 2 };
  std::vector<ui::OverlayElement> elements(float width, float height) const override;
  void press(int action) override;

 private:
  FinishReplay& replay_;
};

}  // namespace engine::watch
