#pragma once

// A frame's draw list turned into instanced batches: opaque items grouped by mesh, image and
// surface features (so the sixteen marbles are one draw), translucent ones sorted back to front, wireframes.
// Every instance lives in one buffer uploaded once per frame.

#include <cstdint>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/materials.h"
#include "engine/render/meshes.h"
#include "engine/render/shaders.h"

namespace engine::render {

struct Instance {
  float position[4];
  float rotation[4];  // quaternion x, y, z, w
  float scale[4];     // w: gloss, 0 matte to 1 polished
  float colour[4];    // linear, with alpha
  float stripe[4];    // palette row, stripe count (0: none), vertical (1), emblem (1)
  float emblem[4];    // linear; w, without stripes: the grain
};

struct Batch {
  const GpuMesh* mesh = nullptr;
  GLuint image = 0;  // 0: none
  std::uint32_t first = 0, count = 0;
  bool castsShadow = true;
  unsigned features = 0;  // SurfaceFeature bits: which surface program draws it
};

struct FramePlan {
  std::vector<Instance> instances;
  std::vector<Batch> opaque, translucent, wires;
  Bounds scene;    // everything but planes, for the default camera
  Bounds casters;  // what the sun's map must hold
};

class FramePlanner {
 public:
  FramePlanner(MeshCache& meshes, StripePalette& palette, ImageLibrary& images)
      : meshes_(meshes), palette_(palette), images_(images) {}

  // Groups the list's items; call order() once the view is known.
  void collect(const DrawList& list);
  // Sorts the translucent items for this view and lays every batch out in plan().
  void order(const View& view);
  const FramePlan& plan() const { return plan_; }

 private:
  struct Pending {
    const GpuMesh* mesh;
    GLuint image;
    bool castsShadow;
    unsigned features;
    Instance instance;
    float depth = 0;  // along the view, for translucent items
  };
  Pending prepare(const DrawItem& item);

  MeshCache& meshes_;
  StripePalette& palette_;
  ImageLibrary& images_;
  std::vector<Pending> opaque_, translucent_, wires_;
  FramePlan plan_;
};

}  // namespace engine::render
