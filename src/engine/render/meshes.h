#pragma once

// Meshes on the GPU, built once per key and kept: the unit primitives, capsules per height
// ratio, and collider triangles per content key.

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"

namespace engine::render {

struct GpuMesh {
  GLuint vao = 0;      // vertex attributes 0-2 and the triangles; instance attributes are set per batch
  GLuint lineVao = 0;  // the same vertices with the wireframe's lines
  GLuint vertexBuffer = 0, indexBuffer = 0, lineBuffer = 0;
  GLsizei triangleIndices = 0, lineIndices = 0;
  bool closed = true;
  float radius = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh of an item, built on first use.
  const GpuMesh& get(const DrawItem& item);
  std::size_t size() const { return meshes_.size(); }

 private:
  using Key = std::tuple<int, std::uint64_t>;  // shape, and the capsule ratio or content key
  std::map<Key, GpuMesh> meshes_;
};

}  // namespace engine::render
