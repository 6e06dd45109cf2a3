#pragma once

// The podium's four places and the panel's three, each a flag display of one finish slot. The
// place is a value, not a type: every podium place shares one step's code, and so does every
// panel place. Places 2 and 4 and the panel's places add nothing but their number and name.

#include <array>
#include <cstdint>
#include <string_view>

#include "displays/finish_slot_display.h"

namespace marbles {

// Selects every frame from `a`, which only getts refreshes.
class PodiumPlace : public FinishSlotDisplay {
 public:
  static constexpr std::array<std::string_view, 4> kNames = {"poradi", "poradi2", "poradi3", "poradi4"};
  void frame() override { select(); }

 protected:
  explicit PodiumPlace(int place) : FinishSlotDisplay(place) {}
};

// Re-reads its slot every frame, then selects.
class PanelPlace : public FinishSlotDisplay {
 public:
  static constexpr std::array<std::string_view, 3> kNames = {"poradi_UI_T1", "poradi_UI_T2", "poradi_UI_T3"};
  void frame() override {
    readSlot();
    select();
  }

 protected:
  explicit PanelPlace(int place) : FinishSlotDisplay(place) {}
};

template <class Kind, int Place>
class PlainPlace final : public Kind {
 public:
  static constexpr std::string_view kName = Kind::kNames[Place - 1];
  PlainPlace() : Kind(Place) {}
};

using poradi2 = PlainPlace<PodiumPlace, 2>;
using poradi4 = PlainPlace<PodiumPlace, 4>;
using poradi_UI_T1 = PlainPlace<PanelPlace, 1>;
using poradi_UI_T2 = PlainPlace<PanelPlace, 2>;
using poradi_UI_T3 = PlainPlace<PanelPlace, 3>;

// Place 1: two flag banks showing the same racer, and the winner's confetti.
class poradi final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = kNames[0];

  platform::ObjectRef confet;
  FlagBank bank1;  // fields cze1..swe1

  poradi() : PodiumPlace(1) { selectWith(both_); }

  // Reads "x1" into a first, so the flags work even when confet is unset; then shows confet.
  void getts() override;

 private:
  FlagSelector both_{&bank, &bank1};
};

// Place 3; its refresh also picks the finish control by the tournament flag.
class poradi3 final : public PodiumPlace {
 public:
  static constexpr std::string_view kName = kNames[2];

  poradi3() : PodiumPlace(3) {}

  std::int32_t tx = 0;                // "t_" as read by the last getts
  platform::ObjectRef finishbutton;   // free play
  platform::ObjectRef finishbuttonT;  // tournament

  // Reads "x3" and "t_" before touching a button; any tx but 0 or 1 writes no button.
  void getts() override;
};

}  // namespace marbles
