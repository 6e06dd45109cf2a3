/*
 * Turns pointer and key events into a press or a quit request, resolved against the Screen passed
 * with each call. Between calls it keeps each pointer's last position and the target it went down
 * on, plus the focused target. These are Targets rather than element addresses, so they carry over
 * from one Screen to the next, and mark() projects them back onto the elements.
 */
#include "engine/ui/input.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::ui {

namespace {

Target reachedAt(const Screen& s, float x, float y) {
  const Element* e = hitTest(s.elements, x, y);
  return e ? e->target() : Target{};
}

// The pointers lead into s.elements, so the list is good only while that screen stays unchanged.
std::vector<const Element*> reachableButtons(const Screen& s) {
  std::vector<const Element*> out;
  for (const Element& e : s.elements)
    if (e.kind == Kind::Button && reachable(s.elements, e)) out.push_back(&e);
  return out;
}

int indexOf(const std::vector<const Element*>& list, const Target& t) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->target() == t) return static_cast<int>(i);
  return -1;
}

// The nearest button from `from` in direction (dx, dy): distance along the way, with a
// sideways step counted double, so a button straight ahead wins over a nearer diagonal one.
const Element* nearestToward(const std::vector<const Element*>& list, const Element& from, float dx, float dy) {
  const Vec2 c = from.rect.centre();
  const Element* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Element* e : list) {
    if (e == &from) continue;
    const Vec2 o = e->rect.centre();
    const float vx = o.x - c.x, vy = o.y - c.y;
    const float along = vx * dx + vy * dy;
    // Skips buttons behind or level with the start.
    if (!(along > 0.5f)) continue;
    // Going right, a button at (100, 0) from the start scores 100, while one at (40, 40) scores 40
    // + 2 * 40 = 120 and loses although it is nearer. On a tie the earlier one in the list stays.
    const float score = along + 2 * std::fabs(vx * dy - vy * dx);
    if (score < bestScore) {
      bestScore = score;
      best = e;
    }
  }
  return best;
}

}  // namespace

Input::Outcome Input::pointer(const PointerEvent& ev, const Screen& s) {
  Outcome out;
  auto it = pointers_.find(ev.pointer);
  if (ev.action == PointerAction::Leave) {
    if (it != pointers_.end()) pointers_.erase(it);
    return out;
  }
  if (it == pointers_.end()) {
    // A pointer takes a slot with its first event, even a Move, and keeps it after Up until it
    // leaves.
    if (static_cast<int>(pointers_.size()) >= kMaxPointers) return out;
    it = pointers_.emplace(ev.pointer, Pointer{}).first;
  }
  Pointer& p = it->second;
  p.x = ev.x;
  p.y = ev.y;
  switch (ev.action) {
    case PointerAction::Down:
      p.down = true;
      p.target = reachedAt(s, ev.x, ev.y);
      break;
    case PointerAction::Up:
      // Without a Down on some target first, coming up over a button presses nothing.
      if (p.down && !p.target.empty() && reachedAt(s, ev.x, ev.y) == p.target) out.press = p.target;
      p.down = false;
      p.target = {};
      break;
    case PointerAction::Move:
    case PointerAction::Leave: break;
  }
  return out;
}

Input::Outcome Input::key(const KeyEvent& ev, const Screen& s) {
  Outcome out;
  const std::vector<const Element*> buttons = reachableButtons(s);
  // -1 when nothing is focused or the focused button is no longer reachable; Tab and the arrows
  // then start afresh.
  const int at = indexOf(buttons, focus_);
  const int n = static_cast<int>(buttons.size());
  auto focusOn = [&](const Element* e) { focus_ = e ? e->target() : Target{}; };
  switch (ev.key) {
    case Key::Tab:
      if (n == 0)
        focusOn(nullptr);
      else if (at < 0)
        focusOn(buttons[ev.shift ? n - 1 : 0]);
      else
        focusOn(buttons[(at + (ev.shift ? n - 1 : 1)) % n]);
      break;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down: {
      if (at < 0) {
        focusOn(n > 0 ? buttons[0] : nullptr);
        break;
      }
      const float dx = ev.key == Key::Left ? -1.0f : ev.key == Key::Right ? 1.0f : 0.0f;
      const float dy = ev.key == Key::Up ? -1.0f : ev.key == Key::Down ? 1.0f : 0.0f;
      // With no button that way, the focus stays where it is.
      if (const Element* next = nearestToward(buttons, *buttons[static_cast<std::size_t>(at)], dx, dy)) focusOn(next);
      break;
    }
    case Key::Enter:
    case Key::Space:
      if (at >= 0) out.press = buttons[static_cast<std::size_t>(at)]->target();
      break;
    case Key::Escape:
      // Walks from the last drawn to the first, so the topmost back control wins; returning at
      // once keeps quit for screens without one.
      for (auto e = buttons.rbegin(); e != buttons.rend(); ++e)
        if ((*e)->back) {
          out.press = (*e)->target();
          return out;
        }
      out.quit = s.backQuits;
      break;
  }
  return out;
}

void Input::mark(Screen& s) const {
  for (Element& e : s.elements) {
    if (e.kind != Kind::Button) continue;
    const Target id = e.target();
    for (const auto& [pointerId, p] : pointers_) {
      if (reachedAt(s, p.x, p.y) != id) continue;
      // Hovered and pressed are only switched on here, while focused is assigned either way.
      e.hovered = true;
      // Dragging off the button drops the pressed look, and dragging back restores it while the
      // pointer is still down.
      e.pressed = e.pressed || (p.down && p.target == id);
    }
    e.focused = id == focus_ && reachable(s.elements, e);
  }
}

}  // namespace engine::ui
