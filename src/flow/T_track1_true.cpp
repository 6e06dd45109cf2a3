/*
 * Reads "t_" at load, at scene start and each frame, and switches "poradi" on while it is 1.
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

void T_track1_true::keepPodium() {
  // Any other value leaves the podium as it is; nothing here hides it.
  if (t_ == 1 && poradi) poradi->setActive(true);
}

void T_track1_true::load() { lookUp(); }

void T_track1_true::sceneStart() {
  lookUp();
  keepPodium();
}

void T_track1_true::frame() {
  t_ = platform::store().GetInt(kTournamentKey);
  if (!poradi) find();
  keepPodium();
}

}  // namespace marbles
