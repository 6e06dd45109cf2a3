/*
 * Checks a canvas's scaling fields and supplies the values used for layout. load() only reports
 * bad fields and leaves them unchanged; scaler() applies the same two tests on each call, so a
 * field changed after loading is covered too.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <string>

#include "platform/host.h"

namespace engine::ui {

namespace {
bool goodSize(float v) { return std::isfinite(v) && v > 0; }
// NaN fails both comparisons and so counts as bad.
bool goodMatch(float v) { return v >= 0 && v <= 1; }
}  // namespace

void Canvas::load() {
  const struct {
    const char* field;
    bool ok;
    const char* rule;
  } checks[] = {{"referenceWidth", goodSize(referenceWidth), "must be more than 0"},
                {"referenceHeight", goodSize(referenceHeight), "must be more than 0"},
                {"match", goodMatch(match), "must be between 0 and 1"}};
  for (const auto& c : checks)
    if (!c.ok)
      platform::logError("Canvas on '" + self().path() + "', field '" + c.field + "': " + c.rule +
                         "; the default is used");
}

Scaler Canvas::scaler() const {
  const Scaler defaults;
  // Each field falls back alone: a match of 2 takes the default match but keeps a valid width and
  // height.
  return {goodSize(referenceWidth) ? referenceWidth : defaults.referenceWidth,
          goodSize(referenceHeight) ? referenceHeight : defaults.referenceHeight,
          goodMatch(match) ? match : defaults.match};
}

void registerUiComponents(platform::Registry& registry) {
  platform::Registrar<Canvas>(registry, "Canvas")
      .field("referenceWidth", &Canvas::referenceWidth)
      .field("referenceHeight", &Canvas::referenceHeight)
      .field("match", &Canvas::match)
      .field("backQuits", &Canvas::backQuits);
}

}  // namespace engine::ui
