/*
 * Turns a draw list into instanced batches in two stages. Collecting converts each item into
 * instance data plus the state its draw needs, and measures the bounds of the scene and of the
 * shadow casters. Ordering then groups the converted items for one view and writes opaque,
 * translucent and wire instances, in that sequence, into one shared buffer that the batches index
 * by range. The converted items survive ordering, so another view can be ordered without
 * collecting again.
 */
#include "engine/render/batches.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace engine::render {

namespace {

// Marbles are polished; round and boxy props shine a little; floors, flags and track pieces
// are matte.
float glossOf(MeshShape s) {
  switch (s) {
    case MeshShape::Sphere: return 1.0f;
    case MeshShape::Capsule:
    case MeshShape::Cylinder: return 0.5f;
    case MeshShape::Box: return 0.25f;
    default: return 0.0f;
  }
}

void linear(const platform::Colour& c, float out[4]) {
  out[0] = linearFromSrgb(c.r);
  out[1] = linearFromSrgb(c.g);
  out[2] = linearFromSrgb(c.b);
  out[3] = c.a;
}

// Lays groups out one after another in the instance buffer, one batch per group.
template <class Groups>
void layOut(const Groups& groups, std::vector<Instance>& instances, std::vector<Batch>& batches) {
  // Groups must not be empty, since the first item supplies the batch's state. `first` is read
  // before the group's instances are appended: groups of 3 and 2 in an empty buffer give ranges
  // starting at 0 and 3.
  for (const auto& g : groups) {
    Batch b{g.front().mesh,          g.front().image,       std::uint32_t(instances.size()),
            std::uint32_t(g.size()), g.front().castsShadow, g.front().features};
    for (const auto& p : g) instances.push_back(p.instance);
    batches.push_back(b);
  }
}

}  // namespace

FramePlanner::Pending FramePlanner::prepare(const DrawItem& item) {
  Pending p{&meshes_.get(item), 0, item.shape != MeshShape::Plane, 0, {}, 0};
  Instance& in = p.instance;
  const physics::Pose& pose = item.pose;
  const float pos[4] = {pose.position.x, pose.position.y, pose.position.z, 1};
  const float rot[4] = {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w};
  const float scale[4] = {item.scale.x, item.scale.y, item.scale.z, glossOf(item.shape)};
  std::copy(pos, pos + 4, in.position);
  std::copy(rot, rot + 4, in.rotation);
  std::copy(scale, scale + 4, in.scale);
  linear(item.colour, in.colour);
  std::fill(in.stripe, in.stripe + 4, 0.0f);
  std::fill(in.emblem, in.emblem + 4, 0.0f);
  if (const scene::Visual* look = item.look.get()) {
    // A flag's image wins over its stripes, which stand in where the image cannot be read.
    if (!look->texture.empty()) p.image = images_.texture(look->texture);
    // A stripe count above zero is also what marks the instance as striped further down, so the
    // stripes stay zero when an image was found.
    if (!p.image && !look->stripes.colours.empty()) {
      in.stripe[0] = float(palette_.row(look->stripes));
      in.stripe[1] = float(std::min<std::size_t>(look->stripes.colours.size(), StripePalette::kMaxStripes));
      in.stripe[2] = look->stripes.vertical ? 1.0f : 0.0f;
      in.stripe[3] = look->hasColour ? 1.0f : 0.0f;
      linear(look->colour, in.emblem);
    }
    // Grain shares emblem[3] with the alpha that linear() writes for a striped item, so it is
    // stored only when there are no stripes.
    if (!in.stripe[1] && look->grain > 0) {
      in.emblem[3] = look->grain;
      p.features |= kGrained;
    }
  }
  if (in.stripe[1] > 0) p.features |= kStriped;
  if (p.image) p.features |= kImaged;
  if (in.scale[3] > 0) p.features |= kGlossy;
  if (!p.mesh->closed) p.features |= kTwoSided;
  return p;
}

