#include "engine/physics/physics_part.h"

#include <nlohmann/json.hpp>

namespace engine::physics {

std::optional<Body> parseBody(const nlohmann::json& part, const std::string& file, const std::string& objectPath,
                              SceneErrors& errors) {
  if (!part.is_object()) {
    errors.push_back({file, objectPath, "physics", "must be an object", false});
    return std::nullopt;
  }
  return Body{};
}

}  // namespace engine::physics
