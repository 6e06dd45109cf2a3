#include "displays/register.h"

namespace marbles {

void registerDisplays(platform::Registry& registry) { (void)registry; }

}  // namespace marbles
