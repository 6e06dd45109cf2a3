// The screen's elements: hit tests, their rectangles as text, and which a tap can reach.

#include "engine/ui/screen.h"

#include <cmath>
#include <vector>

namespace engine::ui {

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Button: return "Button";
    case Kind::Image: return "Image";
    case Kind::Label: return "Label";
  }
  return "Label";
}

// Walks backwards because the last element drawn is the topmost. The first Button or Image
// containing the point ends the search, so an Image hides a Button beneath it.
const Element* hitTest(const std::vector<Element>& elements, float x, float y) {
  for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
    if (e->kind == Kind::Label || !e->rect.contains(x, y)) continue;
    return e->kind == Kind::Button ? &*e : nullptr;
  }
  return nullptr;
}

std::string rectLines(const Screen& screen) {
  std::string out;
  for (const Element& e : screen.elements) {
    const long x = std::lround(e.rect.x), y = std::lround(e.rect.y);
    // The size is the difference of rounded edges: x 10.4 and width 10.4 give 10 and 11, and a
    // neighbour starting at 20.8 prints 21.
    const long w = std::lround(e.rect.right()) - x, h = std::lround(e.rect.bottom()) - y;
    out += e.path + " " + kindName(e.kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + "\n";
  }
  return out;
}

// Compares targets, not addresses, so a copy of an element still matches.
bool reachable(const std::vector<Element>& elements, const Element& e) {
  const Vec2 c = e.rect.centre();
  const Element* hit = hitTest(elements, c.x, c.y);
  return hit && hit->target() == e.target();
}

}  // namespace engine::ui
