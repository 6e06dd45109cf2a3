#include "flow/SceneAndURLLoader.h"

#include "platform/host.h"

namespace marbles {

// The name goes to the scene catalogue unchanged; the engine resolves it and logs unknown names.
void SceneAndURLLoader::SceneLoad(const std::string& sceneName) { platform::host().loadScene(sceneName); }
void SceneAndURLLoader::SceneLoadTrack1(const std::string& sceneName) { SceneLoad(sceneName); }
void SceneAndURLLoader::SceneLoadTrack2(const std::string& sceneName) { SceneLoad(sceneName); }

void SceneAndURLLoader::Restart() {
  platform::Host& h = platform::host();
  h.loadScene(h.activeSceneName());
}

void SceneAndURLLoader::LoadURL(const std::string& url) { platform::host().openLink(url); }

}  // namespace marbles
