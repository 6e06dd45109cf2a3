#pragma once

// Tiny scenes for the catalogue: a menu, a race and the first track with the resume prompt.

#include "engine/runtime/runtime.h"

namespace flowtest {

// A menu whose "go" control starts a tournament and moves on to "Race2" in one press.
inline constexpr const char* kMenu = R"({"objects": [
  {"name": "loader", "components": [{"class": "SceneAndURLLoader"}, {"class": "tournament"}]},
  {"name": "go", "components": [{"class": "Button", "fields": {"calls": [
    {"target": "loader", "component": "SceneAndURLLoader", "operation": "SceneLoad", "argument": "Race2"},
    {"target": "loader", "component": "tournament", "operation": "StartTournament"}]}}]}
]})";

// A track with a start gate, a track recorder, an erase trigger, a survivor and one racer.
inline constexpr const char* kRace2 = R"({"objects": [
  {"name": "loader", "components": [{"class": "SceneAndURLLoader"}]},
  {"name": "StartButton"},
  {"name": "gate", "components": [{"class": "start", "fields": {"Startobj": "StartButton"}}]},
  {"name": "recorder", "components": [{"class": "save_track", "fields": {"trackname": "Race2"}}]},
  {"name": "erase", "components": [{"class": "prefsdelete"}]},
  {"name": "keeper", "components": [{"class": "neznicit"}]},
  {"name": "cze"}
]})";

// The first track: the resume prompt reads the saved track before the recorder writes its own.
inline constexpr const char* kTrack1 = R"({"objects": [
  {"name": "loader", "components": [{"class": "SceneAndURLLoader"}]},
  {"name": "panel", "components": [{"class": "leftTournament"}]},
  {"name": "carrier", "components": [{"class": "transfer_data"}]},
  {"name": "recorder", "components": [{"class": "save_track", "fields": {"trackname": "Track1"}}]}
]})";

inline void addFlowScenes(engine::Runtime& rt) {
  rt.addScene("Menu", kMenu);
  rt.addScene("Race2", kRace2);
  rt.addScene("Track1", kTrack1);
}

// The first component of type C on the active object named name, or nullptr.
template <class C>
C* componentOn(engine::Runtime& rt, std::string_view name) {
  platform::Object o = rt.findByName(name);
  return o ? o->find<C>() : nullptr;
}

}  // namespace flowtest
