#include "race/register.h"

namespace marbles {

void registerRace(platform::Registry& registry) { (void)registry; }

}  // namespace marbles
