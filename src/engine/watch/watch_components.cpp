#include "engine/watch/watch_components.h"

#include "engine/watch/race_watch.h"
#include "engine/watch/watch_keys.h"

namespace engine::watch {

std::string ordinal(int n) {
  const int tens = n % 100, units = n % 10;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) suffix = units == 1 ? "st" : units == 2 ? "nd" : units == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

void PickRow::frame() {
  RaceWatch* w = RaceWatch::current();
  if (!w || !w->racing() || !w->predictions().open()) {
    self().setActive(false);
    return;
  }
  if (platform::Label* l = label.get()) {
    const std::string& code = w->predictions().outcome().code;
    l->setText(code.empty() ? prompt : picked + code);
  }
}

void PickRow::Pick(const std::string& code) {
  if (RaceWatch* w = RaceWatch::current()) w->pick(code);
}

void PredictionLabel::frame() {
  platform::Label* l = label.get();
  const RaceWatch* w = RaceWatch::current();
  if (!l || !w) return;
  const PredictionTotals t = w->predictions().totals();
  if (!w->racing()) {
    l->setText("Prediction points: " + std::to_string(t.points) + " (" + std::to_string(t.right) + " of " +
               std::to_string(t.picks) + " picks right)");
    return;
  }
  const PickOutcome& o = w->predictions().outcome();
  if (o.code.empty()) {
    l->setText("");
  } else if (!o.decided) {
    l->setText("Your pick: " + o.code);
  } else {
    const std::string where = o.place == 0 ? "off the podium" : ordinal(o.place);
    l->setText("Your pick " + o.code + ": " + where + ", +" + std::to_string(o.points) + " (" +
               std::to_string(o.total) + " prediction points)");
  }
}

void registerWatchComponents(platform::Registry& registry) {
  platform::Registrar<PickRow>(registry, "PickRow")
      .field("label", &PickRow::label)
      .field("prompt", &PickRow::prompt)
      .field("picked", &PickRow::picked)
      .op("Pick", &PickRow::Pick);
  platform::Registrar<PredictionLabel>(registry, "PredictionLabel").field("label", &PredictionLabel::label);
}

}  // namespace engine::watch
