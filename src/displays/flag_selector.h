#pragma once

// Shows one racer's flag objects and hides the other fifteen. Owners re-apply it every frame.
// An application that changed nothing is not repeated while the same code is asked, the banks
// hold the same objects (no reference has been retargeted since, or those of the banks name
// the same objects) and no object's active flag has changed since: it would change nothing
// again. Anything else writes all sixteen flags of every bank.

#include <array>
#include <cstdint>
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
  FlagSelector(std::initializer_list<FlagBank*> banks) : banks_(banks), written_(banks_.size()) {}

  // Shows code's flags in every bank, first bank first, in roster order. No match: writes
  // nothing and returns false. An unset flag reference (or one whose object is gone) throws a
  // SceneFault at that flag, so the flags before it have been written and the rest of the
  // application, later banks included, is abandoned.
  bool Select(std::string_view code) const {
    // The common case, in place: nothing changed since an application of the same code.
    if (still_ && stillAt_ == platform::activeChanges() && stillRefs_ == platform::ObjectRef::retargets() &&
        sameCode(code, stillCode_))
      return true;
    // No racer's code, as the last time it was asked: still none, and nothing to write. The
    // places show an empty slot for most of a race.
    if (missed_ && sameCode(code, missCode_)) return false;
    return apply(code);
  }

 private:
  bool apply(std::string_view code) const;
  using BankIds = std::array<platform::ObjectId, kRacerCount>;
  bool unchangedSinceLast(std::string_view code) const;

  std::vector<FlagBank*> banks_;
  // The last application that changed nothing: its code, the objects it wrote, the count of
  // active changes after it. still_ false: none, or something has changed since.
  mutable std::vector<BankIds> written_;
  mutable std::string stillCode_;
  mutable bool still_ = false;
  mutable std::uint64_t stillAt_ = 0;
  mutable std::uint64_t stillRefs_ = 0;  // ObjectRef::retargets() when the banks last compared equal
  mutable std::string missCode_;         // the last code asked that is no racer's, while missed_
  mutable bool missed_ = false;
};

// Registers a bank's sixteen fields named by the racer codes plus suffix ("cze", or "cze1").
template <class C>
void registerFlagBank(platform::Registrar<C>& r, FlagBank C::*bank, std::string_view suffix = "") {
  for (std::size_t i = 0; i < kRacerCount; ++i)
    r.template fieldAt<platform::ObjectRef>(std::string(kRoster[i]) + std::string(suffix),
                                            [bank, i](C& c) -> platform::ObjectRef& { return (c.*bank)[i]; });
}

}  // namespace marbles
