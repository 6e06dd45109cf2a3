// Unit primitives and collider triangles as vertex data. Every triangle winds so that
// (b - a) x (c - a) points out of the surface.

#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;

struct V3 {
  float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 normalised(V3 a) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}

std::uint32_t push(MeshData& m, V3 p, V3 n, float u, float v) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
  return std::uint32_t(m.vertices.size() - 1);
}

// A square face of half extents along u and v about centre c, facing u x v.
void face(MeshData& m, V3 c, V3 u, V3 v) {
  const V3 n = normalised(cross(u, v));
  const std::uint32_t a = push(m, c - u - v, n, 0, 1);
  const std::uint32_t b = push(m, c + u - v, n, 1, 1);
  const std::uint32_t d = push(m, c + u + v, n, 1, 0);
  const std::uint32_t e = push(m, c - u + v, n, 0, 0);
  m.triangles.insert(m.triangles.end(), {a, b, d, a, d, e});
}

void finish(MeshData& m) {
  float r2 = 0;
  for (const Vertex& v : m.vertices)
    r2 = std::max(r2, v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]);
  m.radius = std::sqrt(r2);
}

// u around a round shape, mirrored front and back so a flag reads left to right from either
// side: 0 at -x, 1 at +x.
float aroundU(float phi) { return phi <= kPi ? 1 - phi / kPi : phi / kPi - 1; }

// Rings of a surface of revolution about y, top first: each ring is (radius, y, normal y-part,
// normal radial part). Adjacent rings make quads; lines follow every few rings and segments.
struct Ring {
  float radius, y, ny, nr;
};

void revolve(MeshData& m, const std::vector<Ring>& rings, int segments, float top, float height) {
  const std::uint32_t base = std::uint32_t(m.vertices.size());
  const std::uint32_t perRing = std::uint32_t(segments + 1);
  for (const Ring& r : rings)
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2 * kPi * float(j) / float(segments);
      const float c = std::cos(phi), s = std::sin(phi);
      push(m, {r.radius * c, r.y, r.radius * s}, normalised({r.nr * c, r.ny, r.nr * s}), aroundU(phi),
           (top - r.y) / height);
    }
  for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
      const std::uint32_t a = base + i * perRing + j, b = a + perRing, c = a + 1, d = b + 1;
      m.triangles.insert(m.triangles.end(), {a, c, b, c, d, b});
    }
  const int lineEvery = std::max(1, segments / 8);
  for (std::uint32_t i = 0; i < rings.size(); ++i)
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
      const std::uint32_t a = base + i * perRing + j;
      if (i % 2 == 0 && rings[i].radius > 0) m.lines.insert(m.lines.end(), {a, a + 1});
      if (j % std::uint32_t(lineEvery) == 0 && i + 1 < rings.size()) m.lines.insert(m.lines.end(), {a, a + perRing});
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& m, float y, float facing, int segments) {
  const V3 n{0, facing, 0};
  const std::uint32_t centre = push(m, {0, y, 0}, n, 0.5f, 0.5f);
  const std::uint32_t first = std::uint32_t(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2 * kPi * float(j) / float(segments);
    push(m, {0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n, 0.5f + 0.5f * std::cos(phi),
         0.5f + 0.5f * std::sin(phi));
  }
  for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
    const std::uint32_t a = first + j, b = a + 1;
    if (facing > 0)
      m.triangles.insert(m.triangles.end(), {centre, b, a});
    else
      m.triangles.insert(m.triangles.end(), {centre, a, b});
  }
}

void outline(MeshData& m, std::initializer_list<std::uint32_t> loop) {
  const std::vector<std::uint32_t> l(loop);
  for (std::size_t i = 0; i < l.size(); ++i) m.lines.insert(m.lines.end(), {l[i], l[(i + 1) % l.size()]});
}

}  // namespace

MeshData boxMesh() {
  MeshData m;
  const V3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
  face(m, x, y, z);
  face(m, x * -1, z, y);
  face(m, y, z, x);
  face(m, y * -1, x, z);
  face(m, z, x, y);
  face(m, z * -1, y, x);
  // Each face reads left to right and top to bottom as a viewer in front of it sees it.
  for (Vertex& v : m.vertices) {
    const float* p = v.position;
    const float* n = v.normal;
    if (n[1] > 0.5f || n[1] < -0.5f) {
      v.uv[0] = p[0] + 0.5f;
      v.uv[1] = n[1] > 0 ? 0.5f - p[2] : p[2] + 0.5f;
    } else {
      const float across = n[2] < -0.5f ? p[0] : n[2] > 0.5f ? -p[0] : n[0] > 0 ? p[2] : -p[2];
      v.uv[0] = across + 0.5f;
      v.uv[1] = 0.5f - p[1];
    }
  }
  // The twelve edges: the +x and -x faces' outlines and the four edges between them.
  outline(m, {0, 1, 2, 3});
  outline(m, {4, 5, 6, 7});
  for (std::uint32_t k : {0u, 1u, 2u, 3u}) {
    const Vertex& a = m.vertices[k];
    for (std::uint32_t j = 4; j < 8; ++j) {
      const Vertex& b = m.vertices[j];
      if (a.position[1] == b.position[1] && a.position[2] == b.position[2]) m.lines.insert(m.lines.end(), {k, j});
    }
  }
  finish(m);
  return m;
}

