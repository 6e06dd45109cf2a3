#include "engine/content/track_picture.h"

#include "engine/runtime/runtime.h"

namespace engine::content {

// Asked every frame until the picture is there: a lookup, while the tile shows.
void TrackPicture::frame() {
  const Runtime* rt = Runtime::of(*this);
  platform::Image* image = self().find<platform::Image>();
  if (!rt || !image || scene.empty()) return;
  std::string name = rt->picture(scene);
  if (name.empty()) return;
  image->texture = std::move(name);
  image->setColour(tint);
  endFrameSteps();
}

void registerTrackPicture(platform::Registry& registry) {
  platform::Registrar<TrackPicture>(registry, "TrackPicture")
      .field("scene", &TrackPicture::scene)
      .field("tint", &TrackPicture::tint);
}

}  // namespace engine::content
