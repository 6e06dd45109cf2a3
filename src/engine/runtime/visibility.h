#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// Bindable show and hide of its own object, for controls that must also close a panel. With
// hideAfter, the object hides itself that many scaled seconds after each time it becomes
// active: a burst of confetti is seen at its moment and gone after it.
class Visibility : public platform::Component {
 public:
  void Show() { self().setActive(true); }
  void Hide() { self().setActive(false); }
  void activated() override;

  float hideAfter = 0;  // 0: stays

 private:
  std::uint64_t shown_ = 0;  // activations so far: only the latest one's hiding runs
};

void registerVisibility(platform::Registry& registry);

}  // namespace engine
