/*
 * Reads the tournament value on load, at scene start and then on frames where the store has
 * changed, and switches the podium object on while that value is 1; nothing here switches it off.
 */
#include "flow/T_track1_true.h"

#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

namespace {
constexpr std::string_view kPodium = "poradi";
}

void T_track1_true::find() { poradi = platform::host().findByName(kPodium); }

void T_track1_true::lookUp() {
  t_ = platform::store().GetInt(kTournamentKey);
  find();
}

void T_track1_true::keepPodium(platform::SceneObject* podium) {
  if (t_ == 1 && podium) podium->setActive(true);
}

void T_track1_true::load() { lookUp(); }

void T_track1_true::sceneStart() {
  lookUp();
  keepPodium(poradi.get());
}

void T_track1_true::frame() {
  const platform::SaveStore& s = platform::store();
  // t_ is public, so a value written to it from outside also forces a new read.
  if (!read_.still(s) || t_ != readValue_) {
    t_ = s.GetInt(kTournamentKey);
    read_.mark(s);
    readValue_ = t_;
  }
  platform::SceneObject* podium = poradi.get();  // one look-up of the podium a frame
  if (!podium) {
    find();
    podium = poradi.get();
  }
  keepPodium(podium);
}

}  // namespace marbles
