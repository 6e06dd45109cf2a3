#pragma once

// Shows one racer's flag objects and hides the other fifteen. Owners re-apply it every frame;
// writing a flag to the value it has does nothing, so a repeat costs sixteen reads per bank.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "state/roster.h"

namespace marbles {

// Sixteen flag objects in roster order.
using FlagBank = std::array<platform::ObjectRef, kRacerCount>;

class FlagSelector {
 public:
  FlagSelector(std::initializer_list<FlagBank*> banks) : banks_(banks) {}

  // Shows code's flags in every bank, first bank first, in roster order. No match: writes
  // nothing and returns false. An unset flag reference (or one whose object is gone) throws a
  // SceneFault at that flag, so the flags before it have been written and the rest of the
  // application, later banks included, is abandoned.
  bool Select(std::string_view code) const;

 private:
  std::vector<FlagBank*> banks_;
};

// Registers a bank's sixteen fields named by the racer codes plus suffix ("cze", or "cze1").
template <class C>
void registerFlagBank(platform::Registrar<C>& r, FlagBank C::*bank, std::string_view suffix = "") {
  for (std::size_t i = 0; i < kRacerCount; ++i)
    r.template fieldAt<platform::ObjectRef>(std::string(kRoster[i]) + std::string(suffix),
                                            [bank, i](C& c) -> platform::ObjectRef& { return (c.*bank)[i]; });
}

}  // namespace marbles
