#pragma once

// A flag display that watches one finish slot ("x1".."x4"). The podium places read their slot
// only when refreshed (getts); the panel places re-read it every frame before selecting. Both
// re-apply the selection of `a` on every frame, so the flags follow from the next frame on.

#include <string>

#include "displays/flag_selector.h"
#include "platform/component.h"
#include "state/roster.h"

namespace marbles {

class FinishSlotDisplay : public platform::Component {
 public:
  FlagBank bank;  // fields cze..swe
  std::string a;  // the code shown: the slot as last read

  // The selector points into this object's banks, so a copy would select the original's flags.
  FinishSlotDisplay(const FinishSlotDisplay&) = delete;
  FinishSlotDisplay& operator=(const FinishSlotDisplay&) = delete;

  // Reads the slot into a. Podium places extend it with their side effects. The panel places
  // all read theirs here too: the next frame would read it anyway, and one rule serves three.
  virtual void getts();

  int place() const { return place_; }

 protected:
  explicit FinishSlotDisplay(int place) : place_(place) {}
  void readSlot();
  void select() const { selector_->Select(a); }
  // A place with banks of its own selects through its own selector (one that outlives this).
  void selectWith(const FlagSelector& s) { selector_ = &s; }

 private:
  int place_;  // 1..4
  FlagSelector bankSelector_{&bank};
  const FlagSelector* selector_ = &bankSelector_;
};

}  // namespace marbles
