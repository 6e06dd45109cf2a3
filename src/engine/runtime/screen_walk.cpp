// The screen's walk: every visible element with its window rectangle, once in scene order.

#include <utility>
#include <vector>

#include "engine/runtime/button.h"
#include "engine/runtime/runtime_impl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "platform/ui.h"

namespace engine {

ui::Screen Runtime::Impl::screen() const {
  ui::Screen out;
  const float width = static_cast<float>(windowWidth), height = static_cast<float>(windowHeight);
  struct Visit {
    ObjectId id;
    ui::Rect parent;        // reference pixels of its canvas; unused outside a canvas
    float scale = 0;        // 0: not under a canvas
    bool portrait = false;  // its canvas is taller than wide
  };
  std::vector<Visit> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, {}, 0, false});
  while (!stack.empty()) {
    const Visit v = stack.back();
    stack.pop_back();
    const Node* n = node(v.id);
    if (!n || !n->live_ || n->destroyed_) continue;  // an inactive object hides its subtree
    float scale = v.scale;
    ui::Rect area = v.parent;
    bool portrait = v.portrait;
    if (scale == 0) {
      if (const auto* canvas = n->find<ui::Canvas>()) {
        scale = ui::canvasScale(canvas->scaler(), width, height);
        if (!(scale > 0)) continue;  // an empty window shows nothing
        area = {0, 0, width / scale, height / scale};
        portrait = height > width;
        out.backQuits = out.backQuits || canvas->backQuits;
      }
    }
    ui::Rect rect;
    if (scale > 0) {
      rect = ui::place(portrait && n->portraitLayout_ ? *n->portraitLayout_ : n->layout_, area);
      const Button* button = n->find<Button>();
      const bool image = n->find<platform::Image>() != nullptr;
      if (button || image || n->find<platform::Label>()) {
        const ui::Kind kind = button ? ui::Kind::Button : image ? ui::Kind::Image : ui::Kind::Label;
        out.elements.push_back({n->handle(),
                                n->path(),
                                kind,
                                {rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale},
                                scale,
                                button && button->back});
      }
    }
    for (auto c = n->children_.rbegin(); c != n->children_.rend(); ++c) stack.push_back({*c, rect, scale, portrait});
  }
  // The overlays lie over every canvas, each over those that came before it.
  for (const auto& [number, overlay] : overlays) {
    if (!(width > 0 && height > 0)) break;
    if (overlay->coversScreen()) out.backQuits = false;
    for (ui::OverlayElement& e : overlay->elements(width, height)) {
      ui::Element element;
      element.path = e.path;
      element.kind = e.kind;
      element.rect = e.rect;
      element.back = e.back && e.kind == ui::Kind::Button;
      element.overlay = number;
      element.look = static_cast<int>(out.overlayLooks.size());
      element.action = e.action;
      out.elements.push_back(std::move(element));
      out.overlayLooks.push_back(std::move(e));
    }
  }
  return out;
}

void Runtime::setLayout(platform::Object o, const ui::Layout& layout) {
  if (Node* n = impl_->node(o); n && !n->destroyed_) {
    n->layout_ = layout;
    n->portraitLayout_.reset();
  }
}

}  // namespace engine
