/*
 * Draws x, then switches every prop by whether its index plus one equals x.
 */
#include "race/random.h"

#include "platform/host.h"

namespace marbles {

void random::randoms() {
  x = platform::host().randomRange(1, static_cast<int>(kProps));
  for (std::size_t i = 0; i < kProps; ++i) props[i]->setActive(static_cast<std::int32_t>(i + 1) == x);
}

}  // namespace marbles
