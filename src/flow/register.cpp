#include "flow/register.h"

namespace marbles {

void registerFlow(platform::Registry& registry) { (void)registry; }

}  // namespace marbles
