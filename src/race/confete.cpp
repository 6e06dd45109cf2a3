#include "race/confete.h"

#include <string>
#include <string_view>

namespace marbles {

namespace {
constexpr std::array<std::string_view, 3> kPairTags = {"c1", "c2", "c3"};
}

void confete::triggerEnter(platform::Object entrant) {
  const std::string tag = entrant->tag();  // every test sees the tag as it was on entry
  for (std::size_t p = 0; p < kPairTags.size(); ++p) {
    if (tag != kPairTags[p]) continue;
    a[2 * p]->setActive(true);
    a[2 * p + 1]->setActive(true);
  }
}

}  // namespace marbles
