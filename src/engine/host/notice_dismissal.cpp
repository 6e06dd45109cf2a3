#include "engine/host/notice_dismissal.h"

namespace engine {

// The game's notice may already be gone (it destroys itself once its own flag is set).
void NoticeDismissal::sceneStart() {
  if (flag_.on() && notice) notice->setActive(false);
}

void registerNoticeDismissal(platform::Registry& registry) {
  platform::Registrar<NoticeDismissal>(registry, "NoticeDismissal")
      .field("notice", &NoticeDismissal::notice)
      .op("Dismiss", &NoticeDismissal::Dismiss);
}

}  // namespace engine
