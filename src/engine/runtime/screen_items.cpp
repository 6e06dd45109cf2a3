// The screen's elements as the renderer draws them: each element's Image, stripes and Label,
// read from its object, or an overlay element's own look; the layout and the hover state come
// from the screen itself.

#include "engine/runtime/runtime_impl.h"
#include "platform/ui.h"

namespace engine {

void Runtime::Impl::fillScreenItems(DrawList& out) const {
  out.screenWidth = windowWidth;
  out.screenHeight = windowHeight;
  ui::Screen shown = screen();
  input.mark(shown);
  for (const ui::Element& e : shown.elements) {
    const Node* n = e.overlay ? nullptr : node(e.object);
    if (!e.overlay && !n) continue;
    ScreenItem item;
    item.x = e.rect.x;
    item.y = e.rect.y;
    item.w = e.rect.w;
    item.h = e.rect.h;
    item.button = e.kind == ui::Kind::Button;
    item.hovered = e.hovered;
    item.pressed = e.pressed;
    item.focused = e.focused;
    if (e.overlay) {
      const ui::OverlayElement& look = shown.overlayLooks[static_cast<std::size_t>(e.look)];
      item.hasImage = look.filled;
      item.colour = look.colour;
      item.snapshot = look.snapshot;
      if (!look.text.empty() && look.textSize > 0) {
        item.hasText = true;
        item.text = {look.text, look.textSize, look.textColour, look.align, platform::TextVerticalAlign::Middle, true};
      }
      out.screen.push_back(std::move(item));
      continue;
    }
    if (const auto* image = n->find<platform::Image>()) {
      item.hasImage = true;
      item.colour = image->colour();
      item.texture = image->texture;
      if (n->visual_ && (!n->visual_->stripes.colours.empty() || !n->visual_->texture.empty())) item.look = n->visual_;
    }
    if (const auto* label = n->find<platform::Label>(); label && !label->text().empty()) {
      item.hasText = true;
      item.text = {label->text(), label->size * e.scale, label->colour,
                   label->align,  label->verticalAlign,  label->wrap};
    }
    out.screen.push_back(std::move(item));
  }
}

}  // namespace engine
