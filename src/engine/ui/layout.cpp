/*
 * Places a rectangle inside its parent, each axis on its own, and computes the scale between
 * reference and window pixels.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// One axis: the parent's span [from, from + span) and the layout's values on that axis.
void axis(float from, float span, float aMin, float aMax, float pivot, float offset, float size, float& pos,
          float& extent) {
  const float lo = from + aMin * span;
  const float hi = from + aMax * span;
  extent = std::max(0.0f, hi - lo + size);
  // With a span of 0 to 1000, both anchors and the pivot at 0.5, size 200 and no offset, extent is
  // 200 and pos 500 - 100 = 400.
  const float pivotAt = lo + (hi - lo) * pivot + offset;
  pos = pivotAt - pivot * extent;
}
}  // namespace

Rect place(const Layout& l, const Rect& parent) {
  Rect r;
  axis(parent.x, parent.w, l.anchorMin.x, l.anchorMax.x, l.pivot.x, l.offset.x, l.size.x, r.x, r.w);
  axis(parent.y, parent.h, l.anchorMin.y, l.anchorMax.y, l.pivot.y, l.offset.y, l.size.y, r.y, r.h);
  return r;
}

float canvasScale(const Scaler& s, float width, float height) {
  if (!(width > 0) || !(height > 0)) return 0;
  const float byWidth = std::log2(width / s.referenceWidth);
  const float byHeight = std::log2(height / s.referenceHeight);
  const float m = std::clamp(s.match, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving alike: twice the reference width and half its
  // height at match 0.5 give 1.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

}  // namespace engine::ui
