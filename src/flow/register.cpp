/*
 * Binds the flow components to the names by which scenes reach them. Each Registrar ties a type to
 * its name, field exposes a member that a scene may set, and op exposes a method that may be
 * called by name. registerFlow is the entry point and passes one Registry through three groups.
 * The names are plain strings, so renaming a C++ member does not change what a scene must write,
 * while changing a string does.
 */
#include "flow/register.h"

#include <string>

#include "flow/NACITANI.h"
#include "flow/SceneAndURLLoader.h"
#include "flow/T_track1_true.h"
#include "flow/fps.h"
#include "flow/leftTournament.h"
#include "flow/left2.h"
#include "flow/nacitani2.h"
#include "flow/news.h"
#include "flow/neznicit.h"
#include "flow/prefsdelete.h"
#include "flow/save_race.h"
#include "flow/save_track.h"
#include "flow/start.h"
#include "flow/tournament.h"
#include "flow/tournament_set.h"
#include "flow/transfer_data.h"

namespace marbles {

namespace {

using platform::Registrar;
using platform::Registry;

void registerNavigation(Registry& reg) {
  Registrar<SceneAndURLLoader>(reg, "SceneAndURLLoader")
      .op("SceneLoad", &SceneAndURLLoader::SceneLoad)
      .op("SceneLoadTrack1", &SceneAndURLLoader::SceneLoadTrack1)
      .op("SceneLoadTrack2", &SceneAndURLLoader::SceneLoadTrack2)
      .op("Restart", &SceneAndURLLoader::Restart)
      .op("LoadURL", &SceneAndURLLoader::LoadURL);
}

void registerTournament(Registry& reg) {
  Registrar<tournament>(reg, "tournament").op("StartTournament", &tournament::StartTournament);
  Registrar<tournament_set>(reg, "tournament_set")
      .field("Menu", &tournament_set::Menu)
      .field("ownADS", &tournament_set::ownADS)
      .field("exit", &tournament_set::exit)
      .field("position", &tournament_set::position)
      .field("reset", &tournament_set::reset)
      .field("t_", &tournament_set::t_)
      .op("hideT_", &tournament_set::hideT_);
  Registrar<leftTournament>(reg, "leftTournament")
      .field("t_", &leftTournament::t_)
      .field("sceneNamestring", &leftTournament::sceneNamestring)
      .op("left", &leftTournament::left)
      .op("conti", &leftTournament::conti);
  // Shares its op name with leftTournament, but this left only zeroes "t_" and does not touch the
  // time scale.
  Registrar<left2>(reg, "left2").op("left", &left2::left);
  // The flag a is static, held for the process and not per component, so only the op that sets it
  // is bound.
  Registrar<transfer_data>(reg, "transfer_data").op("datatransfer", &transfer_data::datatransfer);
  // poradi is found by name at load, so it is no scene field.
  Registrar<T_track1_true>(reg, "T_track1_true").field("t_", &T_track1_true::t_).op("find", &T_track1_true::find);
  Registrar<save_track>(reg, "save_track").field("trackname", &save_track::trackname);
  Registrar<save_race>(reg, "save_race").field("trackname", &save_race::trackname);
  {
    // Named, because the loop adds fields to it over several statements.
    Registrar<prefsdelete> r(reg, "prefsdelete");
    // Each racer code becomes a field bound to the points element of the same index: "rak" (i = 0)
    // reaches points[0] and "por" (i = 15) reaches points[15]. The lambda captures i by value,
    // since a reference would dangle once the loop ends.
    for (std::size_t i = 0; i < prefsdelete::kCarriedOrder.size(); ++i)
      r.fieldAt<std::int32_t>(std::string(prefsdelete::kCarriedOrder[i]),
                              [i](prefsdelete& c) -> std::int32_t& { return c.points[i]; });
    r.field("t_", &prefsdelete::t_).field("a_", &prefsdelete::a_);
  }
}

void registerAroundRaces(Registry& reg) {
  Registrar<start>(reg, "start")
      .field("startint", &start::startint)
      .field("Startobj", &start::Startobj)
      .op("Startclick", &start::Startclick)
      .op("Resetclick", &start::Resetclick)
      .op("zavrit", &start::zavrit);
  Registrar<news>(reg, "news").field("a", &news::a).op("newss", &news::newss);
  Registrar<NACITANI>(reg, "NACITANI").field("timeLeft", &NACITANI::timeLeft).field("Ads", &NACITANI::Ads);
  Registrar<nacitani2>(reg, "nacitani2")
      .field("timeLeft", &nacitani2::timeLeft)
      .field("timeLeft2", &nacitani2::timeLeft2)
      .field("Ads", &nacitani2::Ads)
      .field("textobj", &nacitani2::textobj);
  // No field or op: it acts at scene start, and its instance is static.
  Registrar<neznicit>(reg, "neznicit");
  Registrar<fps>(reg, "fps")
      .field("_fpsText", &fps::_fpsText)
      .field("_hudRefreshRate", &fps::_hudRefreshRate);  // _timer is the counter's own, never scene-set
}

}  // namespace

void registerFlow(Registry& registry) {
  registerNavigation(registry);
  registerTournament(registry);
  registerAroundRaces(registry);
}

}  // namespace marbles
