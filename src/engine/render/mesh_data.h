#pragma once

// Vertex data of the meshes the renderer draws, built on the CPU: the unit primitives and the
// triangles of mesh colliders (ramps and chutes come from the generator physics uses, so the
// picture is what the marbles roll on).

#include <cstdint>
#include <vector>

#include "engine/runtime/draw_list.h"

namespace engine::render {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];  // u left to right, v top to bottom, as a flag is read
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> triangles;  // three per triangle; outward faces wind one way
  std::vector<std::uint32_t> lines;      // two per edge, for wireframes
  bool closed = true;                    // false: seen from both sides (quads, planes, track pieces)
  float radius = 0;                      // of the bounding sphere about the origin
};

MeshData boxMesh();
MeshData sphereMesh(int rings, int segments);
MeshData capsuleMesh(float heightOverDiameter, int rings, int segments);
MeshData cylinderMesh(int segments);
MeshData planeMesh();
MeshData quadMesh();
MeshData triangleMesh(const TriangleMesh& mesh);  // flat shaded, two-sided

}  // namespace engine::render
