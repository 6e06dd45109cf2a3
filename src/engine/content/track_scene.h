#pragma once

// A generated track's scene, built on one of the game's own track scenes: everything but the
// way (the pen, the gate, the racers, the podium, the interface, the sounds, the recorder and
// the store's reset trigger, with all their wiring) is the model's, so every component of the
// game finds what it finds there. The pieces after the pen are the layout's; the triggers
// across the track stand at its marks, a checkpoint at each; the podium keeps its place from
// the finish, and the ground its depth below the lowest piece.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/track_layout.h"

namespace engine::content {

// Where the racers land below the model's pen: its first piece's end.
Pose landing(std::string_view modelJson, const std::string& modelFile);

// The scene `name` (JSON text, the same bytes for the same arguments). Throws
// std::runtime_error naming modelFile and the object when the model lacks what a track holds.
std::string trackScene(std::string_view modelJson, const std::string& modelFile, const TrackLayout& layout,
                       const std::string& name);

}  // namespace engine::content

namespace engine::content {

// The scene with the podium's buttons pressed by no one: autoplay moves on from the podium
// 14 s after it is complete, while a racer may still be on its way to the finish; the races
// that judge a track wait for every racer. Throws std::runtime_error for text that is no scene.
std::string holdAtPodium(std::string_view sceneJson, const std::string& file);

// The track scene as a race of a series: named name (its recorders save races as that scene's)
// and its "Next race" loading next. Throws std::runtime_error naming the file, the object and the
// field when the scene has no such control.
std::string chainTrack(std::string_view sceneJson, const std::string& file, const std::string& name,
                       const std::string& next);

// The track of one candidate seed on the model: its layout, then its scene.
std::string generateTrack(std::string_view modelJson, const std::string& modelFile, std::uint64_t candidate,
                          const std::string& name);

}  // namespace engine::content
