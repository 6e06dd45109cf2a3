/*
 * Keeps the start flag in the store, cleared at each scene start, with startint as a copy
 * refreshed every frame.
 */
#include "flow/start.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

void start::sceneStart() {
  platform::SaveStore& s = platform::store();
  s.SetInt(kStartKey, 0);
  startint = s.GetInt(kStartKey);
}

void start::frame() { startint = platform::store().GetInt(kStartKey); }

void start::Startclick() {
  platform::store().SetInt(kStartKey, 1);
  Startobj->setActive(false);
}

void start::Resetclick() {
  platform::store().SetInt(kStartKey, 0);
  Startobj->setActive(true);
}

void start::zavrit() {
  // The copy decides, so a click counts here only once frame has run again.
  if (startint == 0) Startobj->setActive(true);
}

}  // namespace marbles
