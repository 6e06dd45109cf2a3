#pragma once

// One on/off setting of the engine's own under its key (a '/' in it, as no game key has), read
// when its component loads and kept through the game's erases of the whole store while the
// component lives.

#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/kept_keys.h"
#include "platform/component.h"

namespace engine {

class KeptFlag {
 public:
  explicit KeptFlag(std::string_view key) : key_(key) {}
  // From owner's load step on; a component on no runtime keeps nothing and reads off.
  void attach(const platform::Component& owner);
  void detach() { kept_.reset(); }  // at the owner's destruction, while its runtime lives
  bool on() const;
  void set(bool on);  // saved with the frame's commit

 private:
  std::string key_;
  Runtime* runtime_ = nullptr;
  std::unique_ptr<KeptKeys> kept_;
};

}  // namespace engine