void FramePlanner::collect(const DrawList& list) {
  opaque_.clear();
  translucent_.clear();
  wires_.clear();
  plan_.scene = {};
  plan_.casters = {};
  for (const DrawItem& item : list.items) {
    Pending p = prepare(item);
    // Radius of a sphere around the item however it is turned: scale (1, 3, 2) on a mesh of radius
    // 0.5 gives 1.5.
    const float extent = std::max({item.scale.x, item.scale.y, item.scale.z}) * p.mesh->radius;
    const glm::vec3 at = toGlm(item.pose.position);
    if (item.shape != MeshShape::Plane) plan_.scene.add(at, extent);
    if (item.transparent) {
      translucent_.push_back(p);
    } else {
      // Translucent items count towards the scene's bounds but not the casters'.
      if (p.castsShadow) plan_.casters.add(at, extent);
      opaque_.push_back(p);
    }
  }
  for (const DrawItem& item : list.wires) wires_.push_back(prepare(item));
}

void FramePlanner::order(const View& view) {
  plan_.instances.clear();
  plan_.opaque.clear();
  plan_.translucent.clear();
  plan_.wires.clear();
  // Opaque: one group per mesh, image and features, nearest first and the ground planes last, so that
  // what lies behind fails the depth test before it is shaded.
  using Key = std::tuple<const GpuMesh*, GLuint, unsigned>;
  auto key = [](const Pending& p) { return Key{p.mesh, p.image, p.features}; };
  std::map<Key, std::size_t> index;
  std::vector<std::vector<Pending>> groups;
  std::vector<float> nearest;
  for (Pending& p : opaque_) {
    const glm::vec3 at(p.instance.position[0], p.instance.position[1], p.instance.position[2]);
    // Straight-line distance from the eye; planes take the largest float, which puts their groups
    // last.
    p.depth = p.castsShadow ? glm::length(at - view.eye) : std::numeric_limits<float>::max();
    auto [it, fresh] = index.try_emplace(key(p), groups.size());
    if (fresh) {
      groups.emplace_back();
      nearest.push_back(p.depth);
    }
    groups[it->second].push_back(p);
    // A group is as near as its nearest item: items at 8 and 3 place it ahead of a group at 5.
    nearest[it->second] = std::min(nearest[it->second], p.depth);
  }
  std::vector<std::size_t> byDepth(groups.size());
  for (std::size_t i = 0; i < byDepth.size(); ++i) byDepth[i] = i;
  // Equal depths keep the order in which groups first appeared. The map is only looked up, never
  // walked, so mesh addresses do not affect the draw order.
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [&](std::size_t a, std::size_t b) { return nearest[a] < nearest[b]; });
  std::vector<std::vector<Pending>> sorted;
  sorted.reserve(groups.size());
  for (std::size_t i : byDepth) sorted.push_back(std::move(groups[i]));
  layOut(sorted, plan_.instances, plan_.opaque);
  // Translucent: farthest first; neighbours with the same mesh, image and features share a draw.
  for (Pending& p : translucent_)
    p.depth = glm::dot(glm::vec3(p.instance.position[0], p.instance.position[1], p.instance.position[2]) - view.eye,
                       view.forward);
  // Depth here is signed distance along the view direction, negative behind the eye; ties keep
  // their existing order.
  std::stable_sort(translucent_.begin(), translucent_.end(),
                   [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
  // The opaque groups were moved from and are now empty, so they must go before front() is called
  // on the last one below.
  groups.clear();
  for (const Pending& p : translucent_) {
    // Only the latest group may take the item: A, B, A at depths 9, 7, 5 become three batches,
    // because joining both A's would break the back-to-front order.
    if (groups.empty() || key(groups.back().front()) != key(p)) groups.emplace_back();
    groups.back().push_back(p);
  }
  layOut(groups, plan_.instances, plan_.translucent);
  groups.clear();
  // The map's values are positions in `groups`, so both have to be emptied together.
  index.clear();
  for (const Pending& p : wires_) {
    // Wires are grouped by mesh alone and keep the order of first appearance, with no depth
    // sorting.
    auto [it, fresh] = index.try_emplace(Key{p.mesh, 0, 0}, groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(p);
  }
  layOut(groups, plan_.instances, plan_.wires);
}

}  // namespace engine::render
