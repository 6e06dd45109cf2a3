#pragma once

#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace engine::watch {

// The row of flags before a race: its buttons call Pick with a racer's code. The label shows
// the prompt, then the pick; once the race has started (or where nothing races) the row hides.
class PickRow : public platform::Component {
 public:
  void frame() override;
  void Pick(const std::string& code);

  platform::ComponentRef<platform::Label> label;  // optional
  std::string prompt = "Pick your winner";
  std::string picked = "Your pick: ";
};

// A label of the predictions: during a race the pick and, once the podium is known, what it
// scored; elsewhere (the standings) the tournament's prediction points.
class PredictionLabel : public platform::Component {
 public:
  void frame() override;

  platform::ComponentRef<platform::Label> label;
};

// "1st", "2nd", "3rd", "4th", "11th", "22nd".
std::string ordinal(int n);

// PickRow and PredictionLabel.
void registerWatchComponents(platform::Registry& registry);

}  // namespace engine::watch
