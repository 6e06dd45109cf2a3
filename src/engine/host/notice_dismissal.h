#pragma once

#include "engine/runtime/kept_flag.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace engine {

inline constexpr std::string_view kNoticeDismissedKey = "engine/menu/notice-dismissed";  // int: 1 dismissed

// Keeps a dismissed notice away for good: the game's own flag is erased with a new tournament,
// so the notice would come back. Dismiss, bound beside the notice's own close, records it under
// an engine key kept through every erase and across launches; while it is set, the notice is
// hidden when its scene starts.
class NoticeDismissal : public platform::Component {
 public:
  void load() override { flag_.attach(*this); }
  void sceneStart() override;
  void destruction() override { flag_.detach(); }
  void Dismiss() { flag_.set(true); }

  platform::ObjectRef notice;

 private:
  KeptFlag flag_{kNoticeDismissedKey};
};

void registerNoticeDismissal(platform::Registry& registry);

}  // namespace engine
