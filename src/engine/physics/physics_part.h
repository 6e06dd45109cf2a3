#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_error.h"

namespace engine::physics {

// Reads the "physics" part of a scene object; problems go to errors with file, object path
// and field (e.g. "physics.colliders[1].radius").
std::optional<Body> parseBody(const nlohmann::json& part, const std::string& file, const std::string& objectPath,
                              SceneErrors& errors);

}  // namespace engine::physics
