#pragma once

// Pictures of tracks for the track choice's tiles, drawn by the game's own renderer from the
// track's start and kept in the cache as pictures/track-NAME-KEY.png, KEY the scene text's
// hash, so a changed scene is drawn again. A tile asks during a frame; the picture is drawn
// between frames, in a runtime of its own, and found from the next frame on.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace player {

// A scene's text by name; "" when it is not known (a seed whose track was not made yet).
using SceneText = std::function<std::string(std::string_view scene)>;

class TrackPictures {
 public:
  TrackPictures(std::filesystem::path dir, SceneText text) : dir_(std::move(dir)), text_(std::move(text)) {}

  // The image name of scene's picture once it is there; until then "" (and it is wanted).
  std::string find(std::string_view scene);
  // Draws the pictures wanted since the last call with r, then makes main the host again.
  void drawWanted(engine::render::Renderer& r, engine::Runtime& main);

  static constexpr int kWidth = 704, kHeight = 208;  // a tile's shape, at 1.6 times its size
  static constexpr int kFrames = 45;                 // the racers settled in the pen

 private:
  std::string draw(engine::render::Renderer& r, const std::string& scene);
  std::filesystem::path dir_;
  SceneText text_;
  std::map<std::string, std::string, std::less<>> names_;  // scene -> image name; "" could not be made
  std::set<std::string, std::less<>> wanted_;
};

}  // namespace player
