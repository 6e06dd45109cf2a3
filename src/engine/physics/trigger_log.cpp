/*
 * Turns each trigger entry into one log line, trigger first, entrant second.
 */
#include "engine/physics/trigger_log.h"

#include <string>

#include "platform/host.h"

namespace engine {

void TriggerLog::triggerEnter(platform::Object entrant) {
  platform::logInfo("trigger " + self().name() + ": " + entrant->name());
}

}  // namespace engine
