#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/scene_error.h"
#include "engine/ui/layout.h"

namespace engine::ui {

// Reads the "layout" part of a scene object (or another of the same form, named by field).
// Problems go to errors with file, object path and field ("layout.anchorMin"); a key left out
// keeps its default.
Layout parseLayout(const nlohmann::json& part, const std::string& file, const std::string& objectPath,
                   SceneErrors& errors, const std::string& field = "layout");

}  // namespace engine::ui
