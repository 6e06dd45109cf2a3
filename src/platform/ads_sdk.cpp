/*
 * Publishes one SDK pointer to all threads without owning it.
 */
#include "platform/ads_sdk.h"

#include <atomic>

namespace platform::ads {

namespace {
std::atomic<AdsSdk*> installed{nullptr};
}

// Acquire pairs with the release in installSdk, so a reader of the pointer also sees the SDK's
// prior setup.
AdsSdk* sdk() { return installed.load(std::memory_order_acquire); }

void installSdk(AdsSdk* s) { installed.store(s, std::memory_order_release); }

}  // namespace platform::ads
