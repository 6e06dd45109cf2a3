/*
 * Decides once, from the first kProbeFrames frames, whether vsync really paces the window, and
 * from then on asks for pauses only if it does not.
 */
#include "frame_pacer.h"

#include <algorithm>
#include <cstdio>

namespace player {

FramePacer::FramePacer(bool vsyncSet, int refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60)) {
  if (!vsyncSet) {
    capped_ = decided_ = true;
    why_ = "the driver has no vsync";
  }
  probe_.reserve(kProbeFrames);
}

double FramePacer::pauseAfter(double busySeconds) {
  if (!decided_) {
    probe_.push_back(busySeconds);
    if (probe_.size() == std::size_t(kProbeFrames)) {
      decided_ = true;
      auto middle = probe_.begin() + kProbeFrames / 2;
      std::nth_element(probe_.begin(), middle, probe_.end());  // the median: a few slow frames do not decide
      if (*middle < kTooFast * period_) {
        capped_ = true;
        char text[96];
        std::snprintf(text, sizeof text, "vsync is not in effect (frames of %.1f ms at a %.1f ms refresh)",
                      *middle * 1e3, period_ * 1e3);
        why_ = text;
      }
    }
  }
  // At 60 Hz a capped frame that was busy for 4 ms pauses about 12.7 ms; one over the period
  // pauses none.
  return capped_ ? std::max(0.0, period_ - busySeconds) : 0.0;
}

}  // namespace player
