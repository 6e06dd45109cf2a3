/*
 * Turns a racer code into flag visibility across the banks.
 */
#include "displays/flag_selector.h"

namespace marbles {

bool FlagSelector::Select(std::string_view code) const {
  const int k = rosterIndex(code);
  // An unknown code leaves the previously shown flags as they were.
  if (k < 0) return false;
  for (FlagBank* bank : banks_)
    for (std::size_t i = 0; i < bank->size(); ++i) (*bank)[i]->setActive(static_cast<int>(i) == k);
  return true;
}

}  // namespace marbles
