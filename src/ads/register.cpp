#include "ads/register.h"

namespace marbles {

void registerAds(platform::Registry& registry) { (void)registry; }

}  // namespace marbles
