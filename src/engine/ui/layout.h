#pragma once

// Screen layout of the user interface, in one place for drawing and hit testing. Rectangles
// are in pixels with the origin at the top left and y growing down. An element sits in its
// parent's rectangle by anchors (fractions of the parent), a pivot (a fraction of itself), an
// offset and a size in reference pixels; a canvas scaler maps reference pixels to the window.

namespace engine::ui {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(Vec2, Vec2) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  float right() const { return x + w; }
  float bottom() const { return y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  // Half-open: a point on the right or bottom edge belongs to the next rectangle.
  bool contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool overlaps(const Rect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
  bool within(const Rect& o) const { return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The scene field "layout" of an object under a canvas. The defaults fill the parent.
struct Layout {
  Vec2 anchorMin{0, 0};    // fractions of the parent's rectangle, 0..1, x right and y down
  Vec2 anchorMax{1, 1};    // >= anchorMin; equal anchors pin a point, apart they stretch
  Vec2 pivot{0.5f, 0.5f};  // the point of the element that offset places, as fractions of it
  Vec2 offset{0, 0};       // reference pixels from the anchors' point (lerp by pivot) to the pivot
  Vec2 size{0, 0};         // reference pixels added to the anchors' span (the whole size when pinned)
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The element's rectangle inside parent, in the parent's units. A negative size ends at 0.
Rect place(const Layout& layout, const Rect& parent);

// How a canvas maps its reference resolution to a window.
struct Scaler {
  float referenceWidth = 1920;
  float referenceHeight = 1080;
  float match = 0.5f;  // 0: scale by width, 1: by height, between: a geometric blend
};

// Window pixels per reference pixel for a window of width x height pixels; 0 for an empty window.
float canvasScale(const Scaler& scaler, float width, float height);

}  // namespace engine::ui
