/*
 * Turns a draw item's shape into buffers on the GPU and keeps them for later frames. A lookup
 * reduces the item to a key; on a miss the mesh is built on the CPU, uploaded, and its CPU copy
 * dropped. Each mesh has one vertex buffer, seen through two vertex arrays that differ in their
 * indices: triangles or lines. The GL context must be current for lookups and for the cache's
 * destruction.
 */
#include "engine/render/meshes.h"

#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

constexpr int kSphereRings = 10, kSphereSegments = 16;  // outlines true to a pixel up to a marble 100 pixels across
constexpr int kRoundSegments = 20;

MeshData build(const DrawItem& item) {
  switch (item.shape) {
    case MeshShape::Box: return boxMesh();
    case MeshShape::Sphere: return sphereMesh(kSphereRings, kSphereSegments);
    case MeshShape::Capsule: return capsuleMesh(item.capsuleHeight, kSphereRings, kRoundSegments);
    case MeshShape::Cylinder: return cylinderMesh(kRoundSegments);
    case MeshShape::Plane: return planeMesh();
    case MeshShape::Quad: return quadMesh();
    // Without triangles the mesh is empty: its index counts are 0, so drawing it shows nothing.
    case MeshShape::Triangles: return item.triangles ? triangleMesh(*item.triangles) : MeshData{};
  }
  return {};
}

// The attribute pointers go into whichever vertex array is bound, so bind that first.
void vertexAttributes(GLuint vertexBuffer) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  floatAttributes(GLsizei(sizeof(Vertex)),
                  {{0, 3, offsetof(Vertex, position)}, {1, 3, offsetof(Vertex, normal)}, {2, 2, offsetof(Vertex, uv)}});
}

// The element buffer binding belongs to the bound vertex array, so this too must run while its
// owner is bound.
GLuint indexBuffer(const std::vector<std::uint32_t>& indices) {
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  return b;
}

GpuMesh upload(const MeshData& data) {
  GpuMesh g;
  g.closed = data.closed;
  g.radius = data.radius;
  g.triangleIndices = GLsizei(data.triangles.size());
  g.lineIndices = GLsizei(data.lines.size());
  glGenBuffers(1, &g.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  vertexAttributes(g.vertexBuffer);
  g.indexBuffer = indexBuffer(data.triangles);
  glGenVertexArrays(1, &g.lineVao);
  glBindVertexArray(g.lineVao);
  vertexAttributes(g.vertexBuffer);
  g.lineBuffer = indexBuffer(data.lines);
  glBindVertexArray(0);
  return g;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, g] : meshes_) {
    const GLuint arrays[] = {g.vao, g.lineVao};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {g.vertexBuffer, g.indexBuffer, g.lineBuffer};
    glDeleteBuffers(3, buffers);
  }
}

const GpuMesh& MeshCache::get(const DrawItem& item) {
  std::uint64_t detail = 0;
  // Ratios are rounded to hundredths: 1.234 and 1.23 both give 123 and share the mesh of whichever
  // came first.
  if (item.shape == MeshShape::Capsule) detail = std::uint64_t(std::lround(item.capsuleHeight * 100));
  if (item.shape == MeshShape::Triangles) detail = item.triangles ? item.triangles->key : 0;
  const Key key{int(item.shape), detail};
  auto it = meshes_.find(key);
  // A map's nodes stay put, so references handed out earlier survive this insertion.
  if (it == meshes_.end()) it = meshes_.emplace(key, upload(build(item))).first;
  return it->second;
}

}  // namespace engine::render
