#pragma once

#include "engine/ui/layout.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace engine::ui {

// Makes its object the root of a screen-space user interface: the scaler turns the window into
// reference pixels, the object itself is placed in that area by its layout, and every object
// below it by its own layout inside its parent. A canvas below another canvas is laid out as an
// ordinary element.
class Canvas : public platform::Component {
 public:
  void load() override;  // a bad field is logged; the scaler then uses that field's default
  Scaler scaler() const;

  float referenceWidth = 1920;   // reference pixels, > 0
  float referenceHeight = 1080;  // reference pixels, > 0
  float match = 0.5f;            // 0: match the window's width, 1: its height
  bool backQuits = false;        // Esc with no back control in sight asks the host to quit
};

// Canvas.
void registerUiComponents(platform::Registry& registry);

}  // namespace engine::ui
