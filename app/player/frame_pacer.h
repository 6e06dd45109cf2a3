#pragma once

// The window's frame rate: vsync where it works, a cap at the display's rate where it does not.
// SDL may accept a swap interval that the driver then ignores (a virtual X server, some
// compositors), so the pacer also watches the frames: vsync in effect blocks each swap until
// the display's next refresh, and frames that take far less than a refresh mean it is not.

#include <string>
#include <vector>

namespace player {

class FramePacer {
 public:
  // vsyncSet: SDL accepted a swap interval of 1. refreshHz: the display's rate; 0 (unknown): 60.
  FramePacer(bool vsyncSet, int refreshHz);

  // After a frame is shown: busySeconds since the previous frame was shown (and any pause this
  // asked for ended). Returns the seconds to pause before the next frame: 0 while vsync paces.
  double pauseAfter(double busySeconds);
  bool capped() const { return capped_; }
  double period() const { return period_; }
  // Why frames are capped, once they are; "" until then.
  const std::string& why() const { return why_; }

  static constexpr int kProbeFrames = 30;  // frames watched before vsync is trusted
  // Frames of under this share of a refresh, in the middle of the probe, mean no vsync.
  static constexpr double kTooFast = 0.5;

 private:
  double period_;
  bool capped_ = false, decided_ = false;
  std::vector<double> probe_;
  std::string why_;
};

}  // namespace player
