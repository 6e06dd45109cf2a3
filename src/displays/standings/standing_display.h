#pragma once

#include <string>
#include <string_view>

#include "displays/flag_selector.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace marbles {

// One place of the standings board: every frame it reads its standing slot, shows that racer's
// flag and, on a match only, writes the racer's points as "Nb" after the flags.
class StandingDisplay : public platform::Component {
 public:
  FlagBank bank;  // fields cze..swe
  platform::ComponentRef<platform::Label> text;
  std::string a;  // the slot's content as read this frame

  void frame() override;
  void getts();  // reads the slot into a, nothing else

  int place() const { return place_; }

  // The selector points into this object's bank, so a copy would select the original's flags.
  StandingDisplay(const StandingDisplay&) = delete;
  StandingDisplay& operator=(const StandingDisplay&) = delete;

 protected:
  explicit StandingDisplay(int place) : place_(place) {}

 private:
  int place_;  // 1..5
  FlagSelector selector_{&bank};
};

// The five places, one class each for the scene files; they differ only in their slot.
template <int Place>
class StandingPlace : public StandingDisplay {
 public:
  StandingPlace() : StandingDisplay(Place) {}
};

class pozice_T1 final : public StandingPlace<1> {
 public:
  static constexpr std::string_view kName = "pozice_T1";
};
class Pozice_T2 final : public StandingPlace<2> {
 public:
  static constexpr std::string_view kName = "Pozice_T2";
};
class Pozice_T3 final : public StandingPlace<3> {
 public:
  static constexpr std::string_view kName = "Pozice_T3";
};
class Pozice_T4 final : public StandingPlace<4> {
 public:
  static constexpr std::string_view kName = "Pozice_T4";
};
class Pozice_T5 final : public StandingPlace<5> {
 public:
  static constexpr std::string_view kName = "Pozice_T5";
};

}  // namespace marbles
