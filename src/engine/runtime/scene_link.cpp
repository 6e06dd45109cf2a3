/*
 * Exposes Load as a bindable operation that passes a scene name to the component's Runtime, if
 * there is one.
 */
#include "engine/runtime/scene_link.h"

#include "engine/runtime/runtime.h"

namespace engine {

void SceneLink::Load(const std::string& scene) {
  if (Runtime* rt = Runtime::of(*this)) rt->loadScene(scene);
}

void registerSceneLink(platform::Registry& registry) {
  platform::Registrar<SceneLink>(registry, "SceneLink").op("Load", &SceneLink::Load);
}

}  // namespace engine
