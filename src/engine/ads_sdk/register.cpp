#include "engine/ads_sdk/register.h"

namespace engine {

void registerAdsSdkComponents(platform::Registry& registry) { (void)registry; }

}  // namespace engine
