/*
 * Builds the printable line for a scene problem, leaving out an empty object or field.
 */
#include "engine/scene/scene_error.h"

namespace engine {

std::string SceneError::text() const {
  std::string out = file;
  if (!object.empty()) out += ": object '" + object + "'";
  if (!field.empty()) out += ": field '" + field + "'";
  out += ": " + message;
  return out;
}

}  // namespace engine
