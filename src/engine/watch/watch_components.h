#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/visual.h"
#include "engine/watch/predictions.h"
#include "engine/watch/race_order.h"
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

// Shows the places panel only once this race has a finisher: until then the game's panel may still
// show the last race's places, read from its slots before the race's erase emptied them.
class PlacesShown : public platform::Component {
 public:
  void frame() override;

  platform::ObjectRef places;
};

// A label of the predictions: during a race, once picks have closed (till then the pick row
// shows the pick), the pick and, once the podium is known, what it scored; elsewhere (the
// standings) the tournament's prediction points. An optional backing, an object drawn behind
// the line, keeps it legible over the scene: it is shown while the line has text.
class PredictionLabel : public platform::Component {
 public:
  void frame() override;

  platform::ComponentRef<platform::Label> label;
  platform::ObjectRef backing;

 private:
  void show(platform::Label& l, const std::string& text);

  // What the text was last made of: it is made again only when that changes.
  struct Shown {
    bool racing = false;
    PredictionTotals totals;
    PickOutcome outcome;
    bool open = false;  // picks open: the pick row shows the pick
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  std::optional<Shown> shown_;
  platform::Label* shownOn_ = nullptr;
};

// The side list of the race order: rows named row1, row2, ... under its object, one per place,
// each with a "flag" showing the racer's flag and a "name" with a Label of the place, the code
// and, once the racer finished, its time (or "out" once it left the race unplaced); both are Buttons whose calls Follow the row's place.
// The followed racer's name is shown in the highlight colour. Hidden where nothing races.
// With shortRows, the list shows only the first places and, below them, the player's pick and
// the racer followed wherever they are, so it covers little of the race; Toggle opens it fully
// and closes it again.
class OrderList : public platform::Component {
 public:
  void sceneStart() override;
  void frame() override;
  void Follow(const std::string& row);  // the place that row shows; "1" is the leader: the leader camera again
  void Toggle();

  platform::Colour highlight{0.96f, 0.62f, 0.04f, 1};  // the followed racer's name
  platform::Colour plain{0.20f, 0.25f, 0.33f, 1};
  std::int32_t shortRows = 0;  // 0: every place
  platform::ComponentRef<platform::Label> toggleLabel;
  std::string openText = "All places", closeText = "Fewer places";

 private:
  struct Row {
    platform::Object object;
    int rank = -1;  // the place it shows, from 0; -1: hidden
    platform::Object flag;
    platform::Label* text = nullptr;
    platform::Image* name = nullptr;
    std::string code;   // whose flag it shows
    bool kept = false;  // that flag as kept from a racer no longer in the scene
    std::string named;  // whose name and time it shows: redrawn only when that changes
    bool finished = false, out = false, followed = false;
  };
  void show(Row& row, const RacerState& racer, int place, bool followed);
  bool showFlag(Row& row, const RacerState& racer);  // false: no marble of the racer to take it from
  std::vector<Row> rows_;
  std::vector<std::size_t> unflagged_;  // rows still without their racer's flag
  std::string text_;                    // a row's text as it is made, kept to reuse its memory
  scene::Visual look_;                  // and a flag's look
  // Each racer's flag as last found on its marble: a racer gone from the scene keeps its flag.
  struct Look {
    std::string code;
    scene::Stripes stripes;
    std::string texture;
    platform::Colour colour;
    bool hasColour = false;
  };
  std::vector<Look> looks_;
  // What the rows last showed: the order's revision and the racer followed. Unchanged, only the
  // rows still without their racer's flag need a look.
  struct Shown {
    const RaceOrder* order = nullptr;
    std::uint64_t revision = 0;
    const platform::SceneObject* followed = nullptr;
    std::string pick;
    bool open = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  std::optional<Shown> shown_;
  bool open_ = false;
  std::vector<int> ranks_;  // the places the rows show, kept to reuse its memory
};

// "1st", "2nd", "3rd", "4th", "11th", "22nd".
std::string ordinal(int n);

// PickRow, PredictionLabel, OrderList and HallOfFame.
void registerWatchComponents(platform::Registry& registry);

}  // namespace engine::watch
