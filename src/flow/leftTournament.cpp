#include "flow/leftTournament.h"

#include "flow/save_track.h"
#include "flow/take_back.h"
#include "flow/transfer_data.h"
#include "platform/host.h"
#include "state/keys.h"

namespace marbles {

namespace {
// The one scene name the game knows: continuing there means staying in the running scene.
constexpr std::string_view kFirstTrack = "Track1";
}  // namespace

// A saved "track" that names another scene of the catalogue (the menu, which would only bring
// the prompt back) leaves no tournament to continue: no prompt. An empty or unknown name
// still prompts, and conti's load of it fails as any load of no scene does.
void leftTournament::sceneStart() {
  platform::Host& h = platform::host();
  sceneNamestring = h.store().GetString(kTrackKey);
  t_ = h.store().GetInt(kTournamentKey);
  if (t_ != 0 && !save_track::isOtherScene(sceneNamestring))
    h.setTimeScale(0);
  else
    self().setActive(false);
  if (transfer_data::a == 1) {
    h.setTimeScale(1);
    self().setActive(false);
  }
}

// Neither answer hides the panel: the scene's controls do that, or a scene load removes it.
void leftTournament::left() {
  platform::Host& h = platform::host();
  h.setTimeScale(1);
  h.store().SetInt(kTournamentKey, 0);
}

// A race whose points were given, in whole or in part, is raced again without them: points
// kept and the race replayed would score it twice.
void leftTournament::conti() {
  platform::Host& h = platform::host();
  h.setTimeScale(1);
  h.store().SetInt(kTournamentKey, 1);
  if (save_track::isTrack(sceneNamestring)) takeBackRace(h.store(), sceneNamestring);
  if (sceneNamestring != kFirstTrack && !save_track::isOtherScene(sceneNamestring)) h.loadScene(sceneNamestring);
}

}  // namespace marbles
