/*
 * The slower path behind Select. A snapshot is kept only after a pass that altered no active flag,
 * so a new code usually takes two applications before later ones are skipped.
 */
#include "displays/flag_selector.h"

namespace marbles {

bool FlagSelector::unchangedSinceLast(std::string_view code) const {
  if (!still_ || stillAt_ != platform::activeChanges() || !sameCode(code, stillCode_)) return false;
  if (stillRefs_ == platform::ObjectRef::retargets()) return true;
  // Some reference was retargeted, perhaps elsewhere; equal ids show these banks were not
  // affected, and storing the new count restores Select's quick check.
  for (std::size_t b = 0; b < banks_.size(); ++b)
    for (std::size_t i = 0; i < kRacerCount; ++i)
      if ((*banks_[b])[i].object().id() != written_[b][i]) return false;
  stillRefs_ = platform::ObjectRef::retargets();
  return true;
}

bool FlagSelector::apply(std::string_view code) const {
  if (unchangedSinceLast(code)) return true;
  const int k = rosterIndex(code);
  if (k < 0) {
    missCode_ = code;
    missed_ = true;
    return false;
  }
  missed_ = false;
  // Cleared before writing, so a fault thrown midway cannot leave an old snapshot in force.
  still_ = false;
  const std::uint64_t before = platform::activeChanges();
  for (FlagBank* bank : banks_)
    for (std::size_t i = 0; i < bank->size(); ++i) (*bank)[i]->setActive(static_cast<int>(i) == k);
  if (platform::activeChanges() != before) return true;  // the next application must look again
  for (std::size_t b = 0; b < banks_.size(); ++b)
    for (std::size_t i = 0; i < kRacerCount; ++i) written_[b][i] = (*banks_[b])[i].object().id();
  stillCode_ = code;
  still_ = true;
  stillAt_ = before;
  stillRefs_ = platform::ObjectRef::retargets();
  return true;
}

}  // namespace marbles
