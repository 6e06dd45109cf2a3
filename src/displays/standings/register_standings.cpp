#include "displays/register.h"

namespace marbles {

void registerStandings(platform::Registry& registry) { (void)registry; }

}  // namespace marbles
