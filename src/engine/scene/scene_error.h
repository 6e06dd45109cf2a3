#pragma once

#include <string>
#include <vector>

namespace engine {

// One problem found while loading a scene file; printed as "FILE: OBJECT: FIELD: MESSAGE".
struct SceneError {
  std::string file;
  std::string object;  // slash path of the object, empty for the file itself
  std::string field;   // "components[2].fields.cze", "physics.colliders[0].size", ...
  std::string message;
  bool warning = false;  // unset references are warnings

  std::string text() const;
};

using SceneErrors = std::vector<SceneError>;

}  // namespace engine
