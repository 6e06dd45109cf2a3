#pragma once

// The track maker of a player's run, for the track choice: a seed's candidates raced on the
// odds workers until one is fair, as --track-seed does, on a thread beside the frames (the
// maker says "still making" until it is done) or, with wait, before the frame goes on: a run
// without a window is the same run whatever its machine's speed. The candidate accepted is remembered
// in the cache, keyed by the model scene's text, so a seed chosen again is made at once and a
// changed model is judged afresh.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/runtime.h"
#include "options.h"

namespace player {

// ${MARBLES_CACHE:-${XDG_CACHE_HOME:-~/.cache}/marbles}, as the tools' caches; empty with no home.
std::filesystem::path cacheDir();

// The candidate of seed accepted on this model, if one was remembered in dir.
std::optional<std::uint64_t> rememberedCandidate(const std::filesystem::path& dir, const std::string& model,
                                                 std::uint64_t seed);
void rememberCandidate(const std::filesystem::path& dir, const std::string& model, std::uint64_t seed,
                       std::uint64_t candidate);

engine::SeedTrackMaker seedTrackMaker(const Options& o, unsigned jobs, bool wait);

// A scene's text for its picture: a file of the catalogue, or the track of a seed "SeedN"
// whose accepted candidate is remembered; "" otherwise.
std::string sceneText(const Options& o, std::string_view scene);

}  // namespace player