MeshData sphereMesh(int rings, int segments) {
  MeshData m;
  std::vector<Ring> rs;
  for (int i = 0; i <= rings; ++i) {
    const float theta = kPi * float(i) / float(rings);
    rs.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta), std::cos(theta), std::sin(theta)});
  }
  revolve(m, rs, segments, 0.5f, 1);
  finish(m);
  return m;
}

MeshData capsuleMesh(float heightOverDiameter, int rings, int segments) {
  MeshData m;
  const float h = std::max(1.0f, heightOverDiameter);
  const float shift = h / 2 - 0.5f;  // centre of each cap
  std::vector<Ring> rs;
  const int half = std::max(1, rings / 2);
  for (int i = 0; i <= 2 * half; ++i) {
    const float theta = kPi * float(i) / float(2 * half);
    const Ring r{0.5f * std::sin(theta), 0.5f * std::cos(theta), std::cos(theta), std::sin(theta)};
    if (i == half) {  // the equator twice: the cylinder between the caps
      rs.push_back({r.radius, shift, 0, 1});
      rs.push_back({r.radius, -shift, 0, 1});
      continue;
    }
    rs.push_back({r.radius, r.y + (i < half ? shift : -shift), r.ny, r.nr});
  }
  revolve(m, rs, segments, h / 2, h);
  finish(m);
  return m;
}

MeshData cylinderMesh(int segments) {
  MeshData m;
  revolve(m, {{0.5f, 0.5f, 0, 1}, {0.5f, -0.5f, 0, 1}}, segments, 0.5f, 1);
  disc(m, 0.5f, 1, segments);
  disc(m, -0.5f, -1, segments);
  finish(m);
  return m;
}

// A grid rather than one square: a ground plane reaches far past the camera, and small cells
// keep per-vertex fog right and spare a software rasteriser clipping huge triangles.
MeshData planeMesh() {
  constexpr int kCells = 16;
  MeshData m;
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j) {
      const float x = float(j) / kCells - 0.5f, z = float(i) / kCells - 0.5f;
      push(m, {x, 0, z}, {0, 1, 0}, x + 0.5f, 0.5f - z);
    }
  const std::uint32_t row = kCells + 1;
  for (std::uint32_t i = 0; i < kCells; ++i)
    for (std::uint32_t j = 0; j < kCells; ++j) {
      const std::uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
    }
  outline(m, {0, kCells, row * row - 1, row * kCells});
  m.closed = false;
  finish(m);
  return m;
}

MeshData quadMesh() {
  MeshData m;
  face(m, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
  for (Vertex& v : m.vertices) {
    v.uv[0] = v.position[0] + 0.5f;
    v.uv[1] = 0.5f - v.position[1];
  }
  outline(m, {0, 1, 2, 3});
  m.closed = false;
  finish(m);
  return m;
}

MeshData triangleMesh(const TriangleMesh& mesh) {
  MeshData m;
  m.closed = false;
  const auto count = std::uint32_t(mesh.vertices.size());
  auto at = [&](std::uint32_t i) { return V3{mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z}; };
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    if (ia >= count || ib >= count || ic >= count) continue;
    const V3 a = at(ia), b = at(ib), c = at(ic);
    const V3 n = normalised(cross(b - a, c - a));
    for (const V3& p : {a, b, c}) m.triangles.push_back(push(m, p, n, p.x, p.z));
    for (auto [p, q] : {std::pair{ia, ib}, std::pair{ib, ic}, std::pair{ic, ia}}) edges.insert(std::minmax(p, q));
  }
  // Lines index the flat-shaded copies: the first copy of each original vertex will do.
  std::vector<std::uint32_t> firstCopy(count, 0);
  std::vector<bool> seen(count, false);
  std::uint32_t k = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    if (ia >= count || ib >= count || ic >= count) continue;
    for (std::uint32_t i : {ia, ib, ic}) {
      if (!seen[i]) firstCopy[i] = k;
      seen[i] = true;
      ++k;
    }
  }
  for (auto [p, q] : edges) m.lines.insert(m.lines.end(), {firstCopy[p], firstCopy[q]});
  finish(m);
  return m;
}

}  // namespace engine::render
